/*
 * Places widgets and fixed gaps in wrapping rows. heightForWidth and setGeometry share one pass,
 * arrange, which either only measures or also moves the items, so the height reported for a width
 * matches the rows later laid out. The list owns its items until takeAt hands one to the caller.
 */
#include "app/shell/flowlayout.h"

#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addGap(int width) {
    addItem(new QSpacerItem(width, 1, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

int FlowLayout::count() const { return static_cast<int>(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    invalidate();
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        // A spacer item reports itself empty, so gaps need the second test to count; hidden
        // widgets stay out.
        if (!item->isEmpty() || item->spacerItem() != nullptr) {
            width += item->sizeHint().width() + itemSpacing();
            height = std::max(height, item->sizeHint().height());
        }
    }
    const QMargins margins = contentsMargins();
    // Each item added a spacing after itself, so the last comes off: 20, a gap of 6 and 20 with
    // spacing 2 give 52 - 2 = 50.
    return QSize(std::max(0, width - itemSpacing()) + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
    QSize widest;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            widest = widest.expandedTo(item->sizeHint());
        }
    }
    const QMargins margins = contentsMargins();
    return widest.grownBy(margins);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::itemSpacing() const {
    if (spacing() >= 0) {
        return spacing();
    }
    const QWidget* owner = parentWidget();
    return owner != nullptr ? owner->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing) : 0;
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int gap = itemSpacing();
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        const bool isGap = item->spacerItem() != nullptr;
        if (item->isEmpty() && !isGap) {
            continue;
        }
        const QSize size = item->sizeHint();
        // The first test keeps an item wider than the area from wrapping forever onto new rows. In
        // an area 100 wide with spacing 4, items 40 wide start at 0 and 44; the third would reach
        // 128, so it wraps.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        // Tested after the wrap, so a gap that has just wrapped vanishes too and the next item
        // starts the row.
        if (isGap && x == area.x()) {
            if (apply) {
                item->setGeometry(QRect(x, y, 0, 0));
            }
            continue;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), size));
        }
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    // Taking off the rectangle's top leaves a height that doesn't depend on position; the top
    // margin is already in y.
    return y + rowHeight + margins.bottom() - rect.y();
}
