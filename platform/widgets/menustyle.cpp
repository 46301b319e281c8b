/*
 * Wraps the desktop's style in a proxy that changes how menus treat plain separators and greyed
 * entries, and hands everything else to the base style. Sizing and drawing share one test,
 * isPlainSeparator, so an entry that gets the fixed separator height is also the one that gets the
 * etched line. menuStyle builds the proxy on first use and returns that same object afterwards.
 */
#include "platform/widgets/menustyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace platform {
namespace {

// How far the line stays from the entry's sides.
constexpr int kLineInset = 3;

// A separator that carries text is a section heading, so it is left to the base style. The cast
// gives null for a null option or one of another type, so a true result also means that option can
// be dereferenced.
bool isPlainSeparator(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item != nullptr && item->menuItemType == QStyleOptionMenuItem::Separator &&
           item->text.isEmpty();
}

class MenuStyle : public QProxyStyle {
public:
    // Over a style of the application's own kind (the proxy owns its base,
    // so it cannot be the application's style object itself).
    explicit MenuStyle(const QString& base) : QProxyStyle(base) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem && isPlainSeparator(option)) {
            return QSize(base.width(), kMenuSeparatorHeight);
        }
        return base;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_MenuItem || !isPlainSeparator(option)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // An etched line: a dark one with a light one under it.
        const QRect room = option->rect;
        // With the separator height of 9 this is top + 4 - 1, so the dark line lies on row 3 and
        // the light one on row 4 of rows 0 to 8.
        const int y = room.top() + room.height() / 2 - 1;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->drawLine(room.left() + kLineInset, y, room.right() - kLineInset, y);
        painter->setPen(option->palette.color(QPalette::Light));
        painter->drawLine(room.left() + kLineInset, y + 1, room.right() - kLineInset, y + 1);
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

QStyle* menuStyle() {
    // The guarded pointer turns null when the application deletes its child style, so a later call
    // builds a new one instead of returning a dangling pointer. The first call needs a live
    // QApplication, whose style name it reads.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new MenuStyle(QApplication::style()->name());
        style->setParent(QApplication::instance());
    }
    return style;
}

}  // namespace platform
