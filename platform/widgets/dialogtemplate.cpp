#include "platform/widgets/dialogtemplate.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <qdrawutil.h>

#include "platform/widgets/dialogunits.h"

namespace platform {
namespace {
// DejaVu Sans at 11 pixels has the 13-pixel line of the templates' font, but
// it is wider; drawn at 82 % of its width every template text fits the
// control the template gives it ("400 Meters" in 47 units is the tightest).
constexpr int kFontPixelSize = 11;
constexpr int kFontStretch = 82;

// The templates' radio buttons leave room for a 13-pixel mark and a narrow
// gap before the text, as the window platform draws them; the desktop style's
// wider mark would push "400 Meters" out of its 47 units.
class RadioButtonStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 13;
        case PM_RadioButtonLabelSpacing: return 3;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// One for the whole run, owned by the application.
QStyle* radioButtonStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new RadioButtonStyle;
        style->setParent(QApplication::instance());
    }
    return style;
}

// The modal frame of a dialog without a caption. With no title the dialog
// asks the window manager for no border at all, and would show as a flat
// rectangle on the window behind it; so it draws the frame its template asks
// for inside its own window: a raised edge all round, as the window platform
// draws a dialog's frame. The controls all sit clear of it.
class ModalFrame : public QObject {
public:
    explicit ModalFrame(QDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dialog paints nothing of its own, so the edge drawn here, under
        // the controls, stays.
        if (event->type() == QEvent::Paint) {
            auto* dialog = static_cast<QWidget*>(watched);
            QPainter painter(dialog);
            qDrawWinPanel(&painter, dialog->rect(), dialog->palette(), false);
        }
        return false;
    }
};

// The radio buttons of one dialog, kept as the window platform keeps a group
// of them. The group is one tab stop: Tab reaches its marked button, or its
// first while none is marked, and passes the others by. The arrow keys move
// round the group in template order and mark the button they reach; Tab alone
// marks nothing, so the dialog still opens with none marked.
class RadioGroup : public QObject {
public:
    explicit RadioGroup(QDialog& dialog) : QObject(&dialog) {}

    static RadioGroup& of(QDialog& dialog) {
        for (QObject* child : dialog.children()) {
            if (auto* group = dynamic_cast<RadioGroup*>(child)) {
                return *group;
            }
        }
        return *new RadioGroup(dialog);
    }

    void add(QRadioButton* radio) {
        m_buttons.append(radio);
        radio->installEventFilter(this);
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool marked) {
            if (marked) {
                setTabStop(radio);
            }
        });
        radio->setFocusPolicy(m_buttons.size() == 1 ? Qt::StrongFocus : Qt::ClickFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype from = m_buttons.indexOf(static_cast<QRadioButton*>(watched));
        const int step = stepOf(key->key());
        if (from < 0 || step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        for (qsizetype count = 1; count < m_buttons.size(); ++count) {
            const qsizetype size = m_buttons.size();
            QRadioButton* next = m_buttons[((from + step * count) % size + size) % size];
            if (next->isEnabled() && next->isVisibleTo(next->window())) {
                next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                next->click();
                break;
            }
        }
        return true;
    }

private:
    static int stepOf(int key) {
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Right: return 1;
        case Qt::Key_Up:
        case Qt::Key_Left: return -1;
        default: return 0;
        }
    }

    // Only the tab stop takes the focus from Tab; a click still focuses any.
    void setTabStop(QRadioButton* stop) {
        for (QRadioButton* radio : m_buttons) {
            radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    QList<QRadioButton*> m_buttons;
};

template <typename Control>
Control* place(QDialog& dialog, const QString& name, int x, int y, int width, int height) {
    auto* control = new Control(&dialog);
    control->setObjectName(name);
    control->setGeometry(dialogRect(x, y, width, height));
    return control;
}
}  // namespace

QFont dialogFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixelSize);
    font.setStretch(kFontStretch);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyTemplate(QDialog& dialog, const QString& caption, int width, int height,
                   DialogFrame frame) {
    if (frame == DialogFrame::Bare) {
        // A customised frame with none of the title hints: no caption, no
        // system menu, no close box; the dialog draws its frame itself.
        dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
        new ModalFrame(dialog);
    } else {
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
    }
    dialog.setWindowTitle(caption);
    dialog.setFont(dialogFont());
    dialog.setFixedSize(dialogUnitsToPixelsX(width), dialogUnitsToPixelsY(height));
    dialog.setSizeGripEnabled(false);
}

QPushButton* addPushButton(QDialog& dialog, const QString& name, const QString& text, int x, int y,
                           int width, int height, ButtonKind kind) {
    auto* button = place<QPushButton>(dialog, name, x, y, width, height);
    button->setText(text);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setDefault(kind == ButtonKind::Default);
    return button;
}

QLineEdit* addEdit(QDialog& dialog, const QString& name, int x, int y, int width, int height,
                   EditKind kind) {
    auto* edit = place<QLineEdit>(dialog, name, x, y, width, height);
    edit->setFrame(true);
    edit->setFocusPolicy(Qt::StrongFocus);
    // Read-only text can still be selected and copied, as the shooter may
    // want the range.
    edit->setReadOnly(kind == EditKind::ReadOnly);
    return edit;
}

QLabel* addLabel(QDialog& dialog, const QString& name, const QString& text, int x, int y, int width,
                 int height) {
    auto* label = place<QLabel>(dialog, name, x, y, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QRadioButton* addRadioButton(QDialog& dialog, const QString& name, const QString& text, int x,
                             int y, int width, int height) {
    auto* radio = place<QRadioButton>(dialog, name, x, y, width, height);
    radio->setText(text);
    radio->setStyle(radioButtonStyle());
    radio->setAutoExclusive(true);
    RadioGroup::of(dialog).add(radio);
    return radio;
}

void applyTemplateTabOrder(QDialog& dialog) {
    QWidget* first = nullptr;
    QWidget* previous = nullptr;
    const QList<QWidget*> controls =
        dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if ((control->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        } else {
            first = control;
        }
        previous = control;
    }
    if (first != nullptr) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace platform
