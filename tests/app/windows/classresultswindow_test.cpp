// Training > Class Results... through the real main window, with no
// simulator open: a course code shot by three shooters (written by the
// test) shows their rows as the test wrote them, in order; its CSV, its PDF
// (read back with pdftotext) and its print hold the same rows; the window
// follows the history while open; a shooter's row opens their Progress.
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <chrono>

#include "app/windows/classresultswindow.h"
#include "tests/app/coursetest.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/support/core/csvreader.h"

namespace {

using quelvartest::answerFileDialog;
using quelvartest::cellsOfLines;
using quelvartest::HistoryAppTest;
using quelvartest::ModalAnswers;
using Rows = std::vector<std::vector<std::string>>;

class ClassResultsWindowTest : public HistoryAppTest {
protected:
    void SetUp() override {
        HistoryAppTest::SetUp();
        // The class shot an hour ago, into the history the program opens.
        history::OpenOptions options;
        options.path = m_historyPath;
        options.firstShooter = QStringLiteral("Instructor");
        const auto made = history::History::open(options);
        ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
        m_class = quelvartest::writeClassOfThree(
            *made, quelvartest::timeOf(QDateTime::currentDateTime().addSecs(-3600)));
    }

    // Started, every simulator window closed: the main window's own menu.
    void startWithoutSimulator() {
        startWithHistory();
        mainFrame().mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_EQ(mainFrame().activeView(), nullptr);
        ASSERT_EQ(mainFrame().menuId(), IDR_MAINFRAME);
    }

    ClassResultsWindow& openClassResults() {
        trigger(ID_TRAINING_CLASSRESULTS);
        ClassResultsWindow* window = m_app->classResultsWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        waitForResults(*window);
        return *window;
    }
    static void waitForResults(ClassResultsWindow& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isLoading(); }, 60000));
        QApplication::processEvents();
    }
    // The course code chosen as a user does: its radio button, then the
    // code in its list.
    static void chooseCode(ClassResultsWindow& window, const QString& code) {
        QTest::mouseClick(window.findChild<QRadioButton*>(QStringLiteral("byCourseCode")),
                          Qt::LeftButton);
        waitForResults(window);
        auto* codes = window.findChild<QComboBox*>(QStringLiteral("courseCode"));
        codes->setCurrentIndex(codes->findText(code));
        waitForResults(window);
    }

    // The window's table as text, the header first.
    static Rows tableOf(ClassResultsWindow& window) {
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("classTable"));
        Rows rows(1);
        for (int column = 0; column < table->columnCount(); ++column) {
            rows[0].push_back(table->horizontalHeaderItem(column)->text().toStdString());
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < table->columnCount(); ++column) {
                rows.back().push_back(table->item(row, column)->text().toStdString());
            }
        }
        return rows;
    }
    // The rows as pdftotext sets them out: every cell that is not empty.
    static QList<QStringList> asPdfLines(const Rows& rows) {
        QList<QStringList> lines;
        for (const auto& row : rows) {
            QStringList cells;
            for (const std::string& cell : row) {
                if (!cell.empty()) cells << QString::fromStdString(cell);
            }
            lines << cells;
        }
        return lines;
    }
    // Each of `rows` a line of `lines`, in order.
    static void expectLinesInOrder(const QList<QStringList>& lines,
                                   const QList<QStringList>& rows) {
        qsizetype from = 0;
        for (const QStringList& row : rows) {
            const qsizetype at = lines.indexOf(row, from);
            EXPECT_GE(at, from) << "no line reads "
                                << row.join(QStringLiteral(" | ")).toStdString();
            from = at < 0 ? from : at + 1;
        }
    }
    static QPushButton* button(QWidget& window, const char* name) {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    quelvartest::ClassOfThree m_class;
};

