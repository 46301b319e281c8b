/*
 * Keeps the program's ids, texts, menus, keys, toolbar, version and picture paths as constant
 * tables and answers lookups by id. While the program is built, small constexpr searches over the
 * string, menu, key and toolbar tables join what they find into one row per command, and static
 * assertions stop the build when the tables disagree. Each table therefore has to stand above the
 * searches that read it, and those above the rows. The public functions at the end return this
 * constant data, so callers own nothing and need no setup call.
 */
#include "res/resourcetable.h"

#include <algorithm>
#include <array>

// The tables below are the program's resource script as data. The texts are
// the program's own and are used exactly as they stand; in particular the
// string of ID_SCOPE_ADJUST holds a real backslash where the other commands
// hold the line break between prompt and tooltip.

namespace res {
namespace {

using Kind = SymbolKind;

// Each listed name is used twice: as the id's value and, through #name, as its spelling. The
// macros' id argument is not used here, so the values come from the constants of the same names.
constexpr std::array kSymbols = std::to_array<Symbol>({
#define QUELVAR_SYMBOL(kind, name, id) {name, #name, Kind::kind},
#include "res/symbols.def"
#define QUELVAR_COMMAND(name, id) {name, #name, Kind::Command},
#include "res/commands.def"
});

// Compares each pair once, since j starts behind i. Both lists are in the one table, so a command
// may not share its id with another symbol either, and symbolName can stop at its first match.
constexpr bool idsAreListedOnce(std::span<const Symbol> symbols) {
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        for (std::size_t j = i + 1; j < symbols.size(); ++j) {
            if (symbols[i].id == symbols[j].id) return false;
        }
    }
    return true;
}
static_assert(idsAreListedOnce(kSymbols),
              "an id is listed twice in res/symbols.def or res/commands.def");

// Shared by the sixteen recent-file rows. It has no line break, so partOf gives the whole text as
// the prompt and an empty tooltip.
constexpr std::string_view kRecentFile = "Open this document";

// Kept in ascending id order, so loadString can search it.
constexpr std::array kStrings = std::to_array<StringRow>({
    {IDR_MAINFRAME, "quelvar"},
    {IDR_SHOTTYPE, "\nQuelvar\nQuelvar\n\n\nQuelvar.Document\nQuelvar Document"},
    {ID_ADJUST_SCOPE, "Make adjustments to Scope\nAdjust Scope"},
    {ID_SCOPE_ZERO, "Adjust the Bullet Drop Compensator\nBDC"},
    {ID_SCOPE_ADJUST, "Make Scope Adjustments\\Adjust Scope"},
    {ID_SCOPE_RANGE, "Display Actual Range (If its too tough for you!)\nRange"},
    {ID_FIRE_NEWSITUATION, "New Situation Randomly Developed\nNew Situation"},
    {ID_FIRE_SHOT, "Fire One Shot\nFIRE!!!"},
    {ID_FIRE_GROUP, "Show Last 10 Shot Gouping\nShot Group"},
    {ID_SCOPE_WIND, "Wind Velocity and Direction\nWind"},
    {ID_TRAINING_REPORT, "Show or hide the shot report beside the simulator\nShot Report"},
    {ID_TRAINING_DRILL,
     "Estimate the range before each shot and see how close it was\nRanging Drill"},
    {ID_TRAINING_LEFT, "Move the point of aim one pixel to the left\nAim Left"},
    {ID_TRAINING_RIGHT, "Move the point of aim one pixel to the right\nAim Right"},
    {ID_TRAINING_UP, "Move the point of aim one pixel up\nAim Up"},
    {ID_TRAINING_DOWN, "Move the point of aim one pixel down\nAim Down"},
    {ID_TRAINING_LEFT_TEN, "Move the point of aim ten pixels to the left\nAim Left 10"},
    {ID_TRAINING_RIGHT_TEN, "Move the point of aim ten pixels to the right\nAim Right 10"},
    {ID_TRAINING_UP_TEN, "Move the point of aim ten pixels up\nAim Up 10"},
    {ID_TRAINING_DOWN_TEN, "Move the point of aim ten pixels down\nAim Down 10"},
    {ID_TRAINING_FIRE, "Fire one shot from the keyboard\nFire"},
    {ID_TRAINING_GROUP, "Show the last 10 shots on the bullseye\nShot Group"},
    {ID_TRAINING_NEWSITUATION, "Draw a new range, wind and target\nNew Situation"},
    {ID_TRAINING_PROGRESS,
     "Show the hit rate and the ranging error of the shots kept over the days\nProgress"},
    {ID_TRAINING_EXPORT, "Write every shot kept in the history to a CSV file\nExport History"},
    {ID_TRAINING_CLEAR, "Delete every shot and course run kept in the history\nClear History"},
    {ID_TRAINING_STARTCOURSE,
     "Shoot a course of fire from a course file or a course code\nStart Course"},
    {ID_TRAINING_NEXTPROBLEM, "Go on to the course's next problem\nNext Problem"},
    {ID_TRAINING_STOPCOURSE, "Stop the course and show its score sheet\nStop Course"},
    {ID_TRAINING_RANGECARD,
     "Show a range card for the simulator's zero, clicks and wind\nRange Card"},
    {ID_TRAINING_FITSCOPE,
     "Show the scope enlarged by the largest whole factor its window has room for\n"
     "Fit Scope to Window"},
    {ID_TRAINING_ELEVATION_UP,
     "Turn the elevation one click up, as Adjust Up in Adjust Scope does\nElevation Up"},
    {ID_TRAINING_ELEVATION_DOWN,
     "Turn the elevation one click down, as Adjust Down in Adjust Scope does\nElevation Down"},
    {ID_TRAINING_WINDAGE_LEFT,
     "Turn the windage one click left, as Adjust Left in Adjust Scope does\nWindage Left"},
    {ID_TRAINING_WINDAGE_RIGHT,
     "Turn the windage one click right, as Adjust Right in Adjust Scope does\nWindage Right"},
    {ID_TRAINING_ELEVATION_UP_TEN, "Turn the elevation ten clicks up at once\nElevation Up 10"},
    {ID_TRAINING_ELEVATION_DOWN_TEN,
     "Turn the elevation ten clicks down at once\nElevation Down 10"},
    {ID_TRAINING_WINDAGE_LEFT_TEN, "Turn the windage ten clicks left at once\nWindage Left 10"},
    {ID_TRAINING_WINDAGE_RIGHT_TEN, "Turn the windage ten clicks right at once\nWindage Right 10"},
    {ID_TRAINING_ZERO_FARTHER, "Set the zero 100 m farther, as Set BDC does\nZero Farther"},
    {ID_TRAINING_ZERO_NEARER, "Set the zero 100 m nearer, as Set BDC does\nZero Nearer"},
    {ID_TRAINING_WINDDRILL,
     "Read the wind from a range flag and call it before each shot\nWind Drill"},
    {ID_TRAINING_SHOOTER, "Show who is shooting, and choose or add another shooter\nShooter"},
    {ID_TRAINING_CLASSRESULTS,
     "Compare the shooters' hits and ranging over a period or on one course code\nClass "
     "Results"},
    {ID_TRAINING_WEAKSPOTS,
     "Make a course of fire of the bands and pictures where your history is weakest\n"
     "Practice Weak Spots"},
    {ID_TRAINING_HISTORYLOCATION,
     "Choose where the training history is kept: a file or a club's server\nHistory Location"},
    {AFX_IDS_APP_TITLE, "quelvar"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1, kRecentFile},
    {ID_FILE_MRU_FILE2, kRecentFile},
    {ID_FILE_MRU_FILE3, kRecentFile},
    {ID_FILE_MRU_FILE4, kRecentFile},
    {ID_FILE_MRU_FILE5, kRecentFile},
    {ID_FILE_MRU_FILE6, kRecentFile},
    {ID_FILE_MRU_FILE7, kRecentFile},
    {ID_FILE_MRU_FILE8, kRecentFile},
    {ID_FILE_MRU_FILE9, kRecentFile},
    {ID_FILE_MRU_FILE10, kRecentFile},
    {ID_FILE_MRU_FILE11, kRecentFile},
    {ID_FILE_MRU_FILE12, kRecentFile},
    {ID_FILE_MRU_FILE13, kRecentFile},
    {ID_FILE_MRU_FILE14, kRecentFile},
    {ID_FILE_MRU_FILE15, kRecentFile},
    {ID_FILE_MRU_FILE16, kRecentFile},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_WINDOW_TILE_VERT, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {AFX_IDS_SCSIZE, "Change the window size"},
    {AFX_IDS_SCMOVE, "Change the window position"},
    {AFX_IDS_SCMINIMIZE, "Reduce the window to an icon"},
    {AFX_IDS_SCMAXIMIZE, "Enlarge the window to full size"},
    {AFX_IDS_SCNEXTWINDOW, "Switch to the next document window"},
    {AFX_IDS_SCPREVWINDOW, "Switch to the previous document window"},
    {AFX_IDS_SCCLOSE, "Close the active window and prompts to save the documents"},
    {AFX_IDS_SCRESTORE, "Restore the window to normal size"},
    {AFX_IDS_SCTASKLIST, "Activate Task List"},
    {AFX_IDS_MDICHILD, "Activate this window"},
    {AFX_IDS_PREVIEW_CLOSE, "Close print preview mode\nCancel Preview"},
});

// Equal neighbours fail as well as ones in the wrong order, so an id has at most one string.
// Counting starts at 1 because each row is compared with the one before it.
constexpr bool idsAscend(std::span<const StringRow> rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].id >= rows[i].id) return false;
    }
    return true;
}
// The search in stringOf halves the table and could miss a row that is out of order, so the build
// stops instead. A new string goes in where its id's number puts it, not beside related texts.
static_assert(idsAscend(kStrings), "string rows must stay in ascending id order");

