/*
 * Shows the results of one course run as a table between a heading and its totals, and gives the
 * same content to print and to save. cellsOf turns the sheet into rows of text, the column names
 * first and the Total row last; the constructor and printedTable both cut the problems out from
 * between them. The constructor fills the window once from the sheet it is handed, and the repeat
 * button only emits repeatWanted with the course's source, leaving the new run to whoever listens.
 */
#include "app/windows/scoresheetwindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/windows/filesaving.h"

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The sheet's table without its first column, the course's name, which the
// heading gives once.
QList<QStringList> cellsOf(const courses::ScoreSheet& sheet) {
    QList<QStringList> rows;
    for (const std::vector<std::string>& row : courses::scoreSheetTable(sheet)) {
        QStringList cells;
        // Starts at 1 to pass over the course's name. The column numbers used in rightAlignedOf
        // and printedTable count from after it.
        for (std::size_t column = 1; column < row.size(); ++column) {
            cells << fromUtf8(row[column]);
        }
        rows << cells;
    }
    return rows;
}

// Which of the columns (after the course's) hold numbers: all but the
// picture and the result, and of the wind drill's (before the time) the
// drift error.
QList<bool> rightAlignedOf(const courses::ScoreSheet& sheet) {
    QList<bool> aligned = {true, true, false, true, false, true, true, true};
    // Each insert goes just before the last entry, so the time stays last: the eight entries
    // become eleven, with 7 left, 8 right, 9 left and the time at 10.
    if (sheet.hasWindCalls()) {
        aligned.insert(aligned.size() - 1, false);
        aligned.insert(aligned.size() - 1, true);
        aligned.insert(aligned.size() - 1, false);
    }
    return aligned;
}

}  // namespace

