#pragma once
// Training > Practice Weak Spots...: a course of fire of the trainee's weak
// spots (courses/weakspots.h), drawn from the kept figures of the whole
// training history of the shooter the simulator shoots for
// (app/windows/hitchances.h). The Practice Weak Spots
// dialog shows how each band of the range weighs and how many problems it
// gets, and takes a time limit (none unless one is typed); Start writes the
// course as a listed course file, named with the day, into the folder of the
// courses the program makes (madeCoursesFolder(), a new name each time,
// never over a file there), and starts it from that file on the simulator,
// as Start Course starts a file; Start Course opens it again, and it can be
// handed on. With too little history it says so and offers a normal new
// course: the Start Course dialog with a new course chosen.
//
// Every modal run goes through platform::runModal.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/windows/hitchances.h"
#include "courses/weakspots.h"

class CShotDialog1;
class QLineEdit;
class TrainingHistory;

class WeakSpotsDialog : public QDialog {
    Q_OBJECT
public:
    // The course `plan` drawn from `figures` with `seed`, to be written as
    // the course `name` at `path`.
    WeakSpotsDialog(std::vector<courses::WeakSpotFigures> figures, std::uint32_t seed,
                    const QString& name, const QString& path, QWidget* parent = nullptr);

    // The course drawn again with the time limit typed, and written; a time
    // limit that is refused, or a file that cannot be written, is told in a
    // message box and the dialog stays open.
    void accept() override;
    // The file written, once accepted.
    const QString& written() const { return m_written; }

private:
    void refuse(const QString& why, QLineEdit* field);

    std::vector<courses::WeakSpotFigures> m_figures;
    std::uint32_t m_seed = 0;
    QString m_name;
    QString m_path;
    QLineEdit* m_timeLimit = nullptr;
    QString m_written;
};

class WeakSpotPractice : public QObject {
    Q_OBJECT
public:
    WeakSpotPractice(HitChances& chances, TrainingHistory& history, QWidget* dialogParent,
                     QObject* parent = nullptr);

    // The command on `view`: at once when the figures of the history as it
    // is now are there, else once they have been worked out (said() tells
    // the wait meanwhile).
    void run(CShotDialog1& view);
    // The seed the next course is drawn from; by default a new one each time.
    void setSeed(std::optional<std::uint32_t> seed) { m_seed = seed; }

signals:
    // What to tell in the status bar.
    void said(const QString& words);

private:
    void proceed();
    void offerNewCourse(CShotDialog1& view, const QString& why);
    // The figures of the pending view's shooter, over the whole history.
    HitChances::Key keyOf(const CShotDialog1& view) const;

    HitChances& m_chances;
    TrainingHistory& m_history;
    QPointer<QWidget> m_dialogParent;
    QPointer<CShotDialog1> m_pending;
    std::optional<std::uint32_t> m_seed;
};

// Where the weak-spot course of `day` ("2024-05-01") goes in `folder`, and
// its name: weak-spots-2024-05-01.json, "Weak spots of 2024-05-01", or, when
// that file is there already, weak-spots-2024-05-01-2.json, "Weak spots of
// 2024-05-01 (2)", and so on. False when every name up to 999 is taken.
bool weakSpotCourseName(const QString& folder, const QString& day, QString* path, QString* name);
