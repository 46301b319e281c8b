// "Set BDC" driven headless through its modal run.
#include "dialogs/setbdcdialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/widgets/modal.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::click;
using quelvartest::ControlKind;
using quelvartest::ModalAnswers;
using quelvartest::runModally;
using quelvartest::WidgetTest;

// Works the range dialog by mouse and keyboard and checks which button shows a mark, what range in
// metres is stored and how the run ends. A test hands runModally an answer that acts on the open
// dialog; what the answer sees is copied into locals and asserted once the run is over. The stored
// range is an optional, so a dialog left without a choice can be told from one where a button was
// chosen. kRadios must stay in ascending order, because one test works out the metres from a
// name's position in it.
const QStringList kRadios = {"IDC_BDC_100", "IDC_BDC_200", "IDC_BDC_300", "IDC_BDC_400",
                             "IDC_BDC_500", "IDC_BDC_600", "IDC_BDC_700", "IDC_BDC_800",
                             "IDC_BDC_900", "IDC_BDC_1000"};

// The names of the radio buttons that show a mark.
QStringList marked(QDialog& dialog) {
    // The result follows the order of kRadios, not the order of clicking. The lists it is compared
    // with hold one name at most, so a second marked button makes the comparison fail.
    QStringList names;
    for (const QString& name : kRadios) {
        auto* radio = dialog.findChild<QRadioButton*>(name);
        // A missing button counts as a failure, but the loop goes on: the null pointer is not read
        // and the caller still gets the marks of the other buttons.
        if (radio == nullptr) {
            ADD_FAILURE() << "no radio button " << name.toStdString();
        } else if (radio->isChecked()) {
            names << name;
        }
    }
    return names;
}

using SetBdcDialogTest = WidgetTest;

TEST_F(SetBdcDialogTest, IsBuiltOnItsTemplateWithNoButtonMarked) {
    using quelvartest::ControlKind;
    const quelvartest::DialogTemplate setBdc{
        "Set BDC",
        true,
        167,
        161,
        {
            {"IDOK", ControlKind::DefaultButton, "OK", 119, 122, 41, 14},
            {"IDCANCEL", ControlKind::Button, "Cancel", 120, 142, 40, 14},
            // The first button's text ends in a blank.
            {"IDC_BDC_100", ControlKind::RadioButton, "100 Meters ", 7, 22, 90, 9},
            {"IDC_BDC_200", ControlKind::RadioButton, "200 Meters", 7, 36, 88, 8},
            {"label_1008", ControlKind::Label, "Select BDC Range", 7, 7, 66, 12},
            {"IDC_BDC_300", ControlKind::RadioButton, "300 Meters", 7, 50, 53, 9},
            {"IDC_BDC_400", ControlKind::RadioButton, "400 Meters", 7, 63, 47, 11},
            {"IDC_BDC_500", ControlKind::RadioButton, "500 Meters", 7, 76, 52, 11},
            {"IDC_BDC_600", ControlKind::RadioButton, "600 Meters", 7, 90, 51, 11},
            {"IDC_BDC_700", ControlKind::RadioButton, "700 Meters", 7, 102, 51, 12},
            {"IDC_BDC_800", ControlKind::RadioButton, "800 Meters", 7, 115, 53, 12},
            {"IDC_BDC_900", ControlKind::RadioButton, "900 Meters", 7, 128, 56, 12},
            {"IDC_BDC_1000", ControlKind::RadioButton, "1000 Meters", 7, 142, 61, 9},
        },
        // The ten radio buttons are one tab stop, on the first while none
        // is marked.
        {"IDOK", "IDCANCEL", "IDC_BDC_100"},
    };
    CSetBdcDialog dialog;
    quelvartest::expectBuiltOnTemplate(dialog, setBdc);

    QStringList marks;
    QString afterRadio;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             // Read before the click below, which marks a button itself;
                             // afterwards the list could no longer show that the dialog opens
                             // unmarked.
                             marks = marked(running);
                             // From the group, Tab goes on to OK, even from a button that
                             // was clicked.
                             click(running, "IDC_BDC_300");
                             QTest::keyClick(running.focusWidget(), Qt::Key_Tab);
                             afterRadio = quelvartest::focused(running);
                             // OK holds the focus by now but is not pressed. Rejecting ends the
                             // run, hence kIdCancel as the expected result.
                             running.reject();
                         }}),
              platform::kIdCancel);
    EXPECT_TRUE(marks.isEmpty()) << marks.join(", ").toStdString();
    EXPECT_EQ(afterRadio, "IDOK");
}

