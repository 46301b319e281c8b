// "Set BDC" driven headless through its modal run.
#include "dialogs/setbdcdialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "tests/dialogs/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {
using dialogtest::Click;
using dialogtest::RunModally;

const QStringList kRadios = {"IDC_BDC_100", "IDC_BDC_200", "IDC_BDC_300", "IDC_BDC_400",
                             "IDC_BDC_500", "IDC_BDC_600", "IDC_BDC_700", "IDC_BDC_800",
                             "IDC_BDC_900", "IDC_BDC_1000"};

// The names of the radio buttons that show a mark.
QStringList marked(QDialog& dialog) {
    QStringList names;
    for (const QString& name : kRadios) {
        auto* radio = dialog.findChild<QRadioButton*>(name);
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
    CSetBdcDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Set BDC");
    EXPECT_EQ(dialog.size(), QSize(platform::DialogUnitsToPixelsX(167),
                                   platform::DialogUnitsToPixelsY(161)));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("IDOK")->isDefault());
    EXPECT_EQ(dialog.findChild<QRadioButton*>("IDC_BDC_100")->text(), "100 Meters ");
    QStringList order, marks;
    QString afterRadio;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  marks = marked(running);
                  dialogtest::ExpectTextsFit(running);
                  // Tab passes the radio buttons by, even from one that was clicked.
                  order = dialogtest::TabOrder(running);
                  Click(running, "IDC_BDC_300");
                  QTest::keyClick(running.focusWidget(), Qt::Key_Tab);
                  afterRadio = dialogtest::Focused(running);
                  running.reject();
              }}),
              platform::kIdCancel);
    EXPECT_TRUE(marks.isEmpty()) << marks.join(", ").toStdString();
    EXPECT_EQ(order, (QStringList{"IDOK", "IDCANCEL"}));
    EXPECT_EQ(afterRadio, "IDOK");
}

TEST_F(SetBdcDialogTest, TheButtonClickedLastDecides) {
    struct Case {
        QStringList clicks;
        int metres;
    };
    std::vector<Case> cases = {
        {{"IDC_BDC_300", "IDC_BDC_700"}, 700},
        {{"IDC_BDC_100", "IDC_BDC_1000"}, 1000},
        {{"IDC_BDC_500", "IDC_BDC_500"}, 500},
        {{"IDC_BDC_1000", "IDC_BDC_200", "IDC_BDC_900"}, 900},
    };
    for (int index = 0; index < kRadios.size(); ++index) {
        cases.push_back({{kRadios[index]}, 100 * (index + 1)});
    }
    for (const Case& each : cases) {
        SCOPED_TRACE(each.clicks.join(", ").toStdString());
        CSetBdcDialog dialog;
        QStringList marks;
        EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                      for (const QString& name : each.clicks) {
                          Click(running, name);
                      }
                      marks = marked(running);
                      Click(running, "IDOK");
                  }}),
                  platform::kIdOk);
        EXPECT_EQ(marks, QStringList{each.clicks.last()});
        EXPECT_EQ(dialog.m_nBdcRange, each.metres);
        EXPECT_EQ(dialog.ZeroRangeOr(100), each.metres);
    }
}

TEST_F(SetBdcDialogTest, OkBeforeAnyChoiceKeepsTheCurrentZeroRange) {
    CSetBdcDialog dialog;
    EXPECT_EQ(RunModally(dialog, {ModalAnswers::Accept()}), platform::kIdOk);
    EXPECT_FALSE(dialog.m_nBdcRange.has_value());
    EXPECT_EQ(dialog.ZeroRangeOr(700), 700);
}

TEST_F(SetBdcDialogTest, CancelEscapeAndTheCloseBoxEndWithoutOk) {
    for (const dialogtest::WayToClose& each : dialogtest::WaysToCloseWithoutOk(true)) {
        SCOPED_TRACE(each.how);
        CSetBdcDialog dialog;
        EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                      Click(running, "IDC_BDC_300");
                      each.close(running);
                  }}),
                  platform::kIdCancel);
    }
}

}  // namespace
