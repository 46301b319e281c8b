// The score sheet window, built from a sheet whose figures are known: what it
// shows, its CSV read back with the tests' CSV reader, its PDF's text read
// back with pdftotext, printing on the printer chosen, and saves that fail
// (through a path that runs through a regular file, since the tests run as
// root) or that would replace a file.
#include "app/windows/scoresheetwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <string>
#include <vector>

#include "courses/courserun.h"
#include "tests/app/coursetest.h"
#include "tests/support/core/csvreader.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"
#include "tests/support/widgettest.h"

namespace {

using namespace std::chrono_literals;
using quelvartest::answerFileDialog;
using quelvartest::cellsOfLines;
using quelvartest::ModalAnswers;
using quelvartest::pdfText;
using P = TargetPicture;

// A course of four with a name that CSV has to quote, and its results: a
// judged hit, an unjudged miss, a judged problem out of time, a near hit.
const courses::Course kCourse{"Drill, \"long\"",
                              {{250, 5, 90, P::Hostage, 30},
                               {620, 12, 270, P::SoldierStanding, {}},
                               {900, 20, 45, P::SoldierKneeling, 10},
                               {400, 0, 0, P::SoldierKneeling, {}}}};

std::vector<courses::ProblemResult> results(std::size_t count) {
    std::vector<courses::ProblemResult> all = {
        {kCourse.problems[0], true, false, 275, Point{1, 2}, 4200ms},
        {kCourse.problems[1], false, false, {}, Point{-30, 8}, 12345ms},
        {kCourse.problems[2], false, true, 850, {}, 10000ms},
        {kCourse.problems[3], true, false, 399, Point{0, 0}, 999ms},
    };
    all.resize(count);
    return all;
}

class ScoreSheetWindowTest : public quelvartest::WidgetTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }

    // The window of the run, shown, as the main frame shows it.
    std::unique_ptr<ScoreSheetWindow> window(std::size_t shot = 4, bool finished = true) {
        CourseSource source;
        source.course = kCourse;
        auto made = std::make_unique<ScoreSheetWindow>(
            source, courses::makeScoreSheet(kCourse, results(shot)), finished,
            QStringLiteral("Quelvar1"), QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22)), 1,
            [this] { return m_printer; }, nullptr);
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        return made;
    }
    QString scratch(const QString& name) const { return QDir(m_scratch.path()).filePath(name); }
    static void press(QWidget& window, const char* button) {
        auto* found = window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    // What pdftotext reads on the page, a list of cells per line of text.
    QList<QStringList> pdfLines(const QString& path) { return cellsOfLines(pdfText(path)); }

    QTemporaryDir m_scratch;
    QPrinter* m_printer = nullptr;
};

// The sheet's rows as the PDF and the print must hold them: the CSV's cells,
// the course's name and the empty cells left out.
QList<QStringList> expectedRows() {
    return {
        {"1", "250", "hostage", "275", "hit", "25", "10.0", "4.200"},
        {"2", "620", "standing", "miss", "12.345"},
        {"3", "900", "kneeling", "850", "out of time", "-50", "-5.6", "10.000"},
        {"4", "400", "kneeling", "399", "hit", "-1", "-0.2", "0.999"},
    };
}

// Whether `lines` holds each of `rows` as a line of its own, in order.
void expectRowsIn(const QList<QStringList>& lines, const QList<QStringList>& rows) {
    qsizetype from = 0;
    for (const QStringList& row : rows) {
        const qsizetype at = lines.indexOf(row, from);
        EXPECT_GE(at, 0) << "no line reads " << row.join(QStringLiteral(" | ")).toStdString();
        from = at < 0 ? from : at + 1;
    }
}

