#include "app/shell/windowplacement.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/shell/recentfilelist.h"

namespace {

const QString kGroup = QStringLiteral("Windows");
const QString kMainWindowName = QStringLiteral("MainWindow");

// A window that comes out partly off its screen this soon after it was
// first shown is put back onto it: the window system has just framed it.
constexpr qint64 kFramingMs = 1500;
constexpr int kFramingLookMs = 50;
// No screen is this large: a kept place beyond it is not read.
constexpr int kLargestCoordinate = 1 << 20;
// The step from one window to the next that would stand at its place.
constexpr int kCascadeStep = 24;

// The program's settings, shared with the recent file list; null when the
// file holds what Qt's reader would take for keys and write back (the
// recent file list replaces such a file with a clean one when it next
// writes).
std::unique_ptr<QSettings> readableSettings() {
    QFile file(RecentFileList::settingsFileName());
    if (file.exists() && (!file.open(QIODevice::ReadOnly) ||
                          !RecentFileList::isReadableSettingsText(file.readAll()))) {
        return nullptr;
    }
    auto settings =
        std::make_unique<QSettings>(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                                    QString::fromLatin1(RecentFileList::kSettingsApplication));
    return settings->status() == QSettings::NoError ? std::move(settings) : nullptr;
}

QString keyOf(const QString& name) { return kGroup + QLatin1Char('/') + name; }

QSize grown(QSize size, const QMargins& margins) {
    return QSize(size.width() + margins.left() + margins.right(),
                 size.height() + margins.top() + margins.bottom());
}

QSize shrunk(QSize size, const QMargins& margins) {
    return QSize(size.width() - margins.left() - margins.right(),
                 size.height() - margins.top() - margins.bottom());
}

bool covers(const QWidget& window) { return window.isMaximized() || window.isFullScreen(); }

}  // namespace

WindowPlacement::WindowPlacement(QWidget& window, QWidget* mainWindow, QString name,
                                 QSize defaultSize)
    : QObject(&window),
      m_window(window),
      m_mainWindow(mainWindow),
      m_name(std::move(name)),
      m_defaultSize(defaultSize) {
    setObjectName(QStringLiteral("WindowPlacement"));
    window.installEventFilter(this);
}

void WindowPlacement::placeBeside(QWidget& window, QWidget& mainWindow, const QString& name) {
    new WindowPlacement(window, &mainWindow, name, QSize());
}

void WindowPlacement::placeMainWindow(QWidget& mainWindow, QSize defaultSize) {
    mainWindow.resize(defaultSize);
    new WindowPlacement(mainWindow, nullptr, kMainWindowName, defaultSize);
}

QList<QWidget*> WindowPlacement::windowsBeside(const QWidget& mainWindow) {
    QList<QWidget*> windows;
    for (QWidget* child :
         mainWindow.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto* placement =
            child->findChild<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly);
        if (child->isWindow() && placement != nullptr && placement->m_mainWindow == &mainWindow) {
            windows << child;
        }
    }
    return windows;
}

QRect WindowPlacement::keptPlace(const QString& name) {
    const std::unique_ptr<QSettings> settings = readableSettings();
    if (!settings) {
        return {};
    }
    const QVariant value = settings->value(keyOf(name));
    if (value.typeId() != QMetaType::QRect) {
        return {};
    }
    // Its edges are looked at before anything is computed from them: a
    // width from edges far apart would overflow.
    const QRect place = value.toRect();
    const auto reachable = [](int coordinate) {
        return -kLargestCoordinate < coordinate && coordinate < kLargestCoordinate;
    };
    const bool bounded = reachable(place.left()) && reachable(place.top()) &&
                         reachable(place.right()) && reachable(place.bottom());
    return bounded && !place.isEmpty() ? place : QRect();
}