// A key as a keyboard-only user presses it on whatever holds the focus.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Each case sends its keys one at a time, notes the focus and the mark, and presses Enter last.
// Enter must end the run with OK wherever the keys left the focus, in the group or outside it.
TEST_F(SetBdcDialogTest, TheKeyboardReachesTheGroupAndChoosesInIt) {
    const Key tab{Qt::Key_Tab};
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set, so both
    // are given.
    const Key backTab{Qt::Key_Backtab, Qt::ShiftModifier};
    const Key down{Qt::Key_Down};
    const Key up{Qt::Key_Up};
    const Key right{Qt::Key_Right};
    const Key left{Qt::Key_Left};
    const Key space{Qt::Key_Space};
    struct Case {
        const char* what;
        std::vector<Key> keys;  // from the dialog's opening, OK holding the focus
        const char* focus;      // afterwards
        QStringList marked;
        // Empty where the keys mark nothing: Enter still ends the run with kIdOk, but no range is
        // stored.
        std::optional<int> metres;  // after Enter, which presses OK
    };
    // The first Tab goes from OK to Cancel, the second into the group. In the last case Up goes
    // from 100 round to 1000, then to 900 and 800; Tab leaves for OK, and Shift+Tab comes back to
    // 800, the marked button, instead of the first one.
    const std::vector<Case> cases = {
        {"Tab into the group marks nothing", {tab, tab}, "IDC_BDC_100", {}, std::nullopt},
        {"Shift+Tab from OK reaches the group", {backTab}, "IDC_BDC_100", {}, std::nullopt},
        {"Down moves on and marks", {tab, tab, down}, "IDC_BDC_200", {"IDC_BDC_200"}, 200},
        {"Right does as Down", {tab, tab, right, right}, "IDC_BDC_300", {"IDC_BDC_300"}, 300},
        {"Up from the first goes round to the last",
         {tab, tab, up},
         "IDC_BDC_1000",
         {"IDC_BDC_1000"},
         1000},
        {"Down from the last goes round to the first",
         {tab, tab, up, down},
         "IDC_BDC_100",
         {"IDC_BDC_100"},
         100},
        {"the label between is no stop",
         {tab, tab, down, down},
         "IDC_BDC_300",
         {"IDC_BDC_300"},
         300},
        {"Left goes back", {tab, tab, down, down, down, left}, "IDC_BDC_300", {"IDC_BDC_300"}, 300},
        {"Space marks the focused button", {tab, tab, space}, "IDC_BDC_100", {"IDC_BDC_100"}, 100},
        {"Tab leaves the group for OK", {tab, tab, down, tab}, "IDOK", {"IDC_BDC_200"}, 200},
        {"the tab stop follows the mark",
         {tab, tab, up, up, up, tab, backTab},
         "IDC_BDC_800",
         {"IDC_BDC_800"},
         800},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new dialog for each case, so that no mark, focus or stored range carries over from the
        // case before.
        CSetBdcDialog dialog;
        QString focus;
        QStringList marks;
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 // The key lists count from OK, so they mean nothing from another
                                 // start. A failure here leaves the lambda only; the assertions
                                 // after the run are still reached.
                                 ASSERT_EQ(quelvartest::focused(running), "IDOK");
                                 for (const Key& key : each.keys) {
                                     // The focus is asked for again at each key, because Tab and
                                     // the arrows move it and the next key belongs to the new
                                     // holder.
                                     QTest::keyClick(running.focusWidget(), key.key, key.modifiers);
                                 }
                                 // Focus and marks have to be taken before Enter, which ends the
                                 // run.
                                 focus = quelvartest::focused(running);
                                 marks = marked(running);
                                 QTest::keyClick(running.focusWidget(), Qt::Key_Return);
                             }}),
                  platform::kIdOk);
        EXPECT_EQ(focus, QString::fromLatin1(each.focus));
        EXPECT_EQ(marks, each.marked);
        EXPECT_EQ(dialog.m_nBdcRange, each.metres);
    }
}