// Menu IDR_MAINFRAME: no simulator window is open.
constexpr std::array kMainFile = std::to_array<MenuEntry>({
    {"&New\tCtrl+N", ID_FILE_NEW},
    {"&Open...\tCtrl+O", ID_FILE_OPEN},
    {"", 0},
    {"P&rint Setup...", ID_FILE_PRINT_SETUP},
    {"", 0},
    {"Recent File", ID_FILE_MRU_FILE1, true},
    {"", 0},
    {"E&xit", ID_APP_EXIT},
});
// This popup and kHelp are used by both menus, so a change to either shows whether or not a
// simulator window is active.
constexpr std::array kView = std::to_array<MenuEntry>({
    {"&Toolbar", ID_VIEW_TOOLBAR},
    {"&Status Bar", ID_VIEW_STATUS_BAR},
});
constexpr std::array kHelp = std::to_array<MenuEntry>({
    {"&About quelvar...", ID_APP_ABOUT},
});
// The training history's commands, which need no simulator: the one popup
// added to this menu, after the program's own. The shooter first, then
// what the history shows and keeps.
constexpr std::array kMainTraining = std::to_array<MenuEntry>({
    {"Shooter...", ID_TRAINING_SHOOTER},
    {"", 0},
    {"Progress...", ID_TRAINING_PROGRESS},
    {"Class Results...", ID_TRAINING_CLASSRESULTS},
    {"Export History...", ID_TRAINING_EXPORT},
    {"Clear History...", ID_TRAINING_CLEAR},
    {"History Location...", ID_TRAINING_HISTORYLOCATION},
});
constexpr std::array kMainPopups = std::to_array<Popup>({
    {"&File", kMainFile},
    {"&View", kView},
    {"&Help", kHelp},
    {"Training", kMainTraining},
});
constexpr Menu kMainFrameMenu{IDR_MAINFRAME, kMainPopups};