TEST_F(ScoreSheetWindowTest, ShowsEachProblemAndTheTotals) {
    const auto sheet = window();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Score Sheet - Drill, \"long\""));
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_FALSE(sheet->isModal());
    auto* table = sheet->findChild<QTableWidget*>(QStringLiteral("sheetTable"));
    ASSERT_NE(table, nullptr);
    QStringList header;
    for (int column = 0; column < table->columnCount(); ++column) {
        header << table->horizontalHeaderItem(column)->text();
    }
    EXPECT_EQ(header, (QStringList{"Problem", "Range (m)", "Picture", "Estimate (m)", "Result",
                                   "Ranging error (m)", "Ranging error (%)", "Time (s)"}));
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(1, 3)->text(), QString());  // no estimate
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("out of time"));
    EXPECT_EQ(table->item(2, 6)->text(), QStringLiteral("-5.6"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("totals"))->text(),
              QStringLiteral("Hits: 2 of 4 (50.0 %)\n"
                             "Mean absolute ranging error: 25.3 m, 5.3 % (over 3 estimates)\n"
                             "Total time: 27.544 s"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("heading"))->text(),
              QStringLiteral("Course: Drill, \"long\"\n"
                             "Finished: all 4 problems, in Quelvar1, 2024-05-01 14:03"));
    sheet->close();

    // Stopped early: the problems ended, and how many there were.
    const auto stopped = window(2, false);
    EXPECT_EQ(stopped->findChild<QTableWidget*>(QStringLiteral("sheetTable"))->rowCount(), 2);
    EXPECT_EQ(stopped->findChild<QLabel*>(QStringLiteral("heading"))->text(),
              QStringLiteral("Course: Drill, \"long\"\n"
                             "Stopped after 2 of 4 problems, in Quelvar1, 2024-05-01 14:03"));
    // Of its two problems only the first was estimated: one estimate, in the
    // singular.
    EXPECT_TRUE(stopped->findChild<QLabel*>(QStringLiteral("totals"))
                    ->text()
                    .contains(QStringLiteral("25.0 m, 10.0 % (over 1 estimate)\n")))
        << stopped->findChild<QLabel*>(QStringLiteral("totals"))->text().toStdString();
    stopped->close();
}

TEST_F(ScoreSheetWindowTest, SavesItsCsvAsTheTrainingLayerWritesIt) {
    const auto sheet = window();
    const QString path = scratch(QStringLiteral("sheet.csv"));
    QString offered;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            offered = qobject_cast<QFileDialog*>(&dialog)->selectedFiles().value(0);
            answerFileDialog(dialog, path);
        }};
        press(*sheet, "saveCsv");
        EXPECT_EQ(answers.remaining(), 0);
    }
    // The dialog offers a name made of the course's.
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/Score sheet Drill- -long-.csv")))
        << offered.toStdString();
    const QByteArray saved = quelvartest::readFileBytes(path);
    const std::vector<std::vector<std::string>> expected = {
        {"Course", "Problem", "Range (m)", "Picture", "Estimate (m)", "Result", "Ranging error (m)",
         "Ranging error (%)", "Time (s)"},
        {"Drill, \"long\"", "1", "250", "hostage", "275", "hit", "25", "10.0", "4.200"},
        {"Drill, \"long\"", "2", "620", "standing", "", "miss", "", "", "12.345"},
        {"Drill, \"long\"", "3", "900", "kneeling", "850", "out of time", "-50", "-5.6", "10.000"},
        {"Drill, \"long\"", "4", "400", "kneeling", "399", "hit", "-1", "-0.2", "0.999"},
        {"Drill, \"long\"", "Total", "", "", "", "2 of 4 (50.0 %)", "25.3", "5.3", "27.544"},
    };
    EXPECT_EQ(quelvartest::readCsv(saved.toStdString()), expected);
    sheet->close();
}

TEST_F(ScoreSheetWindowTest, ItsPdfHoldsTheRowsAsText) {
    const auto sheet = window();
    const QString path = scratch(QStringLiteral("sheet.pdf"));
    {
        ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, path); }};
        press(*sheet, "savePdf");
        EXPECT_EQ(answers.remaining(), 0);
    }
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(quelvartest::readFileBytes(path).startsWith("%PDF-"));
    const QList<QStringList> lines = pdfLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.constFirst(), QStringList{QStringLiteral("Score Sheet")});
    EXPECT_TRUE(lines.contains(QStringList{QStringLiteral("Course: Drill, \"long\"")}));
    expectRowsIn(lines, {{"Problem", "Range (m)", "Picture", "Estimate (m)", "Result",
                          "Ranging error (m)", "Ranging error (%)", "Time (s)"}});
    expectRowsIn(lines, expectedRows());
    expectRowsIn(lines, {{"Hits: 2 of 4 (50.0 %)"},
                         {"Mean absolute ranging error: 25.3 m, 5.3 % (over 3 estimates)"},
                         {"Total time: 27.544 s"}});
    sheet->close();
}