TEST_F(SetBdcDialogTest, TheButtonClickedLastDecides) {
    struct Case {
        QStringList clicks;
        int metres;
    };
    // These cases go up, down and back again, so that neither the largest nor the first choice can
    // pass for the last one. Clicking 500 twice must leave it marked: a second click does not take
    // the choice back.
    std::vector<Case> cases = {
        {{"IDC_BDC_300", "IDC_BDC_700"}, 700},
        {{"IDC_BDC_100", "IDC_BDC_1000"}, 1000},
        {{"IDC_BDC_500", "IDC_BDC_500"}, 500},
        {{"IDC_BDC_1000", "IDC_BDC_200", "IDC_BDC_900"}, 900},
    };
    // Adds one case with a single click for each button. Index 0 gives 100 metres and index 9
    // gives 1000.
    for (int index = 0; index < kRadios.size(); ++index) {
        cases.push_back({{kRadios[index]}, 100 * (index + 1)});
    }
    for (const Case& each : cases) {
        SCOPED_TRACE(each.clicks.join(", ").toStdString());
        CSetBdcDialog dialog;
        QStringList marks;
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 for (const QString& name : each.clicks) {
                                     click(running, name);
                                 }
                                 marks = marked(running);
                                 click(running, "IDOK");
                             }}),
                  platform::kIdOk);
        // A list of exactly one name, so the buttons clicked earlier must have lost their marks.
        EXPECT_EQ(marks, QStringList{each.clicks.last()});
        EXPECT_EQ(dialog.m_nBdcRange, each.metres);
    }
}

// Calls the handlers through member pointers on a dialog that is never run. The stored value then
// comes from the handler alone, with no click or button state involved.
TEST_F(SetBdcDialogTest, EachHandlerStoresItsMetresAndNothingElse) {
    struct Case {
        void (CSetBdcDialog::*handler)();
        int metres;
    };
    const Case cases[] = {
        {&CSetBdcDialog::OnBdc100, 100}, {&CSetBdcDialog::OnBdc200, 200},
        {&CSetBdcDialog::OnBdc300, 300}, {&CSetBdcDialog::OnBdc400, 400},
        {&CSetBdcDialog::OnBdc500, 500}, {&CSetBdcDialog::OnBdc600, 600},
        {&CSetBdcDialog::OnBdc700, 700}, {&CSetBdcDialog::OnBdc800, 800},
        {&CSetBdcDialog::OnBdc900, 900}, {&CSetBdcDialog::OnBdc1000, 1000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.metres);
        // Starts without a range each time, so a handler that stored nothing could not pass on the
        // value of the one before.
        CSetBdcDialog dialog;
        (dialog.*each.handler)();
        EXPECT_EQ(dialog.m_nBdcRange, each.metres);
        // The handler only stores: no button is marked by it.
        EXPECT_TRUE(marked(dialog).isEmpty()) << marked(dialog).join(", ").toStdString();
    }
}

TEST_F(SetBdcDialogTest, NothingButARadioButtonMakesAChoice) {
    // A click on the label, Tab and every way of closing leave no value.
    struct Case {
        const char* how;
        ModalAnswers::Answer close;
        int result;
    };
    // OK comes first because it alone is expected to give kIdOk; the ways of closing added below
    // all give kIdCancel.
    std::vector<Case> cases = {
        {"OK", [](QDialog& running) { click(running, "IDOK"); }, platform::kIdOk}};
    // The argument is true for a dialog that has a Cancel button, so that pressing it is among the
    // ways.
    for (const quelvartest::WayToClose& way : quelvartest::waysToCloseWithoutOk(true)) {
        cases.push_back({way.how, way.close, platform::kIdCancel});
    }
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        CSetBdcDialog dialog;
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 // The lookup is checked so that a renamed label shows up as a
                                 // failure; the click would otherwise need a null widget.
                                 if (auto* label = running.findChild<QLabel*>("label_1008")) {
                                     QTest::mouseClick(label, Qt::LeftButton);
                                 } else {
                                     ADD_FAILURE() << "no label_1008";
                                 }
                                 QTest::keyClick(running.focusWidget(), Qt::Key_Tab);
                                 each.close(running);
                             }}),
                  each.result);
        // Holds for OK as well: accepting does not put in a default range.
        EXPECT_FALSE(dialog.m_nBdcRange.has_value());
    }
}

// The result kIdOk does not promise a range. Code that uses m_nBdcRange after OK has to allow for
// an empty one.
TEST_F(SetBdcDialogTest, OkBeforeAnyChoiceLeavesNoValue) {
    CSetBdcDialog dialog;
    EXPECT_EQ(runModally(dialog, {ModalAnswers::accept()}), platform::kIdOk);
    EXPECT_FALSE(dialog.m_nBdcRange.has_value());
}

// A button is clicked before closing, so a choice already made must not turn the result into OK.
// Only the result is asserted here, not what m_nBdcRange holds after a cancelled run.
TEST_F(SetBdcDialogTest, CancelEscapeAndTheCloseBoxEndWithoutOk) {
    for (const quelvartest::WayToClose& each : quelvartest::waysToCloseWithoutOk(true)) {
        SCOPED_TRACE(each.how);
        CSetBdcDialog dialog;
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 click(running, "IDC_BDC_300");
                                 each.close(running);
                             }}),
                  platform::kIdCancel);
    }
}

}  // namespace
