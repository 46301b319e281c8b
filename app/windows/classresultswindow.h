#pragma once
// The Class Results window, the instructor's view of the training history:
// the shooters side by side, for a period (today, 7 days, 30 days, all) or
// for one course code of the runs kept, with their shots, hits and hit
// rate, mean absolute ranging error, and the courses they finished with
// those courses' hits and times, ranked by hits, then by the ranging error
// (history/classresults.h adds them up). A shooter's row (double-click,
// Enter, or "Show Progress") asks for that shooter's Progress.
//
// As the Progress window, it reads the history on a worker thread through a
// connection of its own (history::loadClassResults), shows how far a long
// read has come, reads anew when the choice changes and when the history
// does while it is open, and says why there is nothing without a history.
// It saves the table as CSV and as PDF and prints it as the score sheet
// does (TableWindow: through the one saving path, platform/files). An
// ordinary top-level window, not modal; it needs no simulator.

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/windows/tablewindow.h"
#include "history/classresults.h"
#include "history/progress.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class TrainingHistory;

class ClassResultsWindow : public TableWindow {
    Q_OBJECT
public:
    ClassResultsWindow(TrainingHistory& history, PrinterChoice printer, QWidget* parent);
    ~ClassResultsWindow() override;

    // Reads the results of the choice anew.
    void reload();
    bool isLoading() const { return m_load != nullptr; }
    // What is shown now: the results of the last load that came to its end.
    const history::ClassResults& results() const { return m_results; }
    // The choice: a period, or the course code chosen (when "Course code" is).
    history::Period period() const;
    std::optional<std::string> courseCode() const;
    // Chooses `code` among the course codes of the history (and the course
    // code rather than the period); false when the history has no run of it.
    bool chooseCourseCode(const std::string& code);
    // What the results are of, in words: "Period: 7 days", "Course code: ...".
    QString choiceWords() const;

    PrintedTable printedTable() const override;

signals:
    // A load came to its end and its results (or why there are none) are shown.
    void loaded();
    // A shooter's row was opened: show that shooter's Progress.
    void progressWanted(std::int64_t shooter);

protected:
    void closeEvent(QCloseEvent* event) override;
    std::string csv() const override;
    QString fileStem() const override;

private:
    struct Load;

    history::ClassQuery query() const;
    QString periodText() const;
    // Why there is nothing to show without a history.
    QString noHistory() const;
    void showCourseCodes();
    void stopLoad();
    void showLoadProgress();
    void finishLoad(int generation);
    void showResults();
    void openSelectedRow();

    TrainingHistory& m_history;
    QRadioButton* m_byPeriod = nullptr;
    QRadioButton* m_byCode = nullptr;
    QComboBox* m_periodBox = nullptr;
    QComboBox* m_codeBox = nullptr;
    QProgressBar* m_indicator = nullptr;
    QLabel* m_heading = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_footer = nullptr;
    QPushButton* m_showProgress = nullptr;
    QList<QPushButton*> m_saveButtons;
    QTimer* m_poll = nullptr;
    QTimer* m_reloadSoon = nullptr;
    std::unique_ptr<Load> m_load;
    int m_generation = 0;
    QElapsedTimer m_loadClock;
    history::ClassResults m_results;
    QString m_problem;  // why there are no results; empty when there are
};
