// The range card window opened from the Training menu of the real main
// window: its rows against the built quelvar-table's for the same settings
// and span, byte for byte in CSV; its PDF's text read back with pdftotext;
// printing on the printer chosen; following the simulator's settings; and the
// fields' refusals, which change nothing.
#include "app/windows/rangecardwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "tests/app/apptest.h"
#include "tests/app/coursetest.h"
#include "tests/support/dialogdriver.h"

namespace {

using quelvartest::answerFileDialog;
using quelvartest::AppTest;
using quelvartest::click;
using quelvartest::ModalAnswers;
using quelvartest::type;

// The built quelvar-table's card for these arguments, as it prints it.
QByteArray tableCard(const QStringList& arguments) {
    // Both failures here are reported with ADD_FAILURE and an empty return, since the ASSERT
    // macros cannot be used in a function that returns a value. The test then goes on, so a caller
    // that needs the bytes has to check for an empty result itself.
    const QString tool = qEnvironmentVariable("QUELVAR_TABLE");
    if (tool.isEmpty()) {
        ADD_FAILURE() << "QUELVAR_TABLE does not name quelvar-table";
        return {};
    }
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished() also returns false when the program could not be started at all, so a
    // wrong path in the variable ends here as well as a run of over 30 seconds.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "quelvar-table failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// The helpers find the card's widgets by object name and work them through Qt's own events, so
// renaming a widget in the window breaks these tests at run time, not when they are built.
class RangeCardWindowTest : public AppTest {
protected:
    // Exactly one card is expected to be open afterwards, so a test calls this once and keeps the
    // reference.
    RangeCardWindow& openCard() {
        trigger(ID_TRAINING_RANGECARD);
        const QList<RangeCardWindow*> cards = mainFrame().rangeCards();
        EXPECT_EQ(cards.size(), 1);
        return *cards.constLast();
    }
    static void setField(RangeCardWindow& card, const char* name, const QString& text) {
        auto* field = card.findChild<QLineEdit*>(QString::fromLatin1(name));
        // ASSERT leaves only this helper, not the test that called it; the test goes on with the
        // field untouched.
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        field->selectAll();
        // The old text is deleted and the new one typed key by key, so the card meets every text
        // on the way: for 1000 these are the empty text, 1, 10 and 100. Only the state after the
        // last key is fit to be checked.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // The text put in at once, as pasted over what was there.
    static void pasteField(RangeCardWindow& card, const char* name, const QString& text) {
        auto* field = card.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        field->selectAll();
        // insert() replaces the selection in one change, so the card goes straight from the old
        // text to the new one. An empty text simply removes what was selected.
        field->insert(text);
    }
    static QPushButton* button(RangeCardWindow& card, const char* name) {
        return card.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString word(RangeCardWindow& card) {
        auto* label = card.findChild<QLabel*>(QStringLiteral("cardWord"));
        // isVisibleTo() asks whether the label would show if the card did, so the answer does not
        // depend on the card being on the screen. The marker keeps a hidden label apart from a
        // visible one with no text.
        return label->isVisibleTo(&card) ? label->text() : QStringLiteral("<hidden>");
    }
    // The card as its CSV button saves it.
    QByteArray savedCsv(RangeCardWindow& card) {
        const QString path = scratchFile(QStringLiteral("card.csv"));
        // The same name is used at each call. With the old file gone, a save that writes nothing
        // cannot pass on the bytes of the one before.
        QFile::remove(path);
        // The answer has to be in place before the click, because the file dialog runs its own
        // event loop inside it. None remaining afterwards proves that the dialog did come up.
        ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, path); }};
        QTest::mouseClick(button(card, "saveCsv"), Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
        return quelvartest::readFileBytes(path);
    }
};

TEST_F(RangeCardWindowTest, ItsRowsAreQuelvarTablesForTheSameSettings) {
    struct Case {
        int zero, elevation, windage, windSpeed, windDirection;
        int from, to, step;
    };
    // The later spans are the edge cases: 900 m is no multiple of a 37 m step, 550 to 550 is a
    // single row, and a 900 m step is longer than the 800 m from 150 to 950.
    const Case cases[] = {
        {100, 0, 0, 0, 0, 100, 1000, 100},      // the card at start
        {300, -12, 35, 25, 250, 100, 1000, 1},  // every metre
        {600, 500, -1000, 13, 165, 100, 1000, 37}, {1000, 7, -40, 40, 20, 550, 550, 1},
        {200, 0, 0, 40, 105, 150, 950, 900},
    };
    start();
    CShotDialog1& view = activeView();
    RangeCardWindow& card = openCard();
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Range Card - Quelvar1"));
    EXPECT_FALSE(card.isModal());
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << each.zero << " m, " << each.elevation << ", " << each.windage << ", "
                     << each.windSpeed << " at " << each.windDirection << ", " << each.from << ":"
                     << each.to << ":" << each.step);
        view.state().m_nZeroRange = each.zero;
        view.state().m_nElevation = each.elevation;
        view.state().m_nWindage = each.windage;
        view.state().m_dWindSpeed = each.windSpeed;
        view.state().m_dWindDir = each.windDirection;
        // The state's members were written directly, without the dialogs, so the change has to be
        // announced by hand before the card is compared.
        emit view.stateChanged();
        setField(card, "from", QString::number(each.from));
        setField(card, "to", QString::number(each.to));
        setField(card, "step", QString::number(each.step));
        EXPECT_EQ(word(card), QStringLiteral("<hidden>"));
        const QByteArray expected = tableCard(
            {"--zero", QString::number(each.zero), "--elevation", QString::number(each.elevation),
             "--windage", QString::number(each.windage), "--wind-speed",
             QString::number(each.windSpeed), "--wind-dir", QString::number(each.windDirection),
             "--range", QStringLiteral("%1:%2:%3").arg(each.from).arg(each.to).arg(each.step),
             "--format", "csv"});
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(savedCsv(card), expected);
        // The window shows the same numbers.
        const QList<QByteArray> lines = expected.trimmed().split('\n');
        auto* table = card.findChild<QTableWidget*>(QStringLiteral("cardTable"));
        ASSERT_EQ(table->rowCount(), lines.size() - 1);
        // Long tables are sampled: 901 rows give a stride of 128 and so 8 rows looked at, while 10
        // rows give 1 and all are. For fewer than 7 rows the division gives 0, and max() keeps the
        // loop moving.
        for (int row = 0; row < table->rowCount(); row += std::max(1, table->rowCount() / 7)) {
            QStringList cells;
            for (int column = 0; column < 5; ++column) cells << table->item(row, column)->text();
            EXPECT_EQ(cells.join(QLatin1Char(',')).toLatin1(), lines[row + 1]) << "row " << row;
        }
    }
    card.close();
}

