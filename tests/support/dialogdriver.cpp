/*
 * Drives a dialog with simulated mouse and key events, and checks a built dialog against a table
 * and its texts against the room they get. Controls are looked up by object name through find,
 * which records a failure and returns null, so the helpers then skip their action or return a
 * marker text. Failures are recorded without leaving the function, so one run can report several
 * mismatches. The template check maps each widget to a kind and text before comparing it.
 */
#include "tests/support/dialogdriver.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "platform/widgets/dialogunits.h"

namespace quelvartest {
namespace {
template <typename Control>
Control* find(QDialog& dialog, const QString& name) {
    // The search covers nested children too and matches on type as well as name, so a label
    // bearing the name of a wanted edit counts as missing. Callers must check for null.
    auto* control = dialog.findChild<Control*>(name);
    if (control == nullptr) {
        ADD_FAILURE() << "no control named " << name.toStdString();
    }
    return control;
}

std::string describe(const QWidget& control) {
    return control.objectName().toStdString() + " '" +
           control.property("text").toString().toStdString() + "'";
}

// Asks the button's own style for the rectangle it leaves for contents, so the fit checks follow
// the style in use. initFrom copies only what any widget has, which is why the text is set
// separately.
QRect buttonContents(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(element, &option, &button);
}
}  // namespace

void click(QDialog& dialog, const QString& name, int times) {
    if (auto* button = find<QAbstractButton>(dialog, name)) {
        for (int press = 0; press < times; ++press) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

void type(QDialog& dialog, const QString& name, const QString& text) {
    if (auto* edit = find<QLineEdit>(dialog, name)) {
        edit->setFocus();
        // With everything selected, the single Delete below empties the edit wherever the cursor
        // stood.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The text arrives as key presses, so the edit's length limit or validator can refuse
        // characters, which setText would not show in the same way.
        QTest::keyClicks(edit, text);
    }
}

QString fieldText(QDialog& dialog, const QString& name) {
    auto* edit = find<QLineEdit>(dialog, name);
    return edit != nullptr ? edit->text() : QStringLiteral("<missing>");
}

QString focused(QDialog& dialog) {
    QWidget* focus = dialog.focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

bool focusedTextSelected(QDialog& dialog) {
    auto* edit = qobject_cast<QLineEdit*>(dialog.focusWidget());
    // An empty edit that holds the focus gives true, since both texts are empty; a focused control
    // of another type gives false.
    return edit != nullptr && edit->selectedText() == edit->text();
}

void pressEscape(QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

ModalAnswers::Answer captureMessage(QString& text) {
    // The answer keeps a reference to text, so that string must outlive the modal run.
    return [&text](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        text = box != nullptr ? box->text() : QStringLiteral("<no message box>");
        if (box != nullptr && box->button(QMessageBox::Ok) != nullptr) {
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else {
            // The run has to end even when it is not the expected box, or the test would wait in
            // it for good.
            dialog.reject();
        }
    };
}

QStringList tabOrder(QDialog& dialog) {
    QStringList order;
    QWidget* first = dialog.focusWidget();
    if (first == nullptr) {
        ADD_FAILURE() << "nothing holds the focus";
        return order;
    }
    QWidget* current = first;
    // Each Tab goes to the control that holds the focus at that moment. With the focus on A and a
    // round of A, B, C, the list becomes A, B, C and the return to A ends it. The limit of 50
    // stops a round that never comes back to its start.
    do {
        order << current->objectName();
        QTest::keyClick(current, Qt::Key_Tab);
        current = dialog.focusWidget();
    } while (current != nullptr && current != first && order.size() < 50);
    return order;
}

void expectTextsFit(QDialog& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // The height of 10000 leaves room for any number of wrapped lines, so only the label's
        // width limits the layout. A text wrapping to 48 pixels in a label 40 high then fails on
        // height, and a single word too long to wrap fails on width.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.width(), label->width()) << describe(*label);
        EXPECT_LE(needed.height(), label->height()) << describe(*label);
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QRect room = buttonContents(*button, QStyle::SE_PushButtonContents);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
            << describe(*button);
        EXPECT_LE(button->fontMetrics().height(), room.height()) << describe(*button);
    }
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        const QRect room = buttonContents(*radio, QStyle::SE_RadioButtonContents);
        EXPECT_LE(radio->fontMetrics().horizontalAdvance(radio->text()), room.width())
            << describe(*radio);
        EXPECT_LE(radio->fontMetrics().height(), radio->height()) << describe(*radio);
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // initFrom does not fill in the frame, so its width is set here for the style to take off
        // the room; a frameless edit gives up none.
        option.lineWidth = edit->hasFrame() ? 1 : 0;
        const QRect room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room.width())
            << describe(*edit);
        EXPECT_LE(edit->fontMetrics().height(), room.height()) << describe(*edit);
    }
}

void PrintTo(ControlKind kind, std::ostream* out) {
    switch (kind) {
    case ControlKind::DefaultButton: *out << "default push button"; return;
    case ControlKind::Button: *out << "push button"; return;
    case ControlKind::Edit: *out << "edit"; return;
    case ControlKind::ReadOnlyEdit: *out << "read-only edit"; return;
    case ControlKind::RadioButton: *out << "radio button"; return;
    case ControlKind::Label: *out << "label"; return;
    }
    *out << "ControlKind(" << static_cast<int>(kind) << ")";
}

namespace {

// The control's kind and text as the template would list them, or nothing
// for a widget that is no template control.
struct Built {
    // Empty for an unlisted widget type, which compares unequal to every ControlKind and so fails
    // the kind check.
    std::optional<ControlKind> kind;
    QString text;
};
Built builtOf(const QWidget& control) {
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        return {button->isDefault() ? ControlKind::DefaultButton : ControlKind::Button,
                button->text()};
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        return {ControlKind::RadioButton, radio->text()};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return {edit->isReadOnly() ? ControlKind::ReadOnlyEdit : ControlKind::Edit, edit->text()};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return {ControlKind::Label, label->text()};
    }
    return {};
}
}  // namespace

void expectControlsOfTemplate(QDialog& dialog, const DialogTemplate& expected) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(expected.caption));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // All three hints must agree with titleBar: when it is false, a single one left on is a
    // failure.
    for (const Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint}) {
        EXPECT_EQ(flags.testFlag(hint), expected.titleBar) << "window flag " << hint;
    }
    EXPECT_EQ(dialog.size(), QSize(platform::dialogUnitsToPixelsX(expected.width),
                                   platform::dialogUnitsToPixelsY(expected.height)));

    QStringList listed;
    for (const TemplateControl& control : expected.controls) {
        // Listed before the lookup, so the final comparison also shows a missing control as a gap
        // in the order.
        listed << QString::fromLatin1(control.name);
        SCOPED_TRACE(control.name);
        // Only direct children count, because geometry() is relative to the parent and would not
        // be in dialog coordinates for a nested widget.
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(control.name),
                                                  Qt::FindDirectChildrenOnly);
        if (widget == nullptr) {
            ADD_FAILURE() << "no control named " << control.name;
            continue;
        }
        const Built built = builtOf(*widget);
        EXPECT_EQ(built.kind, control.kind) << "a " << widget->metaObject()->className();
        EXPECT_EQ(built.text, QString::fromLatin1(control.text));
        EXPECT_EQ(widget->geometry(),
                  platform::dialogRect(control.x, control.y, control.width, control.height));
    }
    // The dialog's own children, in the order they were made: the template's
    // controls in template order, and nothing else.
    QStringList made;
    // An extra widget without a name still counts: it adds an empty string to made and breaks the
    // match. Calling raise() or lower() on a child also moves it in this list.
    for (const QWidget* child :
         dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        made << child->objectName();
    }
    EXPECT_EQ(made, listed);
}

std::vector<WayToClose> waysToCloseWithoutOk(bool hasCancel) {
    std::vector<WayToClose> ways;
    // Without a Cancel button that way is left out, since clicking a missing control would itself
    // fail the test.
    if (hasCancel) {
        ways.push_back({"Cancel", [](QDialog& running) { click(running, "IDCANCEL"); }});
    }
    ways.push_back({"Escape", pressEscape});
    // close() sends the dialog a close event, the same path a click on the close box takes.
    ways.push_back({"close box", [](QDialog& running) { running.close(); }});
    return ways;
}

}  // namespace quelvartest
