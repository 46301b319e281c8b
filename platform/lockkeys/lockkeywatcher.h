#pragma once
// The state of the keyboard's Caps Lock, Num Lock and Scroll Lock, for the
// status bar's CAP, NUM and SCRL indicators, as far as the platform reports
// it. Qt has no portable query for it:
// - on X11 the keyboard's own lock indicators are read from the X server
//   (XKB), once at start and again after every key event and activation the
//   application sees, so the indicators are exact whenever the program has
//   had an event since the change;
// - elsewhere (Wayland, the offscreen platform) only the lock keys pressed
//   while the program has the keyboard are known: each press toggles its
//   indicator, starting from off.

#include <QObject>

namespace platform {

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockKeyState&, const LockKeyState&) = default;
};

class LockKeyWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the application's key events; needs a QGuiApplication.
    explicit LockKeyWatcher(QObject* parent = nullptr);
    ~LockKeyWatcher() override;

    LockKeyState state() const { return m_state; }
    // Whether the state is the keyboard's own (X11) rather than the lock
    // keys seen.
    bool readsKeyboard() const;

signals:
    void changed(LockKeyState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void setState(LockKeyState state);

    LockKeyState m_state;
};

}  // namespace platform