TEST_F(RangeCardWindowTest, ItFollowsItsSimulatorsDialogs) {
    start();
    RangeCardWindow& card = openCard();
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("settings"))->text(),
              QStringLiteral("Zero 100 m, elevation 0 clicks, windage 0 clicks, wind 0 MPH at 0 "
                             "degrees"));
    {
        ModalAnswers answers{[](QDialog& d) {
            type(d, "IDC_WIND_SPEED", "10");
            type(d, "IDC_WIND_DIR", "90");
            click(d, "IDOK");
        }};
        trigger(ID_SCOPE_WIND);
    }
    {
        ModalAnswers answers{[](QDialog& d) {
            click(d, "IDC_BDC_300");
            click(d, "IDOK");
        }};
        trigger(ID_SCOPE_ZERO);
    }
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("settings"))->text(),
              QStringLiteral("Zero 300 m, elevation 0 clicks, windage 0 clicks, wind 10 MPH at "
                             "90 degrees"));
    EXPECT_EQ(card.settings(), training::settingsOf(activeView().state()));
    // Elevation, windage and range are left out of the arguments, so this also holds the tool's
    // defaults to the card's own starting span and to zero clicks.
    EXPECT_EQ(savedCsv(card), tableCard({"--zero", "300", "--wind-speed", "10", "--wind-dir", "90",
                                         "--format", "csv"}));
    // Its simulator closed, the card keeps the settings it had.
    mainFrame().mdiArea()->closeAllSubWindows();
    // deleteLater() only posts an event, and no event loop runs here to deliver it. Sending it now
    // makes sure the closed simulator is really gone before the card is asked for its view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.view(), nullptr);
    EXPECT_EQ(card.settings().zeroRange, 300);
    EXPECT_TRUE(card.isVisible());
    card.close();
}