// Menu IDR_SHOTTYPE: a simulator window is active. The File popup keeps its
// two leading separators as the resource has them.
constexpr std::array kShotFile = std::to_array<MenuEntry>({
    {"", 0},
    {"", 0},
    {"E&xit", ID_APP_EXIT},
});
// Adjust Scope here carries ID_SCOPE_ADJUST, while the toolbar's button carries ID_ADJUST_SCOPE.
// They are two commands with a row each: the first has a menu text and no toolbar cell, the second
// a toolbar cell and no menu text.
constexpr std::array kScope = std::to_array<MenuEntry>({
    {"Change Zero", ID_SCOPE_ZERO},
    {"Adjust Scope", ID_SCOPE_ADJUST},
    {"Actual Range", ID_SCOPE_RANGE},
    {"Wind", ID_SCOPE_WIND},
});
// These three have counterparts in the Training popup with ids of their own, such as
// ID_TRAINING_FIRE for ID_FIRE_SHOT. The keys are bound to the Training ids, so the rows of these
// three list none.
constexpr std::array kFire = std::to_array<MenuEntry>({
    {"Make the Shot", ID_FIRE_SHOT},
    {"New Situation", ID_FIRE_NEWSITUATION},
    {"Shot Group", ID_FIRE_GROUP},
});
// The Training popup, the one added after the simulator's own: the report,
// the drills and the scope's fit, then the keyboard's aiming, the turrets and
// firing with their keys, then the courses of fire and the range card, then
// the shooter and the training history's commands.
constexpr std::array kTraining = std::to_array<MenuEntry>({
    {"Shot Report", ID_TRAINING_REPORT},
    {"Ranging Drill", ID_TRAINING_DRILL},
    {"Wind Drill", ID_TRAINING_WINDDRILL},
    {"Fit Scope to Window", ID_TRAINING_FITSCOPE},
    {"", 0},
    {"Aim Left\tLeft", ID_TRAINING_LEFT},
    {"Aim Right\tRight", ID_TRAINING_RIGHT},
    {"Aim Up\tUp", ID_TRAINING_UP},
    {"Aim Down\tDown", ID_TRAINING_DOWN},
    {"", 0},
    {"Aim Left 10\tShift+Left", ID_TRAINING_LEFT_TEN},
    {"Aim Right 10\tShift+Right", ID_TRAINING_RIGHT_TEN},
    {"Aim Up 10\tShift+Up", ID_TRAINING_UP_TEN},
    {"Aim Down 10\tShift+Down", ID_TRAINING_DOWN_TEN},
    {"", 0},
    {"Elevation Up\tCtrl+Up", ID_TRAINING_ELEVATION_UP},
    {"Elevation Down\tCtrl+Down", ID_TRAINING_ELEVATION_DOWN},
    {"Windage Left\tCtrl+Left", ID_TRAINING_WINDAGE_LEFT},
    {"Windage Right\tCtrl+Right", ID_TRAINING_WINDAGE_RIGHT},
    {"Elevation Up 10\tCtrl+Shift+Up", ID_TRAINING_ELEVATION_UP_TEN},
    {"Elevation Down 10\tCtrl+Shift+Down", ID_TRAINING_ELEVATION_DOWN_TEN},
    {"Windage Left 10\tCtrl+Shift+Left", ID_TRAINING_WINDAGE_LEFT_TEN},
    {"Windage Right 10\tCtrl+Shift+Right", ID_TRAINING_WINDAGE_RIGHT_TEN},
    {"Zero Farther\tPgUp", ID_TRAINING_ZERO_FARTHER},
    {"Zero Nearer\tPgDown", ID_TRAINING_ZERO_NEARER},
    {"", 0},
    {"Fire\tF", ID_TRAINING_FIRE},
    {"Shot Group\tG", ID_TRAINING_GROUP},
    {"New Situation\tN", ID_TRAINING_NEWSITUATION},
    {"", 0},
    {"Start Course...", ID_TRAINING_STARTCOURSE},
    {"Practice Weak Spots...", ID_TRAINING_WEAKSPOTS},
    {"Next Problem\tCtrl+Return", ID_TRAINING_NEXTPROBLEM},
    {"Stop Course", ID_TRAINING_STOPCOURSE},
    {"Range Card...", ID_TRAINING_RANGECARD},
    {"", 0},
    {"Shooter...", ID_TRAINING_SHOOTER},
    {"Progress...", ID_TRAINING_PROGRESS},
    {"Class Results...", ID_TRAINING_CLASSRESULTS},
    {"Export History...", ID_TRAINING_EXPORT},
    {"Clear History...", ID_TRAINING_CLEAR},
    {"History Location...", ID_TRAINING_HISTORYLOCATION},
});
// A command may stand in both menus, as ID_APP_EXIT does. Its row keeps one text, and the
// assertions below do not compare the two, so change them together.
constexpr std::array kShotPopups = std::to_array<Popup>({
    {"&File", kShotFile},
    {"&View", kView},
    {"&Help", kHelp},
    {"Scope", kScope},
    {"Fire", kFire},
    {"Training", kTraining},
});
constexpr Menu kShotTypeMenu{IDR_SHOTTYPE, kShotPopups};

