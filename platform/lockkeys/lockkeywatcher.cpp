/*
 * Keeps one copy of the three lock states and announces a change of it through changed(). An
 * application-wide event filter drives it: key events and activation lead to a fresh reading of
 * the keyboard, and where that fails a key press flips the stored state instead. Both ways end in
 * setState, which drops a state equal to the stored one.
 */
#include "platform/lockkeys/lockkeywatcher.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include "platform/lockkeys/lockkeysx11.h"

namespace platform {
namespace {

_XDisplay* x11Display() {
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        return x11->display();
    }
#endif
    return nullptr;
}

bool readKeyboard(LockKeyState& state) {
    // Seeded with the current state, so an indicator the server lacks keeps its old value.
    x11::LockIndicators indicators{state.caps, state.num, state.scroll};
    if (!x11::readLockIndicators(x11Display(), indicators)) {
        return false;
    }
    state = LockKeyState{indicators.caps, indicators.num, indicators.scroll};
    return true;
}

}  // namespace

LockKeyWatcher::LockKeyWatcher(QObject* parent) : QObject(parent) {
    qGuiApp->installEventFilter(this);
    // Goes straight into m_state without changed(), so the first state has to be fetched with
    // state().
    readKeyboard(m_state);
}

LockKeyWatcher::~LockKeyWatcher() {
    if (qGuiApp != nullptr) {
        qGuiApp->removeEventFilter(this);
    }
}

bool LockKeyWatcher::readsKeyboard() const {
    LockKeyState probe = m_state;
    return readKeyboard(probe);
}

bool LockKeyWatcher::eventFilter(QObject* watched, QEvent* event) {
    // A key event passes the filter once for each widget it is offered to;
    // the window it arrives at first sees it exactly once.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWindowType()) {
            LockKeyState state = m_state;
            if (!readKeyboard(state) && event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<const QKeyEvent*>(event);
                // A held key repeats its press; counting the repeats would flip the indicator back
                // and forth.
                if (!key->isAutoRepeat()) {
                    state.caps ^= key->key() == Qt::Key_CapsLock;
                    state.num ^= key->key() == Qt::Key_NumLock;
                    state.scroll ^= key->key() == Qt::Key_ScrollLock;
                }
            }
            setState(state);
        }
        break;
    case QEvent::ApplicationActivate: refresh(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void LockKeyWatcher::refresh() {
    LockKeyState state = m_state;
    if (readKeyboard(state)) {
        setState(state);
    }
}

void LockKeyWatcher::setState(LockKeyState state) {
    if (state == m_state) {
        return;
    }
    // Stored before the signal, so a slot that calls state() gets the new value.
    m_state = state;
    emit changed(m_state);
}

}  // namespace platform