TEST_F(RangeCardWindowTest, ARefusedFieldIsNamedAndChangesNothing) {
    struct Case {
        const char* field;
        const char* text;
        const char* word;
    };
    // 1e2 is refused although it could be read as 100, and 800 is within the limits for From but
    // beyond the To of 700 set below.
    const Case cases[] = {
        {"from", "99", "From (m): Please enter an integer between 100 and 1000."},
        {"to", "1001", "To (m): Please enter an integer between 100 and 1000."},
        {"step", "0", "Step (m): Please enter an integer between 1 and 900."},
        {"step", "901", "Step (m): Please enter an integer between 1 and 900."},
        {"from", "1e2", "From (m): Please enter an integer."},
        {"to", "", "To (m): Please enter an integer."},
        {"from", "800", "From (m): 800 is beyond To (m), 700."},
    };
    start();
    RangeCardWindow& card = openCard();
    setField(card, "to", QStringLiteral("700"));
    // A copy, so that it stays as it was whatever the card does later. From 100 to 700 by 100
    // makes the 7 rows.
    const std::vector<training::RangeCardRow> before = card.rows();
    ASSERT_EQ(before.size(), 7u);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        // Pasted, because typing would pass through values that are accepted: 1001 typed into To
        // goes by way of 100, a valid end, and the rows would change before the refusal.
        pasteField(card, each.field, QString::fromLatin1(each.text));
        EXPECT_EQ(word(card), QString::fromLatin1(each.word));
        EXPECT_EQ(card.rows(), before);
        EXPECT_EQ(card.findChild<QTableWidget*>(QStringLiteral("cardTable"))->rowCount(), 7);
        for (const char* name : {"saveCsv", "savePdf", "print"}) {
            EXPECT_FALSE(button(card, name)->isEnabled()) << name;
        }
        // Put right again, the card reads as before.
        setField(card, "from", QStringLiteral("100"));
        setField(card, "to", QStringLiteral("700"));
        setField(card, "step", QStringLiteral("100"));
        // The next case compares with the rows taken before the loop, so all three fields must be
        // back at 100, 700 and 100, whichever was spoiled.
        EXPECT_EQ(word(card), QStringLiteral("<hidden>"));
        EXPECT_TRUE(button(card, "saveCsv")->isEnabled());
    }
    card.close();
}