// A command may have several entries. Their order counts, because keysOf fills a row from the top
// down: ID_EDIT_UNDO gets Ctrl+Z first and Alt+Backspace second.
constexpr std::array kAccelerators = std::to_array<Accelerator>({
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
});

// The Training keys, apart from the accelerator table: each is a command
// that only the simulator's view handles, so with no simulator active it is
// disabled and does nothing. None is one of the accelerators' keys.
constexpr std::array kTrainingKeys = std::to_array<Accelerator>({
    {"Left", ID_TRAINING_LEFT},
    {"Right", ID_TRAINING_RIGHT},
    {"Up", ID_TRAINING_UP},
    {"Down", ID_TRAINING_DOWN},
    {"Shift+Left", ID_TRAINING_LEFT_TEN},
    {"Shift+Right", ID_TRAINING_RIGHT_TEN},
    {"Shift+Up", ID_TRAINING_UP_TEN},
    {"Shift+Down", ID_TRAINING_DOWN_TEN},
    {"F", ID_TRAINING_FIRE},
    {"G", ID_TRAINING_GROUP},
    {"N", ID_TRAINING_NEWSITUATION},
    // Ctrl with it, so that it goes on from the drill's field too, and never
    // presses the focused form button as Enter and Space do.
    {"Ctrl+Return", ID_TRAINING_NEXTPROBLEM},
    // The turrets: keys that mean the same on every keyboard layout.
    {"Ctrl+Up", ID_TRAINING_ELEVATION_UP},
    {"Ctrl+Down", ID_TRAINING_ELEVATION_DOWN},
    {"Ctrl+Left", ID_TRAINING_WINDAGE_LEFT},
    {"Ctrl+Right", ID_TRAINING_WINDAGE_RIGHT},
    {"Ctrl+Shift+Up", ID_TRAINING_ELEVATION_UP_TEN},
    {"Ctrl+Shift+Down", ID_TRAINING_ELEVATION_DOWN_TEN},
    {"Ctrl+Shift+Left", ID_TRAINING_WINDAGE_LEFT_TEN},
    {"Ctrl+Shift+Right", ID_TRAINING_WINDAGE_RIGHT_TEN},
    {"PgUp", ID_TRAINING_ZERO_FARTHER},
    {"PgDown", ID_TRAINING_ZERO_NEARER},
});
// Arrays of different sizes are different types; as spans they fit one loop. The order here is the
// order of the keys in a row. trainingKeysClashWithNothing names its two tables itself, so a
// further table would have to be added there too.
constexpr std::array kKeyTables = {std::span<const Accelerator>(kAccelerators),
                                   std::span<const Accelerator>(kTrainingKeys)};

