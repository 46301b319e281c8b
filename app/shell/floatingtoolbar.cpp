#include "app/shell/floatingtoolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "app/shell/flowlayout.h"
#include "app/shell/windowplacement.h"

namespace {

// The grip at the start of the first row, drawn as the style draws a docked
// toolbar's. It takes no mouse event: they go on to the window, which is
// dragged or docked by them.
class Handle : public QWidget {
public:
    explicit Handle(int height) : m_height(height) {
        setObjectName(QStringLiteral("handle"));
        setCursor(Qt::SizeAllCursor);
        setToolTip(QCoreApplication::translate(
            "FloatingToolBar",
            "Drag onto an edge of the main window to dock the toolbar there; double-click to "
            "dock it where it was"));
    }
    QSize sizeHint() const override {
        return QSize(style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this), m_height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }

private:
    int m_height;
};

}  // namespace

FloatingToolBar::FloatingToolBar(QMainWindow& frame, QToolBar& bar, const QString& title)
    : QWidget(&frame,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_frame(frame),
      m_bar(bar) {
    setObjectName(QStringLiteral("FloatingToolBar"));
    setWindowTitle(title);
    m_flow = new FlowLayout(this);
    // The window's size is its own to keep: its height follows its rows.
    m_flow->setSizeConstraint(QLayout::SetNoConstraint);
    const int margin = style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, &bar) +
                       style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &bar);
    m_flow->setContentsMargins(margin, margin, margin, margin);
    m_flow->setSpacing(style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, &bar));

    int buttonHeight = 0;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        auto* button = new QToolButton(this);
        button->setObjectName(action->objectName());
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(bar.iconSize());
        button->setToolButtonStyle(bar.toolButtonStyle());
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
        m_buttons << button;
    }
    m_handle = new Handle(buttonHeight);
    m_flow->addWidget(m_handle);
    const int gap = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, &bar);
    qsizetype next = 0;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator()) {
            m_flow->addGap(gap);
        } else {
            m_flow->addWidget(m_buttons[next++]);
        }
    }
    setMinimumWidth(m_flow->minimumSize().width());

    // A drag of the docked toolbar ends with the button let go on it.
    bar.installEventFilter(this);
    connect(&bar, &QToolBar::topLevelChanged, this, [this](bool floating) {
        if (floating) {
            takeOverIfFloating();
        } else {
            m_dockedArea = m_frame.toolBarArea(&m_bar);
        }
    });
}

FloatingToolBar::~FloatingToolBar() = default;

bool FloatingToolBar::isShown() const { return m_floating ? isVisible() : !m_bar.isHidden(); }

void FloatingToolBar::setShown(bool shown) {
    if (m_floating) {
        setVisible(shown);
    } else {
        m_bar.setVisible(shown);
    }
    emit changed();
}

void FloatingToolBar::floatAt(QPoint topLeft) {
    m_floating = true;
    // The toolbar waits where it was docked, hidden: no window of its own is
    // left for the window system to show by mistake.
    m_bar.hide();
    m_frame.addToolBar(m_dockedArea, &m_bar);
    const QSize row = m_flow->sizeHint();
    resize(std::max(row.width(), minimumWidth()), m_flow->heightForWidth(row.width()));
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (screen == nullptr) {
        screen = m_frame.screen();
    }
    const QRect frame(topLeft, frameGeometry().size());
    move(WindowPlacement::fitted(frame, screen->availableGeometry()).topLeft());
    show();
    emit changed();
}

void FloatingToolBar::dock(Qt::ToolBarArea area) {
    m_floating = false;
    m_dragOffset.reset();
    hide();
    m_frame.addToolBar(area, &m_bar);
    m_bar.show();
    m_dockedArea = area;
    emit changed();
}

std::optional<Qt::ToolBarArea> FloatingToolBar::dockAreaAt(QPoint global) const {
    // The main window between its menu bar and its status bar.
    QRect inner(m_frame.mapToGlobal(QPoint(0, 0)), m_frame.size());
    if (const QWidget* menu = m_frame.menuWidget(); menu != nullptr && menu->isVisible()) {
        inner.setTop(menu->mapToGlobal(QPoint(0, menu->height())).y());
    }
    if (const auto* status = m_frame.findChild<QStatusBar*>();
        status != nullptr && status->isVisible()) {
        inner.setBottom(status->mapToGlobal(QPoint(0, 0)).y() - 1);
    }
    if (!inner.contains(global)) {
        return std::nullopt;
    }
    // The band a docked toolbar takes along each edge: its thickness,
    // whichever way it stands now.
    const QSize docked = m_bar.sizeHint();
    const int band = std::min(docked.width(), docked.height());
    if (global.y() < inner.top() + band) {
        return Qt::TopToolBarArea;
    }
    if (global.y() > inner.bottom() - band) {
        return Qt::BottomToolBarArea;
    }
    if (global.x() < inner.left() + band) {
        return Qt::LeftToolBarArea;
    }
    if (global.x() > inner.right() - band) {
        return Qt::RightToolBarArea;
    }
    return std::nullopt;
}

void FloatingToolBar::takeOverIfFloating() {
    // While the drag goes on, Qt's own floating toolbar follows the
    // pointer; once it is let go, this window takes its place.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || !m_bar.isFloating() || m_floating) {
        return;
    }
    floatAt(m_bar.frameGeometry().topLeft());
}

bool FloatingToolBar::event(QEvent* event) {
    // The prompts go on to the main window's status bar, past this window.
    if (event->type() == QEvent::StatusTip) {
        QCoreApplication::sendEvent(&m_frame, event);
        return true;
    }
    return QWidget::event(event);
}

bool FloatingToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_bar && event->type() == QEvent::MouseButtonRelease) {
        // After the toolbar has handled the release, which ends its drag.
        QTimer::singleShot(0, this, &FloatingToolBar::takeOverIfFloating);
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingToolBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FloatingToolBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragOffset) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FloatingToolBar::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragOffset && event->button() == Qt::LeftButton) {
        m_dragOffset.reset();
        if (const auto area = dockAreaAt(event->globalPosition().toPoint())) {
            dock(*area);
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FloatingToolBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dock(m_dockedArea);
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void FloatingToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

void FloatingToolBar::fitHeight() {
    const int rows = m_flow->heightForWidth(width());
    if (minimumHeight() != rows || maximumHeight() != rows) {
        setFixedHeight(rows);
    }
}

void FloatingToolBar::closeEvent(QCloseEvent* event) {
    // The close box hides the toolbar; View > Toolbar shows it again here.
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        QTimer::singleShot(0, this, &FloatingToolBar::changed);
    }
}