TEST_F(RangeCardWindowTest, ItsPdfAndItsPrintHoldTheRowsAsText) {
    start();
    CShotDialog1& view = activeView();
    view.state().m_nZeroRange = 400;
    view.state().m_nWindage = 8;
    view.state().m_dWindSpeed = 15;
    view.state().m_dWindDir = 270;
    emit view.stateChanged();
    // Opened only after the state is set, so the card has to pick up settings that are already
    // there, not follow a change.
    RangeCardWindow& card = openCard();
    setField(card, "from", QStringLiteral("250"));
    setField(card, "to", QStringLiteral("850"));
    setField(card, "step", QStringLiteral("50"));
    QList<QStringList> rows;
    for (const QByteArray& line :
         tableCard({"--zero", "400", "--windage", "8", "--wind-speed", "15", "--wind-dir", "270",
                    "--range", "250:850:50", "--format", "csv"})
             .trimmed()
             .split('\n')
             .mid(1)) {
        rows << QString::fromLatin1(line).split(QLatin1Char(','));
    }
    // From 250 to 850 by 50 is 600 / 50 + 1 = 13 rows, the heading having been dropped by mid(1).
    ASSERT_EQ(rows.size(), 13);
    // Looks for whole lines split into cells, in any order, so other lines on the page do no harm.
    const auto expectRows = [&](const QString& text) {
        const QList<QStringList> lines = quelvartest::cellsOfLines(text);
        EXPECT_TRUE(lines.contains(QStringList{QStringLiteral("Range Card")}));
        EXPECT_TRUE(lines.contains(
            QStringList{QStringLiteral("Zero 400 m, elevation 0 clicks, windage 8 clicks, wind 15 "
                                       "MPH at 270 degrees")}));
        EXPECT_TRUE(lines.contains(QStringList{"Range (m)", "dx (px)", "dy (px)",
                                               "Elevation (clicks)", "Windage (clicks)"}));
        for (const QStringList& row : rows) {
            EXPECT_TRUE(lines.contains(row)) << row.join(' ').toStdString();
        }
    };

    const QString pdf = scratchFile(QStringLiteral("card.pdf"));
    {
        ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, pdf); }};
        QTest::mouseClick(button(card, "savePdf"), Qt::LeftButton);
    }
    expectRows(quelvartest::pdfText(pdf));

    // Print, with no printer chosen yet: Print Setup comes first, and its
    // printer is the one printed on (here one that prints into a file).
    const QString printed = scratchFile(QStringLiteral("printed.pdf"));
    {
        QString asked;
        ModalAnswers answers{[&](QDialog& dialog) {
            asked = dialog.objectName();
            dialog.accept();
            // Set after accept(), so that nothing accept() does to the printer can replace the
            // file output.
            m_app->printer()->setOutputFormat(QPrinter::PdfFormat);
            m_app->printer()->setOutputFileName(printed);
        }};
        QTest::mouseClick(button(card, "print"), Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(asked, QStringLiteral("PrintSetup"));
    }
    expectRows(quelvartest::pdfText(printed));
    // Chosen once, it is printed on without asking again.
    QFile::remove(printed);
    {
        // No answer is prepared, as no dialog is expected.
        ModalAnswers none;
        QTest::mouseClick(button(card, "print"), Qt::LeftButton);
    }
    expectRows(quelvartest::pdfText(printed));
    card.close();
}

TEST_F(RangeCardWindowTest, AFailedSaveLeavesNothingAndSaysWhy) {
    start();
    RangeCardWindow& card = openCard();
    // A regular file stands where the path needs a folder, so nothing can be created below it.
    const QString regular = scratchFile(QStringLiteral("regular"));
    quelvartest::writeBytes(regular, "a file");
    for (const char* name : {"saveCsv", "savePdf"}) {
        SCOPED_TRACE(name);
        const QString path = regular + QStringLiteral("/card.out");
        QString said;
        {
            // The answers are used in order: first the file dialog, then the box that tells the
            // failure, whose text goes into said.
            ModalAnswers answers{[&](QDialog& dialog) { answerFileDialog(dialog, path); },
                                 quelvartest::captureMessage(said)};
            QTest::mouseClick(button(card, name), Qt::LeftButton);
            EXPECT_EQ(answers.remaining(), 0);
        }
        // Only the beginning is compared; the reason after the colon is left open.
        EXPECT_TRUE(said.startsWith(QStringLiteral("Cannot save ") + path + QStringLiteral(": ")))
            << said.toStdString();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(quelvartest::readFileBytes(regular), QByteArray("a file"));
    }
    card.close();
}

}  // namespace