// Keys are compared as text, so Shift+Ctrl+Up would not count as Ctrl+Shift+Up. Write modifiers in
// the order the tables already use, so that the clash check sees equal keys as equal.
constexpr std::size_t timesBound(std::span<const Accelerator> table, std::string_view keys) {
    std::size_t count = 0;
    for (const Accelerator& accelerator : table) {
        if (accelerator.keys == keys) ++count;
    }
    return count;
}

// The one match allowed among the Training keys is the entry itself. Ctrl+Up counts 0 and 1 and
// passes; were it listed twice, it would count 2 and fail.
constexpr bool trainingKeysClashWithNothing() {
    for (const Accelerator& key : kTrainingKeys) {
        if (timesBound(kAccelerators, key.keys) != 0 || timesBound(kTrainingKeys, key.keys) != 1) {
            return false;
        }
    }
    return true;
}
static_assert(trainingKeysClashWithNothing(),
              "a Training key is bound twice, or is one of the accelerators' keys");

// The order also numbers the buttons: a command's toolbar cell is its place here with the
// separators left out. Inserting a button therefore raises the cell of each one behind it.
constexpr std::array kToolbar = std::to_array<int>({
    ID_APP_ABOUT,
    kSeparator,
    ID_SCOPE_ZERO,
    ID_SCOPE_RANGE,
    ID_ADJUST_SCOPE,
    ID_SCOPE_WIND,
    kSeparator,
    ID_FIRE_NEWSITUATION,
    ID_FIRE_SHOT,
    kSeparator,
    ID_FIRE_GROUP,
});

