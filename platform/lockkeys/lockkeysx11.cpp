#include "platform/lockkeys/lockkeysx11.h"

#if defined(QUELVAR_HAVE_X11)

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform::x11 {
namespace {

// One named indicator ("Caps Lock", "Num Lock", "Scroll Lock"), as the
// keyboard's lights show it.
bool readIndicator(Display* display, const char* name, bool& on) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) {
        return false;
    }
    int index = 0;
    Bool state = False;
    if (!XkbGetNamedIndicator(display, atom, &index, &state, nullptr, nullptr)) {
        return false;
    }
    on = state != False;
    return true;
}

}  // namespace

bool readLockIndicators(_XDisplay* display, LockIndicators& indicators) {
    if (display == nullptr) {
        return false;
    }
    LockIndicators read = indicators;
    const bool caps = readIndicator(display, "Caps Lock", read.caps);
    const bool num = readIndicator(display, "Num Lock", read.num);
    const bool scroll = readIndicator(display, "Scroll Lock", read.scroll);
    if (!caps && !num && !scroll) {
        return false;
    }
    indicators = read;
    return true;
}

}  // namespace platform::x11

#else  // built without X11: no server to ask

namespace platform::x11 {

bool readLockIndicators(_XDisplay*, LockIndicators&) { return false; }

}  // namespace platform::x11

#endif
