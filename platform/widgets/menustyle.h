#pragma once
// The style of the program's menus: the desktop's own, drawn as the window
// platform draws its menus in two respects. A separator takes the room of
// half an entry, with an etched line across its middle, so two separators one
// after the other show as two lines (menu 129's File menu opens with two). A
// greyed entry is highlighted like any other, so its prompt shows in the
// message pane while the pointer rests on it; it still cannot be chosen.

class QStyle;

namespace platform {

// One style for the whole run, owned by the application; set it on each menu.
QStyle* menuStyle();

// The height of a separator in the menus, in pixels.
inline constexpr int kMenuSeparatorHeight = 9;

}  // namespace platform
