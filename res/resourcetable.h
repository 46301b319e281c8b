#pragma once
// The program's resource tables as plain data: the ids and names of every
// command, control, dialog, bitmap, icon and string; the string table; the
// two menus; the accelerators; the toolbar; the status-bar indicators and the
// version; and one row per command gathered from them. The shell builds its
// actions from the rows and its menus, toolbar and status bar by walking the
// tables. Standard C++ only.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace res {

// What a symbol names.
enum class SymbolKind { Command, Control, Dialog, Bitmap, Icon, String, Resource };

struct Symbol {
    int id;
    std::string_view name;  // as the program spells it, e.g. "ID_FIRE_SHOT"
    SymbolKind kind;
};

// Every named id of the program (commands, controls, dialogs, bitmaps, icons,
// framework strings and indicators), as res/symbols.def and res/commands.def
// list them.
std::span<const Symbol> symbols();
// The name of a command id, e.g. 32784 -> "ID_FIRE_SHOT"; empty if unknown.
std::string_view commandName(int id);
// The name of any listed id, e.g. 1016 -> "IDC_LEFT"; empty if unknown.
std::string_view symbolName(int id);

// String table: the exact text of each row ('\n' is the line break between a
// command's prompt and its tooltip).
struct StringRow {
    int id;
    std::string_view text;
};
std::span<const StringRow> strings();
std::optional<std::string_view> loadString(int id);
// The status-bar prompt of a command: its string up to the first line break
// (the whole string if it has none). Empty if the command has no string.
std::string_view promptOf(int id);
// The tooltip of a command: its string after the first line break, up to the
// next; empty if there is none.
std::string_view tooltipOf(int id);

// Menus. An entry with command 0 and empty text is a separator.
struct MenuEntry {
    std::string_view text;  // "\t" separates the entry text from its key text
    int command;
    bool grayed = false;
};
struct Popup {
    std::string_view text;
    std::span<const MenuEntry> entries;
};
struct Menu {
    int id;  // 128 (IDR_MAINFRAME) or 129 (IDR_SHOTTYPE)
    std::span<const Popup> popups;
};
const Menu& mainFrameMenu();  // 128
const Menu& shotTypeMenu();   // 129

// Accelerators; keys are written in QKeySequence's portable text form.
struct Accelerator {
    std::string_view keys;  // e.g. "Ctrl+N", "Alt+Backspace", "Shift+Ins"
    int command;
};
std::span<const Accelerator> accelerators();
// The Training menu's keys (the arrows, Shift with an arrow, F, G, N,
// Ctrl+Return, Ctrl and Ctrl+Shift with an arrow, Page Up and Page Down):
// apart from the accelerator table and clashing with none of its keys. Each
// names a command that only a simulator's view handles.
std::span<const Accelerator> trainingKeys();

// Toolbar 128: eleven entries, 0 for a separator. Button images lie side by
// side in bitmap 128, 21 x 15 each, in the order of the non-separator entries.
inline constexpr int kSeparator = 0;  // ID_SEPARATOR
inline constexpr int kToolbarButtonWidth = 21;
inline constexpr int kToolbarButtonHeight = 15;
std::span<const int> toolbarEntries();

// One row per command of res/commands.def, in its order, gathered once from
// the tables above when the program is built: all the shell needs to make the
// command's action. A command no menu, key or button offers still has a row.
inline constexpr int kNoToolbarCell = -1;
struct CommandRow {
    static constexpr std::size_t kMaxKeys = 2;  // the most keys the accelerators give one command

    int id = 0;
    std::string_view name;      // "ID_FIRE_SHOT"
    std::string_view menuText;  // its menu entry, "Make the Shot"; empty if no menu lists it
    std::string_view prompt;    // promptOf(id)
    std::string_view tooltip;   // tooltipOf(id)
    // Its button's image in bitmap 128, counted from 0 at the left (the
    // separators take no image); kNoToolbarCell if it has no button.
    int toolbarCell = kNoToolbarCell;
    // The keys of its accelerators, in the table's order, then its Training
    // keys; the unused ones empty.
    std::array<std::string_view, kMaxKeys> keys{};

    // Whether a menu, a toolbar button or a key offers the command.
    constexpr bool offered() const {
        return !menuText.empty() || toolbarCell != kNoToolbarCell || !keys[0].empty();
    }
};
std::span<const CommandRow> commandRows();
const CommandRow* findCommandRow(int id);  // nullptr if `id` is no command

// Status-bar indicators, in order: 0 (the message pane), 59137, 59138, 59139.
std::span<const int> indicators();

struct Version {
    int major, minor, patch, build;       // 1, 0, 0, 1
    std::string_view fileVersionText;     // "1, 0, 0, 1"
    std::string_view productVersionText;  // "1, 0, 0, 1"
    std::string_view fileDescription;     // "QUELVAR MFC Application"
    std::string_view internalName;        // "QUELVAR"
    std::string_view productName;         // "QUELVAR Application"
};
const Version& versionInfo();

// The embedded picture files, as written by tools/pictures and embedded
// under the resource prefix "/" (e.g. ":/bitmaps/132.bmp"): uncompressed,
// bottom-up device-independent bitmaps; the ground of each is palette entry 7,
// RGB(192, 192, 192).
struct BitmapFile {
    int id;             // 128, 132, 144, 145, 147
    int width, height;  // pixels
    int bitsPerPixel;   // 4 (16 colours) or 8 (256 colours)
    std::string_view resourcePath;
};
std::span<const BitmapFile> bitmapFiles();
const BitmapFile* findBitmapFile(int id);  // nullptr if no such bitmap

// The icon files: each holds a 32 x 32 and a 16 x 16 image of 16 colours.
struct IconFile {
    int id;                         // 128 (IDR_MAINFRAME), 129 (IDR_SHOTTYPE)
    std::string_view resourcePath;  // e.g. ":/icons/128.ico"
};
std::span<const IconFile> iconFiles();
const IconFile* findIconFile(int id);  // nullptr if no such icon

// The application's icon as the desktop's icon theme has it, one RGBA PNG a
// size (res/icons/hicolor/<size>.png, embedded as ":/icons/hicolor/16.png"
// and so on): at 16 pixels the emblem of icon 128's small image, from 24 on
// the soldier of its large image drawn at that size. In ascending size.
struct ThemeIconFile {
    int size;  // 16, 24, 32, 48, 64, 128, 256 (pixels square)
    std::string_view resourcePath;
};
std::span<const ThemeIconFile> themeIconFiles();

// The program's id on the desktop: the desktop file name it gives Qt, and the
// name its desktop entry, theme icon and metainfo are installed under. A
// desktop finds the entry and the icon of a running window by it.
inline constexpr std::string_view kApplicationId = "io.github.quelvar.Quelvar";

}  // namespace res

// The ids the program's code names directly, each written once in the two
// lists: the commands in res/commands.def, every other id in res/symbols.def.
enum : int {
#define QUELVAR_SYMBOL(kind, name, id) name = id,
#include "res/symbols.def"
#define QUELVAR_COMMAND(name, id) name = id,
#include "res/commands.def"
};