TEST_F(ClassResultsWindowTest, ACourseCodeShotByThreeShootersShowsTheirRowsInOrder) {
    startWithoutSimulator();
    ASSERT_TRUE(mainFrame().action(ID_TRAINING_CLASSRESULTS)->isEnabled());
    ClassResultsWindow& window = openClassResults();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Class Results"));
    // It opens on the last 7 days: everyone who shot in them.
    EXPECT_EQ(window.period(), history::Period::SevenDays);
    EXPECT_EQ(tableOf(window), m_class.inThePeriod);

    chooseCode(window, QString::fromLatin1(quelvartest::kClassCourseCode));
    EXPECT_EQ(window.courseCode(), std::optional<std::string>(quelvartest::kClassCourseCode));
    EXPECT_EQ(tableOf(window), m_class.onTheCode);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("heading"))->text(),
              QStringLiteral("Course code: %1").arg(quelvartest::kClassCourseCode));
    // The codes offered: those of the runs kept, the latest first.
    auto* codes = window.findChild<QComboBox*>(QStringLiteral("courseCode"));
    ASSERT_EQ(codes->count(), 2);
    EXPECT_EQ(codes->itemText(1), QString::fromLatin1(quelvartest::kClassCourseCode));

    // Saved as CSV: the same rows.
    const QString csv = scratchFile(QStringLiteral("class.csv"));
    QString suggested;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            suggested = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            answerFileDialog(dialog, csv);
        }};
        QTest::mouseClick(button(window, "saveCsv"), Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(suggested, QStringLiteral("Class results %1.csv").arg(quelvartest::kClassCourseCode));
    EXPECT_EQ(quelvartest::readCsv(quelvartest::readFileBytes(csv).toStdString()),
              m_class.onTheCode);

    // Saved as PDF: the rows as text, each a line, in order, under the
    // columns' names and what they are of.
    const QString pdf = scratchFile(QStringLiteral("class.pdf"));
    {
        ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, pdf); }};
        QTest::mouseClick(button(window, "savePdf"), Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
    }
    const QString text = quelvartest::pdfText(pdf);
    const QList<QStringList> lines = cellsOfLines(text);
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringList{QStringLiteral("Class Results")});
    expectLinesInOrder(
        lines,
        QList<QStringList>{{QStringLiteral("Course code: %1").arg(quelvartest::kClassCourseCode)}} +
            asPdfLines(m_class.onTheCode));

    // Printed on the printer Print Setup chose (one that prints into a file).
    const QString printed = scratchFile(QStringLiteral("printed.pdf"));
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            dialog.accept();
            m_app->printer()->setOutputFormat(QPrinter::PdfFormat);
            m_app->printer()->setOutputFileName(printed);
        }};
        QTest::mouseClick(button(window, "print"), Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
    }
    expectLinesInOrder(cellsOfLines(quelvartest::pdfText(printed)), asPdfLines(m_class.onTheCode));
    window.close();
}

TEST_F(ClassResultsWindowTest, ItFollowsTheHistoryWhileItIsOpen) {
    startWithHistory();
    ClassResultsWindow& window = openClassResults();
    chooseCode(window, QString::fromLatin1(quelvartest::kClassCourseCode));
    ASSERT_EQ(tableOf(window), m_class.onTheCode);
    // Cy's shots and runs cleared: Ann and Bob are left, ranked anew.
    std::int64_t cy = 0;
    for (const auto& shooter : history().shooters()) {
        if (shooter.name == "Cy") cy = shooter.id;
    }
    QString error;
    ASSERT_TRUE(history().clear(&error, cy)) << error.toStdString();
    Rows left = m_class.onTheCode;
    left.erase(left.begin() + 2);
    left[2][0] = "2";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tableOf(window) == left; }, 10000));
    EXPECT_EQ(tableOf(window), left);
    // And the simulator's own shots come in too, as they are fired.
    fire();
    window.findChild<QRadioButton*>(QStringLiteral("byPeriod"))->click();
    waitForResults(window);
    const std::string shooting = history().currentShooter()->name;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& row : tableOf(window)) {
                if (row[1] == shooting && row[2] == "2") return true;  // the test's, and this one
            }
            return false;
        },
        10000));
    window.close();
}

TEST_F(ClassResultsWindowTest, AShootersRowOpensTheirProgress) {
    startWithHistory();
    ClassResultsWindow& window = openClassResults();
    chooseCode(window, QString::fromLatin1(quelvartest::kClassCourseCode));
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("classTable"));
    EXPECT_FALSE(button(window, "showProgress")->isEnabled());

    // Bob's row, third, double-clicked.
    const QRect bob = table->visualItemRect(table->item(2, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, bob.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, bob.center());
    ProgressWindow* progress = m_app->progressWindow();
    ASSERT_NE(progress, nullptr);
    waitForFigures(*progress);
    EXPECT_EQ(progress->findChild<QComboBox*>(QStringLiteral("shooter"))->currentText(),
              QStringLiteral("Bob"));
    EXPECT_EQ(progress->figures().totals.shots, 5);
    EXPECT_EQ(progress->figures().totals.hits, 4);

    // Cy's row with the keyboard, then Enter; and with the button.
    for (const bool withTheButton : {false, true}) {
        SCOPED_TRACE(withTheButton);
        table->setFocus();
        table->setCurrentCell(withTheButton ? 0 : 1, 0);
        if (withTheButton) {
            ASSERT_TRUE(button(window, "showProgress")->isEnabled());
            QTest::mouseClick(button(window, "showProgress"), Qt::LeftButton);
        } else {
            QTest::keyClick(table, Qt::Key_Return);
        }
        waitForFigures(*progress);
        EXPECT_EQ(progress->findChild<QComboBox*>(QStringLiteral("shooter"))->currentText(),
                  withTheButton ? QStringLiteral("Ann") : QStringLiteral("Cy"));
        EXPECT_EQ(progress->figures().totals.shots, withTheButton ? 5 : 7);
    }
    EXPECT_EQ(m_app->progressWindow(), progress);  // the one window, on each shooter in turn
    progress->close();
    window.close();
}

}  // namespace
