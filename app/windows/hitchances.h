#pragma once
// HitChances: the coach's figures from the training history, kept for the
// windows that show them: each band's hit chance with the trainee's own
// ranging and wind-call errors (training/hitchance.h), and each band's and
// picture's shots, hits and ranging error, which the weak-spot course is
// drawn from (courses/weakspots.h).
//
// They are the figures of one shooter (or of all the shooters together) over
// a period. They are computed off the event loop, on a worker thread of their
// own that reads the history through a connection of its own
// (history::loadProgress), once per change of the history for each period
// and shooter asked for, and kept: the
// Progress window and the Shot Report ask for them as often as they like
// and get the last ones computed at once. Asking for figures that the
// history has changed since starts their computation soon after (never
// inside the asking call, so never inside a shot's handling); updated()
// says when new ones are there. A burst of shots computes once.

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "courses/weakspots.h"
#include "history/progress.h"
#include "training/hitchance.h"

class QTimer;
class TrainingHistory;

class HitChances : public QObject {
    Q_OBJECT
public:
    // A burst of changes computes once, this long after the last.
    static constexpr int kComputeDelayMs = 150;

    struct Figures {
        // The chance in each band of the range, in order (history::kBands).
        std::vector<training::BandChance> bands;
        // Each band's figures at each picture, for the weak-spot course.
        std::vector<courses::WeakSpotFigures> weakSpots;
        // Why there are none: no history, or one that could not be read.
        QString problem;
    };

    explicit HitChances(TrainingHistory& history, QObject* parent = nullptr);
    ~HitChances() override;

    // How many draws and which seed the chances take from now on (tests and
    // benchmarks); figures computed before are computed anew when next asked.
    void setSettings(const training::ChanceSettings& settings);
    const training::ChanceSettings& settings() const { return m_settings; }

    // Whose shots over which period: `shooter` none for every shooter's.
    struct Key {
        history::Period period = history::Period::All;
        std::optional<std::int64_t> shooter;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    // The figures of `key`, as last computed; null before their first
    // computation has ended. When they are not of the history as it is now
    // (or were never asked for), their computation is started soon.
    const Figures* figures(const Key& key);
    // Whether figures(key) would give those of the history as it is now.
    bool isCurrent(const Key& key) const;
    bool isComputing() const { return m_job != nullptr; }
    // How many computations have been started so far.
    int computationsStarted() const { return m_started; }

signals:
    // New figures are there (figures() gives them to those who ask for theirs).
    void updated();
    // The history has changed since the figures were computed: those who
    // show them ask again, and get them anew once updated() says so. A
    // write kept in the station's spool comes here as a change of its own
    // when it reaches the history, after the shot it was for.
    void outdated();

private:
    struct Job;
    struct Kept {
        int revision = -1;
        std::optional<history::Time> from;  // the period's first moment when they were computed
        Figures figures;
    };

    void historyChanged();
    void want(const Key& key);
    void startNext();
    void finish(int generation);
    void stop();

    TrainingHistory& m_history;
    training::ChanceSettings m_settings;
    int m_revision = 0;
    std::map<Key, Kept> m_kept;
    std::deque<Key> m_wanted;
    QTimer* m_startSoon = nullptr;
    std::unique_ptr<Job> m_job;
    int m_generation = 0;
    int m_started = 0;
};