ScoreSheetWindow::ScoreSheetWindow(CourseSource source, courses::ScoreSheet sheet, bool finished,
                                   QString simulator, QDateTime ended, int run,
                                   PrinterChoice printer, QWidget* parent)
    : TableWindow(tr("Score Sheet"), std::move(printer), parent),
      m_source(std::move(source)),
      m_sheet(std::move(sheet)),
      m_finished(finished),
      m_simulator(std::move(simulator)),
      m_ended(std::move(ended)),
      m_run(run) {
    setObjectName(QStringLiteral("ScoreSheetWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = tr("Score Sheet - %1").arg(fromUtf8(m_sheet.courseName));
    // A first run has the plain title; from the second on the number tells the windows of a
    // repeated course apart.
    setWindowTitle(m_run > 1 ? tr("%1 - run %2").arg(title).arg(m_run) : title);

    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(headingLines().join(QLatin1Char('\n')));
    heading->setObjectName(QStringLiteral("heading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(heading);

    const QList<QStringList> cells = cellsOf(m_sheet);
    // Without the column names and the Total row: of 12 rows, mid(1, 10) gives the 10 problems.
    // This relies on the table having both of those rows, even when no problem was shot.
    const QList<QStringList> rows = cells.mid(1, cells.size() - 2);
    m_table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(cells[0].size()));
    m_table->setObjectName(QStringLiteral("sheetTable"));
    m_table->setHorizontalHeaderLabels(cells[0]);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QList<bool> rightAligned = rightAlignedOf(m_sheet);
    for (int row = 0; row < rows.size(); ++row) {
        for (int cell = 0; cell < rows[row].size(); ++cell) {
            auto* item = new QTableWidgetItem(rows[row][cell]);
            // value() gives false for a column beyond the list, so such a column is aligned left
            // instead of being read out of range.
            item->setTextAlignment(rightAligned.value(cell) ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(row, cell, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->setCurrentItem(nullptr);
    column->addWidget(m_table, 1);

    // The totals are the printed sheet's footer, so the two cannot differ. m_sheet is already set
    // by the initialisers, which is all the footer needs.
    auto* totals = new QLabel(printedTable().footer.join(QLatin1Char('\n')));
    totals->setObjectName(QStringLiteral("totals"));
    totals->setTextFormat(Qt::PlainText);
    totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(totals);

    auto* buttons = new QHBoxLayout;
    // The handler's type is left open because one button passes a lambda and the other a member
    // function.
    const auto button = [&](const char* name, const QString& text, auto handler) {
        auto* made = new QPushButton(text);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QPushButton::clicked, this, handler);
        buttons->addWidget(made);
        return made;
    };
    addSaveAndPrintButtons(*buttons, tr("Print the sheet on the printer chosen in Print Setup"));
    buttons->addStretch(1);
    button("repeatCourse", tr("Repeat C&ourse"), [this] { emit repeatWanted(m_source); });
    button("close", tr("Close"), &QWidget::close);
    column->addLayout(buttons);
    // Wide enough for every column of the table, with room for its scroll
    // bar, as far as the screen allows.
    const QMargins margins = column->contentsMargins();
    // The header's length is the sum of the column widths, so it is read only after
    // resizeColumnsToContents.
    const int tableWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = std::max(640, tableWidth + margins.left() + margins.right());
    // The screen's limit comes after the least width of 640 and wins over it: a table needing 718
    // pixels opens at 718 on a wide screen, but at 600 on one that is 600 wide.
    if (const QScreen* shown = screen()) {
        width = std::min(width, shown->availableGeometry().width());
    }
    resize(width, 420);
}

ScoreSheetWindow::~ScoreSheetWindow() = default;

QStringList ScoreSheetWindow::headingLines() const {
    QStringList lines;
    lines << tr("Course: %1").arg(fromUtf8(m_sheet.courseName));
    // A course made from its code is named after it already.
    const QString code = m_source.code();
    if (!code.isEmpty() && !fromUtf8(m_sheet.courseName).contains(code)) {
        lines << tr("Course code: %1").arg(code);
    }
    if (!m_source.file.isEmpty()) {
        lines << tr("Course file: %1").arg(QDir::toNativeSeparators(m_source.file));
    }
    const QString ended = m_ended.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The simulator's name and the time go in through one arg call, so a % sign followed by a
    // digit in the name is not taken for a place to fill.
    lines << (m_finished ? tr("Finished: all %1 problems, in %2, %3")
                               .arg(m_sheet.courseProblems)
                               .arg(m_simulator, ended)
                         : tr("Stopped after %1 of %2 problems, in %3, %4")
                               .arg(m_sheet.totals.problems)
                               .arg(m_sheet.courseProblems)
                               .arg(m_simulator, ended));
    return lines;
}

PrintedTable ScoreSheetWindow::printedTable() const {
    const QList<QStringList> cells = cellsOf(m_sheet);
    PrintedTable table;
    table.title = tr("Score Sheet");
    table.lines = headingLines();
    table.columns = cells.constFirst();
    table.rightAligned = rightAlignedOf(m_sheet);
    table.rows = cells.mid(1, cells.size() - 2);
    // The Total row in words: hits, the mean errors, the time.
    const QStringList total = cells.constLast();
    // Column 4 is the result, which in the Total row holds the hits; 5 and 6 are the ranging
    // errors in metres and in percent.
    table.footer << tr("Hits: %1").arg(total[4]);
    // Without an estimate there is no mean to give, so words take the place of the numbers.
    if (m_sheet.totals.estimated > 0) {
        const QString over = m_sheet.totals.estimated == 1
                                 ? tr("(over 1 estimate)")
                                 : tr("(over %1 estimates)").arg(m_sheet.totals.estimated);
        table.footer
            << tr("Mean absolute ranging error: %1 m, %2 % %3").arg(total[5], total[6], over);
    } else {
        table.footer << tr("Mean absolute ranging error: no estimates (the ranging drill was off)");
    }
    // Columns 8 and 9 hold these values only when the sheet has wind calls; without them the row
    // ends at 7, the time.
    if (m_sheet.hasWindCalls()) {
        table.footer << tr("Wind calls: %1, mean absolute drift error %2 px, the value called "
                           "right %3")
                            .arg(m_sheet.totals.windCalls)
                            .arg(total[8], total[9]);
    }
    // Taken from the end, not by number, as the time is column 7 without wind calls and column 10
    // with them.
    table.footer << tr("Total time: %1 s").arg(total.constLast());
    return table;
}

// The run number keeps the file of a repeated course from having the first run's name: the second
// adds "run 2".
QString ScoreSheetWindow::fileStem() const {
    const QString stem = tr("Score sheet %1").arg(fromUtf8(m_sheet.courseName));
    return fileNameOf(m_run > 1 ? tr("%1 run %2").arg(stem).arg(m_run) : stem);
}

// Written from the sheet itself, not from the cells shown, which lack the course's column.
std::string ScoreSheetWindow::csv() const { return courses::writeScoreSheetCsv(m_sheet); }