constexpr std::array kIndicators = std::to_array<int>({
    kSeparator,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
});

// The four numbers and the two texts that repeat them are separate values, none derived from
// another, so a new version number has to be written in all three places.
constexpr Version kVersion{
    1,
    0,
    0,
    1,
    "1, 0, 0, 1",
    "1, 0, 0, 1",
    "QUELVAR MFC Application",
    "QUELVAR",
    "QUELVAR Application",
};

// The pictures as the generator writes them under res/ and as they are
// embedded (resource prefix "/").
constexpr std::array kBitmaps = std::to_array<BitmapFile>({
    {IDR_MAINFRAME, 168, 15, 4, ":/bitmaps/128.bmp"},
    {IDB_SOLDIER_STANDING, 63, 153, 4, ":/bitmaps/132.bmp"},
    {IDB_HOSTAGE, 63, 153, 8, ":/bitmaps/144.bmp"},
    {IDB_BULLSEYE, 63, 63, 4, ":/bitmaps/145.bmp"},
    {IDB_SOLDIER_KNEELING, 63, 153, 4, ":/bitmaps/147.bmp"},
});

constexpr std::array kIcons = std::to_array<IconFile>({
    {IDR_MAINFRAME, ":/icons/128.ico"},
    {IDR_SHOTTYPE, ":/icons/129.ico"},
});

constexpr std::array kThemeIcons = std::to_array<ThemeIconFile>({
    {16, ":/icons/hicolor/16.png"},
    {24, ":/icons/hicolor/24.png"},
    {32, ":/icons/hicolor/32.png"},
    {48, ":/icons/hicolor/48.png"},
    {64, ":/icons/hicolor/64.png"},
    {128, ":/icons/hicolor/128.png"},
    {256, ":/icons/hicolor/256.png"},
});

constexpr std::optional<std::string_view> stringOf(int id) {
    // Finds the first row whose id is not below the wanted one. That is the right row, a later one
    // or the end, so the result still has to be tested.
    const auto row = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                                      [](const StringRow& r, int wanted) { return r.id < wanted; });
    // The end is tested first, as there is no row to read there when id is above every listed one.
    // The second test catches an id that falls between two rows. Both give nullopt, which differs
    // from a row with an empty text.
    if (row == kStrings.end() || row->id != id) return std::nullopt;
    return row->text;
}

// A command's string split at its line breaks: part 0 is the prompt,
// part 1 the tooltip.
constexpr std::string_view partOf(int id, int part) {
    // An id without a string and a string with too few parts both give an empty view. The
    // backslash in the string of ID_SCOPE_ADJUST is an ordinary character here, so part 0 is that
    // whole string and part 1 is empty.
    const std::optional<std::string_view> text = stringOf(id);
    if (!text) return {};
    std::string_view rest = *text;
    // Each pass drops one line together with its break. For ID_FILE_NEW and part 1 the break is at
    // 21, so 22 characters go and "New" is left. IDR_SHOTTYPE begins with a break, so its part 0
    // is empty and its part 1 is "Quelvar".
    for (int i = 0; i < part; ++i) {
        const std::size_t lineBreak = rest.find('\n');
        if (lineBreak == std::string_view::npos) return {};
        rest.remove_prefix(lineBreak + 1);
    }
    // On the last line find gives npos, and substr then takes all that is left, so a text needs no
    // closing break.
    return rest.substr(0, rest.find('\n'));
}