TEST_F(ScoreSheetWindowTest, ALongSheetGoesOnAsManyPagesAsItNeeds) {
    // The most problems a course has, each a line.
    courses::Course longest{"Longest", {}};
    std::vector<courses::ProblemResult> shot;
    for (int index = 0; index < 100; ++index) {
        longest.problems.push_back({100 + 9 * index, index % 41, 0, P::SoldierStanding, {}});
        shot.push_back({longest.problems.back(), index % 3 == 0, false, {}, Point{}, 1000ms});
    }
    CourseSource source;
    source.course = longest;
    ScoreSheetWindow sheet(source, courses::makeScoreSheet(longest, shot), true,
                           QStringLiteral("Quelvar2"), QDateTime::currentDateTime(), 1, {},
                           nullptr);
    const QString path = scratch(QStringLiteral("long.pdf"));
    QString error;
    ASSERT_TRUE(sheet.savePdf(path, &error)) << error.toStdString();
    const QString text = pdfText(path);
    EXPECT_GE(text.count(QLatin1Char('\f')), 2) << "pages";
    QList<QStringList> rows;
    for (int index = 0; index < 100; ++index) {
        rows << QStringList{QString::number(index + 1), QString::number(100 + 9 * index),
                            QStringLiteral("standing"),
                            index % 3 == 0 ? QStringLiteral("hit") : QStringLiteral("miss"),
                            QStringLiteral("1.000")};
    }
    const QList<QStringList> lines = cellsOfLines(text);
    expectRowsIn(lines, rows);
    // Every page has the columns' names over its rows.
    EXPECT_EQ(lines.count(QStringList{"Problem", "Range (m)", "Picture", "Estimate (m)", "Result",
                                      "Ranging error (m)", "Ranging error (%)", "Time (s)"}),
              text.count(QLatin1Char('\f')));
    expectRowsIn(lines, {{"Hits: 34 of 100 (34.0 %)"}, {"Total time: 100.000 s"}});
}

TEST_F(ScoreSheetWindowTest, PrintsOnThePrinterChosen) {
    // The printer Print Setup chose, here one that prints into a PDF file.
    QPrinter printer;
    const QString path = scratch(QStringLiteral("printed.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    m_printer = &printer;
    const auto sheet = window();
    {
        ModalAnswers none;  // printing asks nothing once a printer is chosen
        press(*sheet, "print");
    }
    expectRowsIn(pdfLines(path), expectedRows());

    // None chosen (Print Setup was cancelled): nothing is printed, nothing said.
    m_printer = nullptr;
    QFile::remove(path);
    {
        ModalAnswers none;
        press(*sheet, "print");
    }
    EXPECT_FALSE(QFile::exists(path));
    sheet->close();
}

TEST_F(ScoreSheetWindowTest, AFailedSaveLeavesNothingAndSaysWhy) {
    const auto sheet = window();
    // A folder through a regular file: no one, root included, can make a
    // file there.
    const QString regular = scratch(QStringLiteral("regular"));
    quelvartest::writeBytes(regular, "not a folder");
    for (const char* button : {"saveCsv", "savePdf"}) {
        SCOPED_TRACE(button);
        const QString path = regular + QStringLiteral("/sheet.file");
        QString said;
        {
            ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, path); },
                                 quelvartest::captureMessage(said)};
            press(*sheet, button);
            EXPECT_EQ(answers.remaining(), 0);
        }
        EXPECT_TRUE(said.startsWith(QStringLiteral("Cannot save ") + path + QStringLiteral(": ")))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(QLatin1Char('.')));
        EXPECT_GT(said.size(),
                  (QStringLiteral("Cannot save ") + path + QStringLiteral(": .")).size());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(quelvartest::readFileBytes(regular), QByteArray("not a folder"));
        // Nothing beside it either: no temporary file is left.
        EXPECT_EQ(QDir(m_scratch.path()).entryList(QDir::Files), QStringList{"regular"});
    }
    sheet->close();
}

TEST_F(ScoreSheetWindowTest, AFileIsReplacedOnlyWhenTheUserSaysSo) {
    const auto sheet = window();
    const QString path = scratch(QStringLiteral("kept.csv"));
    struct Case {
        const char* answer;
        QMessageBox::StandardButton button;
        bool replaced;
    };
    const Case cases[] = {
        {"No", QMessageBox::No, false},
        {"Yes", QMessageBox::Yes, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        quelvartest::writeBytes(path, "earlier");
        QString asked;
        {
            ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, path); },
                                 [&](QDialog& dialog) {
                                     auto* box = qobject_cast<QMessageBox*>(&dialog);
                                     ASSERT_NE(box, nullptr);
                                     asked = box->text();
                                     box->button(each.button)->click();
                                 }};
            press(*sheet, "saveCsv");
            EXPECT_EQ(answers.remaining(), 0);
        }
        EXPECT_EQ(asked, path + QStringLiteral(" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(quelvartest::readFileBytes(path).startsWith("Course,Problem,"), each.replaced);
    }
    // Cancelled in the file dialog: nothing asked, nothing written.
    quelvartest::writeBytes(path, "earlier");
    {
        ModalAnswers answers{ModalAnswers::reject()};
        press(*sheet, "savePdf");
    }
    EXPECT_EQ(quelvartest::readFileBytes(path), QByteArray("earlier"));
    sheet->close();
}

}  // namespace
