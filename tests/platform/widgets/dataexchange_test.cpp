// The integer data exchange: strict reading of a field, the refusal
// messages, and a dialog's OK that takes every field or none.
#include "platform/widgets/dataexchange.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "platform/widgets/modal.h"
#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::ModalAnswers;
using quelvartest::WidgetTest;

using platform::boundsMessage;
using platform::DataExchange;
using platform::readInteger;
using platform::Refusal;

// Tests the reading of integer text on its own, then the whole path of a dialog's OK through three
// line edits. okWith is the centre of the dialog tests: it queues one answer for the dialog and
// one for a possible message box, runs DoModal and hands back what it saw as an Outcome. The
// fixture gives the members known values first, so a refused OK shows as those values left
// unchanged. nameOf turns a refusal into text so that a failed comparison prints a name.
const char* nameOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::None: return "None";
    case Refusal::NotInteger: return "NotInteger";
    case Refusal::OutOfBounds: return "OutOfBounds";
    }
    // Reached only by a value outside the three enumerators. With no default label above, a
    // compiler can warn when a new enumerator has no case.
    return "?";
}

// Bounds are inclusive: 500 passes with a maximum of 500, -500 with a minimum of -500. The last
// case has no positive counterpart in an int, so the magnitude cannot be built in an int and
// negated afterwards.
TEST(ReadInteger, AcceptsAnOptionalSignAndDigitsWithBlanksAround) {
    struct Case {
        const char* text;
        int minimum, maximum;
        int value;
    };
    const Case cases[] = {
        {"0", 0, 500, 0},
        {"7", 0, 500, 7},
        {"-7", -500, 0, -7},
        {"+7", 0, 500, 7},
        {"-0", -500, 0, 0},
        {"007", 0, 500, 7},
        {"  12  ", 0, 500, 12},
        {"\t5\t", 0, 500, 5},
        {"500", 0, 500, 500},
        {"-500", -500, 0, -500},
        {"2147483647", INT_MIN, INT_MAX, INT_MAX},
        {"-2147483648", INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << each.text << "'");
        const platform::IntegerReading reading =
            readInteger(QString::fromUtf8(each.text), each.minimum, each.maximum);
        EXPECT_STREQ(nameOf(reading.refusal), "None");
        EXPECT_EQ(reading.value, each.value);
    }
}

// Malformed text is NotInteger, while well-formed digits beyond the bounds are OutOfBounds. "1e3"
// has a maximum of 5000 so that a reader taking it as 1000 would accept it and fail here.
TEST(ReadInteger, RefusesAnythingElse) {
    struct Case {
        const char* text;
        int minimum, maximum;
        Refusal refusal;
    };
    const Case cases[] = {
        {"abc", 0, 500, Refusal::NotInteger},
        {"12a", 0, 500, Refusal::NotInteger},
        {"a12", 0, 500, Refusal::NotInteger},
        {"", 0, 500, Refusal::NotInteger},
        {"   ", 0, 500, Refusal::NotInteger},
        {"1.5", 0, 500, Refusal::NotInteger},
        {"1,5", 0, 500, Refusal::NotInteger},
        {"1e3", 0, 5000, Refusal::NotInteger},
        {"0x10", 0, 500, Refusal::NotInteger},
        {"+", 0, 500, Refusal::NotInteger},
        {"-", -500, 0, Refusal::NotInteger},
        {"+-5", -500, 500, Refusal::NotInteger},
        {"- 5", -500, 0, Refusal::NotInteger},
        {"5 5", 0, 500, Refusal::NotInteger},
        {"\xEF\xBC\x91\xEF\xBC\x92", 0, 500, Refusal::NotInteger},  // full-width digits
        {"501", 0, 500, Refusal::OutOfBounds},
        {"-1", 0, 500, Refusal::OutOfBounds},
        {"1", -500, 0, Refusal::OutOfBounds},
        {"2147483648", INT_MIN, INT_MAX, Refusal::OutOfBounds},
        {"-2147483649", INT_MIN, INT_MAX, Refusal::OutOfBounds},
        // Far too large for an int, and never wrapped into the bounds:
        // 2^32 + 5 and 2^64 + 5 would wrap to 5.
        {"4294967301", 0, 500, Refusal::OutOfBounds},
        {"18446744073709551621", 0, 500, Refusal::OutOfBounds},  // 2^64 + 5
        {"99999999999999999999999999999999", 0, 500, Refusal::OutOfBounds},
        {"-99999999999999999999999999999999", -500, 0, Refusal::OutOfBounds},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << each.text << "'");
        // Only the refusal is compared; the value that comes with a refused reading is not part of
        // what is tested.
        EXPECT_STREQ(
            nameOf(readInteger(QString::fromUtf8(each.text), each.minimum, each.maximum).refusal),
            nameOf(each.refusal));
    }
}

// The lower bound is named first, and a negative bound keeps its sign.
TEST(RefusalMessages, AskForAnIntegerAndNameTheBounds) {
    EXPECT_EQ(platform::notIntegerMessage(), "Please enter an integer.");
    EXPECT_EQ(boundsMessage(0, 500), "Please enter an integer between 0 and 500.");
    EXPECT_EQ(boundsMessage(-500, 0), "Please enter an integer between -500 and 0.");
}

// A dialog with three fields, exchanged in the order first, second, third
// (which is not their order on screen).
class ThreeFields : public platform::ExchangeDialog {
public:
    // The edits are created as third, first, second, so a dialog that walked its children instead
    // of following DoDataExchange would refuse the wrong field. The dialog is their parent and
    // deletes them. The object names are what okWith reports as the focus.
    ThreeFields() {
        third = new QLineEdit(this);
        third->setObjectName("third");
        first = new QLineEdit(this);
        first->setObjectName("first");
        second = new QLineEdit(this);
        second->setObjectName("second");
    }