// ---------------------------------------------------------------------------
// The command rows, gathered from the tables above while the program is built.

constexpr std::array kMenus = {&kShotTypeMenu, &kMainFrameMenu};

// The entry text of `id`, menu 129 first (both menus give a shared entry the
// same text); empty when no menu lists it.
constexpr std::string_view menuTextOf(int id) {
    // The text comes back as the table has it, with the ampersand and the key after the tab:
    // ID_FILE_NEW gives "&New", a tab and "Ctrl+N". The simulator's menu does not list that
    // command, so the search goes on to the second menu.
    for (const Menu* menu : kMenus) {
        for (const Popup& popup : menu->popups) {
            for (const MenuEntry& entry : popup.entries) {
                if (entry.command == id && !entry.text.empty()) return entry.text;
            }
        }
    }
    return {};
}

// Counts buttons, not entries: ID_FIRE_NEWSITUATION is at index 7 of kToolbar, but two separators
// precede it, so its cell is 5. A command without a button gives kNoToolbarCell.
constexpr int toolbarCellOf(int id) {
    int cell = 0;
    for (const int entry : kToolbar) {
        // Skipped before the comparison, so a separator neither takes a number nor can be found as
        // a button.
        if (entry == kSeparator) continue;
        if (entry == id) return cell;
        ++cell;
    }
    return kNoToolbarCell;
}

// Counts without a limit, while keysOf stops when a row is full. keysFitTheRows needs this full
// number to notice a key that keysOf left out.
constexpr std::size_t keyCountOf(int id) {
    std::size_t count = 0;
    for (const std::span<const Accelerator> table : kKeyTables) {
        for (const Accelerator& accelerator : table) {
            if (accelerator.command == id) ++count;
        }
    }
    return count;
}

// The accelerators' keys first, then the Training keys.
constexpr std::array<std::string_view, CommandRow::kMaxKeys> keysOf(int id) {
    // The slots start empty and are filled from the front, so the first empty view marks the end
    // of a command's keys when the row is not full.
    std::array<std::string_view, CommandRow::kMaxKeys> keys{};
    std::size_t count = 0;
    for (const std::span<const Accelerator> table : kKeyTables) {
        for (const Accelerator& accelerator : table) {
            // Without the limit, one key too many would be written past the array and the build
            // would fail in here. With it the rows are still built, and the assertion on kMaxKeys
            // gives its own message.
            if (accelerator.command == id && count < keys.size()) keys[count++] = accelerator.keys;
        }
    }
    return keys;
}

// The values stand in the order of CommandRow's members, so change the two together. For
// ID_EDIT_UNDO the menu text is empty, the prompt is "Undo the last action", the tooltip is
// "Undo", there is no toolbar cell, and two keys are set.
constexpr CommandRow rowOf(int id, std::string_view name) {
    return {id, name, menuTextOf(id), partOf(id, 0), partOf(id, 1), toolbarCellOf(id), keysOf(id)};
}

// Reads the list that gave kSymbols its commands again, with another macro body. Each command so
// gets a row, in the order of commands.def, even when no menu, key or button names it.
constexpr std::array kCommandRows = std::to_array<CommandRow>({
#define QUELVAR_COMMAND(name, id) rowOf(name, #name),
#include "res/commands.def"
});

constexpr bool isCommand(int id) {
    for (const CommandRow& row : kCommandRows) {
        if (row.id == id) return true;
    }
    return false;
}

