#pragma once
// The score sheet of a course run, in a window of its own beside the main
// window (not modal: the simulators go on meanwhile): per problem the range,
// the picture, the estimate, hit or miss, the ranging error and the time
// taken, then the totals. It saves the sheet as CSV (training's writer,
// docs/course-format.md) and as PDF, prints it on the printer chosen in
// Print Setup, and offers the same course again ("Repeat Course").
// The saving and printing are TableWindow's (app/windows/tablewindow.h).

#include <QDateTime>
#include <QWidget>

#include <string>

#include "app/simulator/coursesource.h"
#include "app/windows/tablewindow.h"
#include "courses/scoresheet.h"

class QLabel;
class QPushButton;
class QTableWidget;

class ScoreSheetWindow : public TableWindow {
    Q_OBJECT
public:
    // The sheet of a run of `source`'s course in the simulator `simulator`
    // names ("Quelvar1"), `finished` or stopped early, ended at `ended`; the
    // course's `run`th sheet of the program's run, which its title and its
    // file names from the second on ("Score Sheet - Drill - run 2"). Shown as
    // a window of its own over `parent`, which owns it.
    ScoreSheetWindow(CourseSource source, courses::ScoreSheet sheet, bool finished,
                     QString simulator, QDateTime ended, int run, PrinterChoice printer,
                     QWidget* parent);
    ~ScoreSheetWindow() override;

    const courses::ScoreSheet& sheet() const { return m_sheet; }
    const CourseSource& source() const { return m_source; }
    PrintedTable printedTable() const override;

signals:
    // "Repeat Course": the same course again, problem for problem.
    void repeatWanted(const CourseSource& source);

protected:
    std::string csv() const override;
    QString fileStem() const override;

private:
    // The lines over the table: the course, its code, how the run ended.
    QStringList headingLines() const;

    CourseSource m_source;
    courses::ScoreSheet m_sheet;
    bool m_finished;
    QString m_simulator;
    QDateTime m_ended;
    int m_run;
    QTableWidget* m_table = nullptr;
};