    int m_first = 0;
    int m_second = 0;
    int m_third = 0;
    QLineEdit* first;
    QLineEdit* second;
    QLineEdit* third;

protected:
    // The order of these calls decides which refusal is reported when several fields are bad. The
    // three ranges differ, so a bounds message also tells which field it came from.
    void DoDataExchange(DataExchange& exchange) override {
        exchange.integer(*first, m_first, 0, 10);
        exchange.integer(*second, m_second, -5, 5);
        exchange.integer(*third, m_third, 0, 100);
    }
};

class DataExchangeTest : public WidgetTest {
protected:
    // Each value lies within its field's bounds and differs from what the OK tests type for that
    // field, so a member taken by mistake is noticed.
    DataExchangeTest() {
        dialog.m_first = 3;
        dialog.m_second = -4;
        dialog.m_third = 99;
    }

    // Types the three texts, presses OK and reports what the refusal said
    // ("" if none) while the dialog stays open.
    struct Outcome {
        int result = 0;
        QString message;
        QString focus;
        bool selected = false;
        int messages = 0;
    };
    Outcome okWith(const char* first, const char* second, const char* third) {
        Outcome outcome;
        // Declared after outcome because the answers write to it by reference; being destroyed
        // first, they cannot outlive it.
        ModalAnswers modal;
        modal.add([&](QDialog& running) {
            dialog.first->setText(first);
            dialog.second->setText(second);
            dialog.third->setText(third);
            // A refusal opens its message box inside this call, so the second answer has already
            // run when accept returns.
            running.accept();
            // Still visible means OK was refused. The focus and the selection have to be read now,
            // before reject closes the dialog.
            if (running.isVisible()) {
                QWidget* focus = running.focusWidget();
                outcome.focus = focus != nullptr ? focus->objectName() : "<none>";
                auto* edit = qobject_cast<QLineEdit*>(focus);
                // An empty edit counts as selected, since both texts are empty; the case with an
                // empty second field relies on this.
                outcome.selected = edit != nullptr && edit->selectedText() == edit->text();
                // Ends DoModal, which would otherwise keep waiting after a refusal.
                running.reject();
            }
        });
        // Meant for the refusal's message box. When every field passes, no box opens and the
        // message stays empty.
        modal.add([&](QDialog& box) {
            outcome.message = qobject_cast<QMessageBox*>(&box) != nullptr
                                  ? static_cast<QMessageBox&>(box).text()
                                  : QStringLiteral("<no message box>");
            box.accept();
        });
        outcome.result = dialog.DoModal();
        outcome.messages = modal.seen().count("QMessageBox");
        return outcome;
    }

    ThreeFields dialog;
};

// Only text in the edits is checked, so the dialog need not run: UpdateData(false) copies members
// to fields.
TEST_F(DataExchangeTest, LoadingWritesTheMembersAsDecimalTextUnchecked) {
    dialog.m_third = 1001;  // beyond its bounds: shown anyway
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.first->text(), "3");
    EXPECT_EQ(dialog.second->text(), "-4");
    EXPECT_EQ(dialog.third->text(), "1001");
}

// The texts sit on the edges: 10 is the first field's maximum, -5 the second's minimum and +0 the
// third's minimum.
TEST_F(DataExchangeTest, OkTakesEveryFieldWhenAllPass) {
    const Outcome outcome = okWith(" 10", "-5", "+0");
    EXPECT_EQ(outcome.result, platform::kIdOk);
    EXPECT_EQ(outcome.messages, 0);
    EXPECT_EQ(dialog.m_first, 10);
    EXPECT_EQ(dialog.m_second, -5);
    EXPECT_EQ(dialog.m_third, 0);
}

// Later fields are often bad as well, to show that only the first refusal counts. With "5", "6",
// "x" the first passes, 6 exceeds 5, and the third field's "x" is not reported.
TEST_F(DataExchangeTest, TheFirstRefusedFieldInExchangeOrderStopsOkAndNoMemberChanges) {
    struct Case {
        const char* first;
        const char* second;
        const char* third;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"x", "x", "x", "Please enter an integer.", "first"},
        {"11", "x", "x", "Please enter an integer between 0 and 10.", "first"},
        {"5", "6", "x", "Please enter an integer between -5 and 5.", "second"},
        {"5", "", "200", "Please enter an integer.", "second"},
        {"5", "1", "200", "Please enter an integer between 0 and 100.", "third"},
        {"5", "1", "1e2", "Please enter an integer.", "third"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << each.first << " | " << each.second << " | " << each.third);
        const Outcome outcome = okWith(each.first, each.second, each.third);
        // The cancel comes from okWith rejecting the dialog after the refusal; an OK let through
        // would give kIdOk.
        EXPECT_EQ(outcome.result, platform::kIdCancel);
        EXPECT_EQ(outcome.messages, 1);
        EXPECT_EQ(outcome.message, each.message);
        EXPECT_EQ(outcome.focus, each.focus);
        EXPECT_TRUE(outcome.selected);
        // The fields that passed before the refused one were not taken either.
        EXPECT_EQ(dialog.m_first, 3);
        EXPECT_EQ(dialog.m_second, -4);
        EXPECT_EQ(dialog.m_third, 99);
    }
}

// 9 is within the first field's bounds, so an exchange on reject would have taken it and changed
// the 3.
TEST_F(DataExchangeTest, RejectingExchangesNothing) {
    ModalAnswers modal{[&](QDialog& running) {
        dialog.first->setText("9");
        running.reject();
    }};
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    EXPECT_EQ(dialog.m_first, 3);
}

}  // namespace