QRect WindowPlacement::fitted(QRect frame, const QRect& available) {
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    frame.moveLeft(
        std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(
        std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    return frame;
}

QRect WindowPlacement::besideMainWindow(const QRect& mainFrame, bool mainCovers, QSize size,
                                        const QRect& available) {
    size = size.boundedTo(available.size());
    if (!mainCovers) {
        const QRect right(QPoint(mainFrame.right() + 1, mainFrame.top()), size);
        if (right.left() >= available.left() && right.right() <= available.right()) {
            return fitted(right, available);
        }
        const QRect left(QPoint(mainFrame.left() - size.width(), mainFrame.top()), size);
        if (left.left() >= available.left() && left.right() <= available.right()) {
            return fitted(left, available);
        }
        // Neither side has room for all of it: the side with more, the
        // window against the screen's edge, over the main window only as
        // far as it has to be.
        const int roomRight = available.right() - mainFrame.right();
        const int roomLeft = mainFrame.left() - available.left();
        if (std::max(roomRight, roomLeft) > 0) {
            return fitted(roomRight >= roomLeft ? right : left, available);
        }
    }
    // Over it, at its right edge: the scope, on its left, stays in view as
    // long as there is room for both.
    return fitted(QRect(QPoint(mainFrame.right() + 1 - size.width(), mainFrame.top()), size),
                  available);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        if (!m_placed) {
            m_placed = true;
            open();
            m_shownAt = QDateTime::currentMSecsSinceEpoch();
            // Framing need not move the window: it is looked at until its
            // frame is known.
            auto* look = new QTimer(this);
            look->setInterval(kFramingLookMs);
            connect(look, &QTimer::timeout, this, [this, look] {
                if (m_window.frameGeometry() != m_window.geometry() ||
                    QDateTime::currentMSecsSinceEpoch() - m_shownAt >= kFramingMs) {
                    look->deleteLater();
                    afterFraming();
                }
            });
            look->start();
        }
        break;
    case QEvent::Move:
        // The window system moves a window when it frames it.
        if (m_placed && QDateTime::currentMSecsSinceEpoch() - m_shownAt < kFramingMs) {
            afterFraming();
        }
        break;
    case QEvent::Hide:
        if (m_placed) {
            keepPlace();
        }
        break;
    default: break;
    }
    return false;
}

void WindowPlacement::open() {
    const QMargins margins = frameMargins();
    if (const QRect kept = keptPlace(m_name); !kept.isEmpty()) {
        const QRect frame(kept.topLeft(), grown(kept.size(), margins));
        const QRect available = screenFor(frame)->availableGeometry();
        moveTo(pastOthers(fitted(frame, available), available));
    } else if (m_mainWindow != nullptr) {
        moveTo(besideFrame(grown(m_window.size(), margins)));
    } else {
        // The window system chooses where a new main window goes; it only
        // gets no larger than the screen.
        const QScreen* screen =
            m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
        m_window.resize(shrunk(
            grown(m_defaultSize, margins).boundedTo(screen->availableGeometry().size()), margins));
    }
}

QRect WindowPlacement::besideFrame(QSize frameSize) const {
    const QRect mainFrame = m_mainWindow->frameGeometry();
    const QRect available = screenFor(mainFrame)->availableGeometry();
    return pastOthers(besideMainWindow(mainFrame, covers(*m_mainWindow), frameSize, available),
                      available);
}

QRect WindowPlacement::pastOthers(QRect frame, const QRect& available) const {
    if (m_mainWindow == nullptr) {
        return frame;
    }
    const QList<QWidget*> others = windowsBeside(*m_mainWindow);
    for (qsizetype step = 0; step < others.size(); ++step) {
        const bool taken = std::any_of(others.begin(), others.end(), [&](const QWidget* other) {
            return other != &m_window && other->isVisible() &&
                   (other->frameGeometry().topLeft() - frame.topLeft()).manhattanLength() <
                       kCascadeStep / 2;
        });
        if (!taken) {
            break;
        }
        const QRect next = fitted(frame.translated(kCascadeStep, kCascadeStep), available);
        if (next == frame) {
            break;
        }
        frame = next;
    }
    return frame;
}

QMargins WindowPlacement::frameMargins() const {
    const auto marginsOf = [](const QWidget& window) {
        const QRect frame = window.frameGeometry();
        const QRect inside = window.geometry();
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    };
    if (m_window.isVisible() || m_mainWindow == nullptr) {
        return marginsOf(m_window);
    }
    return marginsOf(*m_mainWindow);
}

QScreen* WindowPlacement::screenFor(const QRect& frame) const {
    if (QScreen* screen = QGuiApplication::screenAt(frame.center())) {
        return screen;
    }
    QScreen* most = nullptr;
    qint64 mostArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = static_cast<qint64>(common.width()) * common.height();
        if (!common.isEmpty() && area > mostArea) {
            most = screen;
            mostArea = area;
        }
    }
    if (most != nullptr) {
        return most;
    }
    const QWidget& near = m_mainWindow != nullptr ? *m_mainWindow : m_window;
    return near.screen() != nullptr ? near.screen() : QGuiApplication::primaryScreen();
}

void WindowPlacement::moveTo(const QRect& frame) {
    // A window put on another screen than the one it was made on is given
    // that screen first: moved there while it is being shown, Qt 6.8 would
    // leave it at the top left of the screen it was made on.
    if (QScreen* screen = screenFor(frame); screen != m_window.screen()) {
        m_window.setScreen(screen);
    }
    m_window.resize(shrunk(frame.size(), frameMargins()));
    m_window.move(frame.topLeft());
    m_intended = frame.topLeft();
}

void WindowPlacement::afterFraming() {
    // A window system that took the place asked for before the window had
    // a frame for its inside's place puts the frame off by the frame's
    // margins: once they are known, the frame goes where it was meant to.
    if (m_intended && m_window.frameGeometry() != m_window.geometry()) {
        const QPoint intended = *m_intended;
        m_intended.reset();
        if (m_window.geometry().topLeft() == intended && !covers(m_window)) {
            m_window.move(intended);
        }
    }
    keepOnScreen();
}

void WindowPlacement::keepOnScreen() {
    if (!m_window.isVisible() || covers(m_window) || m_window.isMinimized()) {
        return;
    }
    const QRect frame = m_window.frameGeometry();
    const QRect available = screenFor(frame)->availableGeometry();
    if (available.contains(frame)) {
        return;
    }
    if (const QRect onScreen = fitted(frame, available); onScreen != frame) {
        moveTo(onScreen);
    }
}

void WindowPlacement::keepPlace() const {
    const std::unique_ptr<QSettings> settings = readableSettings();
    if (!settings) {
        return;
    }
    QRect place(m_window.pos(), m_window.size());
    if (covers(m_window) || m_window.isMinimized()) {
        // The place it goes back to.
        const QRect normal = m_window.normalGeometry();
        const QMargins margins = frameMargins();
        place = QRect(normal.topLeft() - QPoint(margins.left(), margins.top()), normal.size());
    }
    settings->setValue(keyOf(m_name), place);
    settings->sync();
}