// Whatever a menu, a key or a toolbar button names is one of the commands, and
// no command has more keys than a row holds.
constexpr bool tablesNameCommandsOnly() {
    for (const Menu* menu : kMenus) {
        for (const Popup& popup : menu->popups) {
            for (const MenuEntry& entry : popup.entries) {
                // A separator names no command and would otherwise fail the check.
                if (entry.command != kSeparator && !isCommand(entry.command)) return false;
            }
        }
    }
    for (const std::span<const Accelerator> table : kKeyTables) {
        for (const Accelerator& accelerator : table) {
            if (!isCommand(accelerator.command)) return false;
        }
    }
    // A button need not have a menu entry or a key, as ID_ADJUST_SCOPE shows, so the loops above
    // do not cover the toolbar.
    for (const int entry : kToolbar) {
        if (entry != kSeparator && !isCommand(entry)) return false;
    }
    return true;
}
// The rows are gathered by starting from the commands, so an id that commands.def lacks would just
// be absent from them. This turns that silent gap into a build error.
static_assert(
    tablesNameCommandsOnly(),
    "a menu entry, key or toolbar button names an id that res/commands.def does not list");

// Undo, cut, copy and paste have two keys each, so kMaxKeys cannot go below 2. Raise it before
// giving a command more keys than it allows.
constexpr bool keysFitTheRows() {
    for (const CommandRow& row : kCommandRows) {
        if (keyCountOf(row.id) > CommandRow::kMaxKeys) return false;
    }
    return true;
}
static_assert(keysFitTheRows(), "a command has more keys than CommandRow::kMaxKeys");

}  // namespace

// The view is of constant data that lasts as long as the program, so it may be kept. The same
// holds for the spans, references and pointers returned below.
std::span<const Symbol> symbols() { return kSymbols; }

// Tests the kind as well, so an id of another kind gives an empty view where symbolName would give
// its name.
std::string_view commandName(int id) {
    for (const Symbol& symbol : kSymbols) {
        if (symbol.id == id && symbol.kind == SymbolKind::Command) return symbol.name;
    }
    return {};
}

std::string_view symbolName(int id) {
    for (const Symbol& symbol : kSymbols) {
        if (symbol.id == id) return symbol.name;
    }
    return {};
}

std::span<const StringRow> strings() { return kStrings; }

// Use this where a missing string must be told from an empty part; promptOf and tooltipOf give an
// empty view for both.
std::optional<std::string_view> loadString(int id) { return stringOf(id); }

std::string_view promptOf(int id) { return partOf(id, 0); }

std::string_view tooltipOf(int id) { return partOf(id, 1); }

const Menu& mainFrameMenu() { return kMainFrameMenu; }
const Menu& shotTypeMenu() { return kShotTypeMenu; }

// The Training keys are not among these; a caller that wants every binding asks for both tables or
// reads the keys in the command rows.
std::span<const Accelerator> accelerators() { return kAccelerators; }

std::span<const Accelerator> trainingKeys() { return kTrainingKeys; }

// Includes the separators, so an index into this view is not a toolbar cell.
std::span<const int> toolbarEntries() { return kToolbar; }

std::span<const CommandRow> commandRows() { return kCommandRows; }

// Walks the rows from the top, because they follow commands.def and nothing here requires that
// list to ascend by id. Null means that the id is no command.
const CommandRow* findCommandRow(int id) {
    for (const CommandRow& row : kCommandRows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

std::span<const int> indicators() { return kIndicators; }

const Version& versionInfo() { return kVersion; }

std::span<const BitmapFile> bitmapFiles() { return kBitmaps; }

// Null when no picture has this id. An id can have an icon and no bitmap, as IDR_SHOTTYPE does, so
// test the result.
const BitmapFile* findBitmapFile(int id) {
    for (const BitmapFile& file : kBitmaps) {
        if (file.id == id) return &file;
    }
    return nullptr;
}

std::span<const IconFile> iconFiles() { return kIcons; }

const IconFile* findIconFile(int id) {
    for (const IconFile& file : kIcons) {
        if (file.id == id) return &file;
    }
    return nullptr;
}

// These files are told apart by size and have no id, so a caller walks the list to pick one.
std::span<const ThemeIconFile> themeIconFiles() { return kThemeIcons; }

}  // namespace res
