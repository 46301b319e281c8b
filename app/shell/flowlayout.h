#pragma once
// FlowLayout: items side by side in rows, left to right, a new row begun
// wherever the next item would reach past the right edge; every row as high
// as its highest item. Its height follows from its width
// (heightForWidth), so a window that holds it grows taller as it narrows.
// A gap (addGap) never begins a row: at a row's start it takes no room.

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    // An empty space `width` pixels wide between two items.
    void addGap(int width);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // All items in one row.
    QSize sizeHint() const override;
    // The widest item, in a row of its own.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them only when `apply`); the
    // height they take, margins included.
    int arrange(const QRect& rect, bool apply) const;
    int itemSpacing() const;

    QList<QLayoutItem*> m_items;
};
