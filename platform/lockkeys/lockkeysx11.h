#pragma once
// Reads the keyboard's lock indicators from an X server through XKB. Kept
// apart from the Qt code because the X11 headers define names (KeyPress,
// None, Bool) that clash with Qt's.

struct _XDisplay;

namespace platform::x11 {

struct LockIndicators {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// False when the server does not report the indicators (no XKB, or none of
// the three named indicators exists); `indicators` is then left alone.
bool readLockIndicators(_XDisplay* display, LockIndicators& indicators);

}  // namespace platform::x11
