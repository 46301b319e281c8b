#pragma once
// The score sheet of a course run, in a window of its own beside the main
// window (not modal: the simulators go on meanwhile): per problem the range,
// the picture, the estimate, hit or miss, the ranging error and the time
// taken, then the totals. It saves the sheet as CSV (training's writer,
// docs/course-format.md) and as PDF, prints it on the printer chosen in
// Print Setup, and offers the same course again ("Repeat Course").
//
// Saves go to a temporary file beside the name chosen and are renamed over
// it only once whole; one that fails leaves that name as it was, and a
// message box says why. An existing file is replaced only after asking.
// Every modal run (the file dialogs, the questions, the messages) goes
// through platform::runModal.

#include <QDateTime>
#include <QWidget>

#include <functional>

#include "app/coursesource.h"
#include "app/printedtable.h"
#include "training/scoresheet.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

class ScoreSheetWindow : public QWidget {
    Q_OBJECT
public:
    // The printer to print on, as Print Setup chose it (asking for one first
    // when none has been chosen); null when there is none to print on.
    using PrinterChoice = std::function<QPrinter*()>;

    // The sheet of a run of `source`'s course in the simulator `simulator`
    // names ("Quelvar1"), `finished` or stopped early, ended at `ended`.
    // Shown as a window of its own over `parent`, which owns it.
    ScoreSheetWindow(CourseSource source, training::ScoreSheet sheet, bool finished,
                     QString simulator, QDateTime ended, PrinterChoice printer, QWidget* parent);
    ~ScoreSheetWindow() override;

    const training::ScoreSheet& sheet() const { return m_sheet; }
    const CourseSource& source() const { return m_source; }
    // What is printed and put in the PDF.
    PrintedTable printedTable() const;

    // The buttons' work, without their dialogs: false, with the reason in
    // `error`, when nothing was written.
    bool saveCsv(const QString& path, QString* error) const;
    bool savePdf(const QString& path, QString* error) const;
    bool print(QPrinter& printer, QString* error) const;

    // The buttons: each asks for what it needs through a modal run.
    void onSaveCsv();
    void onSavePdf();
    void onPrint();

signals:
    // "Repeat Course": the same course again, problem for problem.
    void repeatWanted(const CourseSource& source);

private:
    // The file name a save dialog offers first.
    QString suggestedName(const QString& suffix) const;
    // The lines over the table: the course, its code, how the run ended.
    QStringList headingLines() const;

    CourseSource m_source;
    training::ScoreSheet m_sheet;
    bool m_finished;
    QString m_simulator;
    QDateTime m_ended;
    PrinterChoice m_printer;
    QTableWidget* m_table = nullptr;
};
