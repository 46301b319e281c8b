#pragma once
// The program's resource tables as plain data: the ids and names of every
// command, control, dialog, bitmap, icon and string; the string table; the
// two menus; the accelerators; the toolbar; the status-bar indicators and the
// version. The shell builds its actions, menus, toolbar and status bar by
// walking these tables. Standard C++ only.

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
// framework strings and indicators).
std::span<const Symbol> Symbols();
// The name of a command id, e.g. 32784 -> "ID_FIRE_SHOT"; empty if unknown.
std::string_view CommandName(int id);

// String table: the exact text of each row ('\n' is the line break between a
// command's prompt and its tooltip).
struct StringRow {
    int id;
    std::string_view text;
};
std::span<const StringRow> Strings();
std::optional<std::string_view> LoadString(int id);
// The status-bar prompt of a command: its string up to the first line break
// (the whole string if it has none). Empty if the command has no string.
std::string_view PromptOf(int id);
// The tooltip of a command: its string after the first line break, up to the
// next; empty if there is none.
std::string_view TooltipOf(int id);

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
const Menu& MainFrameMenu();  // 128
const Menu& ShotTypeMenu();   // 129

// Accelerators; keys are written in QKeySequence's portable text form.
struct Accelerator {
    std::string_view keys;  // e.g. "Ctrl+N", "Alt+Backspace", "Shift+Ins"
    int command;
};
std::span<const Accelerator> Accelerators();

// Toolbar 128: eleven entries, 0 for a separator. Button images lie side by
// side in bitmap 128, 21 x 15 each, in the order of the non-separator entries.
inline constexpr int kSeparator = 0;  // ID_SEPARATOR
inline constexpr int kToolbarButtonWidth = 21;
inline constexpr int kToolbarButtonHeight = 15;
std::span<const int> ToolbarEntries();

// Status-bar indicators, in order: 0 (the message pane), 59137, 59138, 59139.
std::span<const int> Indicators();

struct Version {
    int major, minor, patch, build;        // 1, 0, 0, 1
    std::string_view fileVersionText;       // "1, 0, 0, 1"
    std::string_view productVersionText;    // "1, 0, 0, 1"
    std::string_view fileDescription;       // "QUELVAR MFC Application"
    std::string_view internalName;          // "QUELVAR"
    std::string_view productName;           // "QUELVAR Application"
};
const Version& VersionInfo();

// The embedded picture files, as written by tools/pictures and embedded
// under the resource prefix "/" (e.g. ":/bitmaps/132.bmp"): uncompressed,
// bottom-up device-independent bitmaps; the ground of each is palette entry 7,
// RGB(192, 192, 192).
struct BitmapFile {
    int id;                        // 128, 132, 144, 145, 147
    int width, height;             // pixels
    int bitsPerPixel;              // 4 (16 colours) or 8 (256 colours)
    std::string_view resourcePath;
};
std::span<const BitmapFile> BitmapFiles();
const BitmapFile* FindBitmapFile(int id);  // nullptr if no such bitmap

// The icon files: each holds a 32 x 32 and a 16 x 16 image of 16 colours.
struct IconFile {
    int id;                        // 128 (IDR_MAINFRAME), 129 (IDR_SHOTTYPE)
    std::string_view resourcePath; // e.g. ":/icons/128.ico"
};
std::span<const IconFile> IconFiles();
const IconFile* FindIconFile(int id);  // nullptr if no such icon

}  // namespace res

// The ids the program's code names directly.
enum : int {
    ID_SEPARATOR = 0,  // a toolbar or menu separator; the status bar's message pane

    IDR_MAINFRAME = 128,
    IDR_SHOTTYPE = 129,
    IDD_ADJUST_SCOPE = 130,
    IDB_SOLDIER_STANDING = 132,
    IDD_SET_BDC = 133,
    IDD_SHOT_FORM = 138,
    IDD_ACTUAL_RANGE = 140,
    IDD_WIND = 143,
    IDB_HOSTAGE = 144,
    IDB_BULLSEYE = 145,
    IDB_SOLDIER_KNEELING = 147,
    IDD_ABOUT = 148,

    IDOK = 1,
    IDCANCEL = 2,
    IDC_ADJUST_UP = 1000,
    IDC_EDIT_UP = 1002,
    IDC_ADJUST_DOWN = 1003,
    IDC_EDIT_DOWN = 1004,
    IDC_CLEAR = 1005,
    IDC_BDC_100 = 1006,
    IDC_BDC_200 = 1007,
    IDC_STATIC_1008 = 1008,  // "Select BDC Range"
    IDC_STATIC_1009 = 1009,  // "Up"
    IDC_STATIC_1010 = 1010,  // "Down"
    IDC_LEFT = 1016,
    IDC_RIGHT = 1018,
    IDC_DOWN = 1019,
    IDC_UP = 1020,
    IDC_RANGE = 1021,
    IDC_STATIC_1022 = 1022,  // "Meters to Target"
    IDC_BDC_300 = 1037,
    IDC_BDC_400 = 1038,
    IDC_BDC_500 = 1039,
    IDC_BDC_600 = 1040,
    IDC_BDC_700 = 1041,
    IDC_BDC_800 = 1042,
    IDC_BDC_900 = 1043,
    IDC_BDC_1000 = 1044,
    IDC_EDIT_LEFT = 1045,
    IDC_EDIT_RIGHT = 1046,
    IDC_STATIC_1047 = 1047,  // "Left"
    IDC_STATIC_1048 = 1048,  // "Right"
    IDC_ADJUST_LEFT = 1049,
    IDC_ADJUST_RIGHT = 1050,
    IDC_WIND_SPEED = 1053,
    IDC_WIND_DIR = 1054,
    IDC_STATIC_1055 = 1055,  // "Wind Speed in MPH"
    IDC_STATIC_1056 = 1056,  // "Wind Direction in Degree's"
    IDC_ZERO_WIND = 1057,

    ID_ADJUST_SCOPE = 32771,
    ID_SCOPE_ZERO = 32773,
    ID_SCOPE_ADJUST = 32774,
    ID_SCOPE_RANGE = 32779,
    ID_FIRE_NEWSITUATION = 32780,
    ID_FIRE_SHOT = 32784,
    ID_FIRE_GROUP = 32785,
    ID_SCOPE_WIND = 32786,

    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PAGE_SETUP = 57605,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,  // ... ID_FILE_MRU_FILE16 = 57631
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_CLEAR_ALL = 57633,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_FIND = 57636,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_REPEAT = 57640,
    ID_EDIT_REPLACE = 57641,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
    ID_WINDOW_SPLIT = 57653,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_INDICATOR_EXT = 59136,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    ID_INDICATOR_OVR = 59140,
    ID_INDICATOR_REC = 59141,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    AFX_IDS_SCSIZE = 61184,
    AFX_IDS_SCMOVE = 61185,
    AFX_IDS_SCMINIMIZE = 61186,
    AFX_IDS_SCMAXIMIZE = 61187,
    AFX_IDS_SCNEXTWINDOW = 61188,
    AFX_IDS_SCPREVWINDOW = 61189,
    AFX_IDS_SCCLOSE = 61190,
    AFX_IDS_SCRESTORE = 61202,
    AFX_IDS_SCTASKLIST = 61203,
    AFX_IDS_MDICHILD = 61215,
    AFX_IDS_PREVIEW_CLOSE = 61445,
};
