#pragma once
// The Progress window: what the training history says of the shooter's
// progress, as charts (Qt Charts) beside the totals in words, for a period
// (today, 7 days, 30 days, all), a picture (all, or one) and a shooter (who
// is shooting now when it opens, another of the history's, or all) of the
// user's choice:
//   - the hit rate in each 100 m band of the true range, each band named with
//     its hits and shots;
//   - the mean absolute ranging error of the drill shots, day by day;
//   - the impacts of the chosen shots around the point of aim, hits red and
//     misses black (the latest kMostImpacts of them), up being up;
//   - given the coach's hit chances (app/windows/hitchances.h), the expected
//     hit rate beside the actual one in each band: what the trainee's own
//     estimates and wind calls of the period would hit, done by the book.
// Each chart can be saved as a PNG picture ("Save as PNG..."). The charts
// are built in app/windows/progresscharts.h.
//
// The figures are read on a worker thread, through a connection of its own
// (history::loadProgress), so the window answers while a large history is
// read; a load that takes longer than kIndicatorDelayMs shows how far it has
// come. The figures read are charted one chart an event-loop turn. A change of choice reads anew,
// and so does a change of the history (a shot written, the history cleared) while the window is
// open. Closing the window stops its load.
//
// An ordinary top-level window, not modal: the simulators go on beside it.
// On a screen too small for its charts at their least size, its content
// scrolls.
// Without a history it says why, and shows empty charts; a history that
// stopped being written during the run (a full disk) is shown as far as it
// was kept, and the window says so.

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/windows/hitchances.h"
#include "app/windows/progresscharts.h"
#include "core/simulatorstate.h"
#include "history/progress.h"

class QChart;
class QChartView;
class QComboBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TrainingHistory;

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // A load that takes longer than this shows its progress bar.
    static constexpr int kIndicatorDelayMs = 250;
    // The most impacts the impact chart draws: the latest of the chosen shots.
    static constexpr int kMostImpacts = ProgressCharts::kMostImpacts;

    explicit ProgressWindow(TrainingHistory& history, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Called on a load's own thread each time the load has come further
    // (`read` rows of `total`), once the window can see how far; a hook that
    // waits holds the load there while the window goes on. Tests install one
    // to see the window while a load runs; with none, loads run at their own
    // pace. Installs `hook` for the loads started from now on (an empty one
    // removes it) and returns the one it replaces.
    using LoadHook = std::function<void(std::int64_t read, std::int64_t total)>;
    static LoadHook setLoadHook(LoadHook hook);

    // The coach's chances whose expected rates the band chart shows beside
    // the actual ones; without them it shows the actual ones alone. They
    // outlive the window.
    void setHitChances(HitChances* chances);
    // The chances shown now, a band each; none while there are none.
    const std::vector<training::BandChance>* chances() const;
    // Whose chances over which period they are: the period and the shooter
    // chosen.
    HitChances::Key chanceKey() const;

    // Reads the figures of the period and picture chosen anew.
    void reload();
    // While the figures are read, and until they are all charted.
    bool isLoading() const { return m_load != nullptr || m_charting != 0; }
    // The figures shown now: those of the last load that came to its end.
    const history::ProgressFigures& figures() const { return m_figures; }
    history::Period period() const;
    std::optional<TargetPicture> picture() const;
    // The shooter chosen; none for all.
    std::optional<std::int64_t> shooter() const;
    // Chooses `shooter` (none: all) and reads anew.
    void showShooter(std::optional<std::int64_t> shooter);

    // A chart's "Save as PNG..." without its dialogs: `picture` (the
    // chart's view grabbed) as a PNG file at `path`, through the one saving
    // path (platform/files/savefile.h). False, with the reason in `error`,
    // when nothing was written; `path` is then as it was.
    static bool saveChartPicture(const QImage& picture, const QString& path, QString* error);

signals:
    // A load came to its end and its figures (or why there are none) are shown.
    void loaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Load;

    QChartView* addChart(const char* name, const char* saveName, const QString& fileName);
    void stopLoad();
    void showLoadProgress();
    void finishLoad(int generation);
    // The next chart of the figures read, one an event-loop turn.
    void showNextChart();
    // Why there is nothing to show without a history.
    QString noHistory() const;
    // All at once: the totals in words, then the band, day and impact charts.
    void showFigures();
    void showTotals();
    void showDays();
    void showImpacts();
    // How many of this station's shots still wait in its spool, in words; empty
    // when there is nothing to say.
    QString waitingWords() const;
    // The band chart and the words on the expected rates anew, with the
    // chances of the period chosen as they are now.
    void showChances();
    void replaceChart(QChartView& view, std::unique_ptr<QChart> chart);
    void saveChart(QChartView& view, const QString& fileName);
    // The shooters of the history in their box, `chosen` chosen.
    void showShooters(std::optional<std::int64_t> chosen);

    TrainingHistory& m_history;
    QComboBox* m_periodBox = nullptr;
    QComboBox* m_pictureBox = nullptr;
    QComboBox* m_shooterBox = nullptr;
    QProgressBar* m_indicator = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_expectedNote = nullptr;
    HitChances* m_chances = nullptr;
    QChartView* m_bandChart = nullptr;
    QChartView* m_dayChart = nullptr;
    QChartView* m_impactChart = nullptr;
    QList<QPushButton*> m_saveButtons;
    QTimer* m_poll = nullptr;
    QTimer* m_reloadSoon = nullptr;
    QTimer* m_chartStep = nullptr;
    std::unique_ptr<Load> m_load;
    int m_generation = 0;
    int m_charting = 0;     // the generation whose figures are being charted; 0 when none
    int m_chartsShown = 0;  // of its steps after the band chart
    std::unique_ptr<QChart> m_nextChart;  // made, and laid into its view in the next step
    QElapsedTimer m_loadClock;
    history::ProgressFigures m_figures;
    QString m_problem;  // why there are no figures; empty when there are
};
