// The resource tables the shell builds its menus, actions, toolbar and status
// bar from: ids and names, the string table with its prompt and tooltip
// halves, the two menus, the accelerators, the toolbar, the indicators and
// the version; and the command rows gathered from them.
#include "res/resourcetable.h"

#include <QKeySequence>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using res::SymbolKind;

// Both sets rely on insert returning false in its second member when the value is already there,
// so one pass over the symbols finds a repeated id or name. Later tests depend on this: a map from
// id to symbol keeps just one of two symbols that share an id.
TEST(SymbolsTest, IdsAndNamesAreEachUsedOnce) {
    std::set<int> ids;
    std::set<std::string_view> names;
    for (const res::Symbol& symbol : res::symbols()) {
        // The trace puts the symbol's name into each failure message, which the second check needs
        // because its own text does not say which name is repeated.
        SCOPED_TRACE(std::string(symbol.name));
        EXPECT_TRUE(ids.insert(symbol.id).second) << "id " << symbol.id << " listed twice";
        EXPECT_TRUE(names.insert(symbol.name).second) << "name listed twice";
    }
}

TEST(SymbolsTest, EachNameCarriesThePrefixOfItsKind) {
    // A symbol needs just one prefix of its kind. The underscore in "ID_" does the sorting:
    // IDC_LEFT has a C as its third character and so does not match as a command.
    // ID_INDICATOR_CAPS does begin with "ID_", yet it is listed as a String, so the kind has to
    // come from the table and cannot be read off the name.
    const std::map<SymbolKind, std::vector<std::string_view>> prefixes = {
        {SymbolKind::Command, {"ID_"}},   {SymbolKind::Control, {"IDC_", "IDOK", "IDCANCEL"}},
        {SymbolKind::Dialog, {"IDD_"}},   {SymbolKind::Bitmap, {"IDB_"}},
        {SymbolKind::Resource, {"IDR_"}}, {SymbolKind::String, {"AFX_IDS_", "ID_INDICATOR_"}},
    };
    for (const res::Symbol& symbol : res::symbols()) {
        SCOPED_TRACE(std::string(symbol.name));
        bool matches = false;
        // at() throws for a kind that has no row in the map, which fails the test, so a new
        // SymbolKind needs its prefixes added here.
        for (std::string_view prefix : prefixes.at(symbol.kind))
            matches = matches || symbol.name.starts_with(prefix);
        EXPECT_TRUE(matches);
        EXPECT_FALSE(symbol.kind == SymbolKind::Command && symbol.name.starts_with("IDC_"));
    }
}

// The cases are looked up in the symbol table, not compared with the whole of it. A symbol missing
// here passes unnoticed, as ID_VIEW_STATUS_BAR (59393) does, while a renamed, renumbered or
// re-sorted one that is listed fails.
TEST(SymbolsTest, TheProgramsOwnIdsAreListedByName) {
    struct Case {
        int id;
        std::string_view name;
        SymbolKind kind;
    };
    // The ids are written as plain numbers on purpose: using the header's constants would let a
    // changed number pass. 1 and 2 are the ids Windows itself gives to OK and Cancel.
    const Case cases[] = {
        {128, "IDR_MAINFRAME", SymbolKind::Resource},
        {129, "IDR_SHOTTYPE", SymbolKind::Resource},
        {130, "IDD_ADJUST_SCOPE", SymbolKind::Dialog},
        {133, "IDD_SET_BDC", SymbolKind::Dialog},
        {138, "IDD_SHOT_FORM", SymbolKind::Dialog},
        {140, "IDD_ACTUAL_RANGE", SymbolKind::Dialog},
        {143, "IDD_WIND", SymbolKind::Dialog},
        {148, "IDD_ABOUT", SymbolKind::Dialog},
        {132, "IDB_SOLDIER_STANDING", SymbolKind::Bitmap},
        {144, "IDB_HOSTAGE", SymbolKind::Bitmap},
        {145, "IDB_BULLSEYE", SymbolKind::Bitmap},
        {147, "IDB_SOLDIER_KNEELING", SymbolKind::Bitmap},
        {1, "IDOK", SymbolKind::Control},
        {2, "IDCANCEL", SymbolKind::Control},
        {1000, "IDC_ADJUST_UP", SymbolKind::Control},
        {1002, "IDC_EDIT_UP", SymbolKind::Control},
        {1003, "IDC_ADJUST_DOWN", SymbolKind::Control},
        {1004, "IDC_EDIT_DOWN", SymbolKind::Control},
        {1005, "IDC_CLEAR", SymbolKind::Control},
        {1006, "IDC_BDC_100", SymbolKind::Control},
        {1007, "IDC_BDC_200", SymbolKind::Control},
        {1008, "IDC_STATIC_1008", SymbolKind::Control},
        {1016, "IDC_LEFT", SymbolKind::Control},
        {1018, "IDC_RIGHT", SymbolKind::Control},
        {1019, "IDC_DOWN", SymbolKind::Control},
        {1020, "IDC_UP", SymbolKind::Control},
        {1021, "IDC_RANGE", SymbolKind::Control},
        {1022, "IDC_STATIC_1022", SymbolKind::Control},
        {1037, "IDC_BDC_300", SymbolKind::Control},
        {1044, "IDC_BDC_1000", SymbolKind::Control},
        {1045, "IDC_EDIT_LEFT", SymbolKind::Control},
        {1046, "IDC_EDIT_RIGHT", SymbolKind::Control},
        {1049, "IDC_ADJUST_LEFT", SymbolKind::Control},
        {1050, "IDC_ADJUST_RIGHT", SymbolKind::Control},
        {1053, "IDC_WIND_SPEED", SymbolKind::Control},
        {1054, "IDC_WIND_DIR", SymbolKind::Control},
        {1056, "IDC_STATIC_1056", SymbolKind::Control},
        {1057, "IDC_ZERO_WIND", SymbolKind::Control},
        {32771, "ID_ADJUST_SCOPE", SymbolKind::Command},
        {32773, "ID_SCOPE_ZERO", SymbolKind::Command},
        {32774, "ID_SCOPE_ADJUST", SymbolKind::Command},
        {32779, "ID_SCOPE_RANGE", SymbolKind::Command},
        {32780, "ID_FIRE_NEWSITUATION", SymbolKind::Command},
        {32784, "ID_FIRE_SHOT", SymbolKind::Command},
        {32785, "ID_FIRE_GROUP", SymbolKind::Command},
        {32786, "ID_SCOPE_WIND", SymbolKind::Command},
        {57344, "AFX_IDS_APP_TITLE", SymbolKind::String},
        {57345, "AFX_IDS_IDLEMESSAGE", SymbolKind::String},
        {57631, "ID_FILE_MRU_FILE16", SymbolKind::Command},
        {57664, "ID_APP_ABOUT", SymbolKind::Command},
        {59137, "ID_INDICATOR_CAPS", SymbolKind::String},
        {61445, "AFX_IDS_PREVIEW_CLOSE", SymbolKind::String},
    };
    // The map keeps pointers to the symbols after the loop has ended, so symbols() must hand out a
    // view of storage that outlives the call. A container returned by value would leave these
    // pointers dangling.
    std::map<int, const res::Symbol*> byId;
    for (const res::Symbol& symbol : res::symbols()) byId[symbol.id] = &symbol;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // The assertion must come before the lookups below: operator[] on an absent id would
        // insert a null pointer, which the next line would then follow. It also ends the test, so
        // cases after a missing id are not checked in that run.
        ASSERT_TRUE(byId.count(c.id));
        EXPECT_EQ(byId[c.id]->name, c.name);
        EXPECT_EQ(byId[c.id]->kind, c.kind);
    }
}

// The empty name has two meanings here: the id belongs to a symbol that is not a command (138 is
// IDD_SHOT_FORM), or to nothing at all (12345). The menu test below uses that to reject any entry
// whose id is not a command.
TEST(SymbolsTest, CommandNameNamesCommandsOnly) {
    EXPECT_EQ(res::commandName(32784), "ID_FIRE_SHOT");
    EXPECT_EQ(res::commandName(57664), "ID_APP_ABOUT");
    EXPECT_EQ(res::commandName(59393), "ID_VIEW_STATUS_BAR");
    EXPECT_EQ(res::commandName(138), "");    // a dialog
    EXPECT_EQ(res::commandName(12345), "");  // nothing
}

// Unlike commandName, this lookup ignores the kind, so 138 gives its dialog name here and an empty
// name there. Id 0 has a name too, ID_SEPARATOR, so a non-empty result does not prove that an id
// can be carried out as a command.
TEST(SymbolsTest, SymbolNameNamesEveryKind) {
    EXPECT_EQ(res::symbolName(1016), "IDC_LEFT");
    EXPECT_EQ(res::symbolName(138), "IDD_SHOT_FORM");
    EXPECT_EQ(res::symbolName(59137), "ID_INDICATOR_CAPS");
    EXPECT_EQ(res::symbolName(32784), "ID_FIRE_SHOT");
    EXPECT_EQ(res::symbolName(0), "ID_SEPARATOR");
    EXPECT_EQ(res::symbolName(12345), "");
    // The round trip from id to name can hold for the whole table only while no two symbols with
    // different names share an id.
    for (const res::Symbol& symbol : res::symbols())
        EXPECT_EQ(res::symbolName(symbol.id), symbol.name);
}

TEST(StringsTest, RowIdsAscendWithoutRepeats) {
    const auto rows = res::strings();
    // Starting at 1 gives each row a predecessor to compare with. Comparing neighbours is enough,
    // since strictly rising neighbours put the whole table in order, and the strict comparison
    // also rules out equal ids.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].id, rows[i].id) << "row " << i;
}

// Strings split into the status-bar prompt and the tooltip at their first
// line break; one without a break is all prompt, and an id without a string
// has neither. (The commands' own halves are in the rows' table below.)
TEST(StringsTest, StringsSplitIntoPromptAndTooltip) {
    struct Case {
        int id;
        std::string_view prompt, tooltip;
    };
    // For 61445 the stored string is the two halves joined by a line break. The last case shows
    // that a missing string gives the same two empty halves as an empty one would; a caller that
    // must tell them apart has to ask loadString, whose result can be without a value.
    const Case cases[] = {
        {61445, "Close print preview mode", "Cancel Preview"},
        {57345, "Ready", ""},
        {61184, "Change the window size", ""},
        {32774, "Make Scope Adjustments\\Adjust Scope", ""},  // a backslash, no break
        {1016, "", ""},                                       // a form button: no string
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(res::promptOf(c.id), c.prompt);
        EXPECT_EQ(res::tooltipOf(c.id), c.tooltip);
    }
}

// The expected length is 22 for "Make Scope Adjustments", 1 for the backslash and 12 for "Adjust
// Scope", 35 in all. The backslash therefore sits at index 22. Were it read as the start of an
// escape or turned into a line break, the prompt and the tooltip would split differently.
TEST(StringsTest, AdjustScopeStringHoldsARealBackslashAndNoLineBreak) {
    const auto text = res::loadString(32774);
    // The check on the optional has to stop the test before the lines below look inside it.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), std::string_view("Make Scope Adjustments").size() + 1 + 12);
    EXPECT_EQ(text->find('\n'), std::string_view::npos);
    EXPECT_EQ(text->at(22), '\\');
}

// String 129 is seven fields parted by six line breaks: empty, Quelvar, Quelvar, empty, empty,
// Quelvar.Document, Quelvar Document. A field is known by its position, so dropping an empty one
// would shift those after it.
TEST(StringsTest, DocumentStringKeepsItsEmptyFields) {
    EXPECT_EQ(res::loadString(128), "quelvar");
    EXPECT_EQ(res::loadString(57344), "quelvar");
    EXPECT_EQ(res::loadString(129), "\nQuelvar\nQuelvar\n\n\nQuelvar.Document\nQuelvar Document");
    EXPECT_EQ(res::promptOf(129), "");  // no window title of its own
    // The tooltip ends at the second line break: everything after the first break would be
    // "Quelvar", another "Quelvar" and the remaining fields, but just the first of these comes
    // back.
    EXPECT_EQ(res::tooltipOf(129), "Quelvar");
}

// This checks that the framework's strings exist and are not empty, then compares a sample of them
// word for word. The ids standing alone are gathered first and the contiguous blocks are appended
// to them.
TEST(StringsTest, FrameworkRowsArePresent) {
    std::vector<int> ids = {57345, 57609, 57664, 57665, 57680, 57681,
                            59392, 59393, 61202, 61203, 61215, 61445};
    // Both ends belong to the range: 57616 to 57631 adds 16 ids, one for each recent-file command.
    const auto range = [&](int from, int to) {
        for (int id = from; id <= to; ++id) ids.push_back(id);
    };
    // The block stops at 57607 because 57608 has no string, which the end of this test checks.
    // 57609 is therefore listed on its own above.
    range(57600, 57607);
    range(57616, 57631);
    range(57632, 57637);
    range(57640, 57644);
    range(57648, 57653);
    range(59136, 59141);
    range(61184, 61190);
    for (int id : ids) {
        SCOPED_TRACE(id);
        const auto text = res::loadString(id);
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->empty());
    }
    // The sixteen recent-file rows share one text without a line break, so each has a prompt and
    // no tooltip.
    for (int id = 57616; id <= 57631; ++id)
        EXPECT_EQ(res::loadString(id), "Open this document") << id;
    const std::vector<std::string_view> indicators = {"EXT", "CAP", "NUM", "SCRL", "OVR", "REC"};
    // The labels are matched by offset from 59136: 59137 is CAP, 59138 is NUM and 59139 is SCRL.
    // The status bar's indicator list, tested further down, uses those three.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(res::loadString(59136 + i), indicators[static_cast<std::size_t>(i)]);
    EXPECT_EQ(res::loadString(57601), "Open an existing document\nOpen");
    EXPECT_EQ(res::loadString(57606), "Change the printer and printing options\nPrint Setup");
    EXPECT_EQ(res::loadString(59393), "Show or hide the status bar\nToggle StatusBar");
    // A missing row must give no value at all, not an empty string.
    EXPECT_FALSE(res::loadString(57608).has_value());  // not one of the rows
    EXPECT_FALSE(res::loadString(0).has_value());
}

// A menu written out one line per entry: "Popup|command[|grayed]", a
// separator as "-". The entries' words are their commands' rows'
// (CommandRowsTest below holds both to each other).
std::vector<std::string> linesOf(const res::Menu& menu) {
    std::vector<std::string> lines;
    for (const res::Popup& popup : menu.popups) {
        // A popup without entries adds no line, so it would not show up in the listing.
        for (const res::MenuEntry& entry : popup.entries) {
            // Separators are singled out before the name lookup and become "-". An entry whose id
            // is no command gives an empty name, such as "Scope|", and so fails against the
            // expected lines. A disabled entry gets its mark after the name, as in
            // "&File|ID_FILE_MRU_FILE1|grayed".
            std::string line =
                std::string(popup.text) + "|" +
                (entry.command == res::kSeparator ? std::string("-")
                                                  : std::string(res::commandName(entry.command)));
            if (entry.grayed) line += "|grayed";
            lines.push_back(line);
        }
    }
    return lines;
}

// The whole lists are compared, so an entry that is added, lost or moved fails here, separators
// included. The entries' visible words are not part of the lines; they are held to the command
// rows in CommandRowsTest.
TEST(MenusTest, MainFrameMenuIsAsListed) {
    EXPECT_EQ(res::mainFrameMenu().id, 128);
    const std::vector<std::string> expected = {
        "&File|ID_FILE_NEW",
        "&File|ID_FILE_OPEN",
        "&File|-",
        "&File|ID_FILE_PRINT_SETUP",
        "&File|-",
        "&File|ID_FILE_MRU_FILE1|grayed",
        "&File|-",
        "&File|ID_APP_EXIT",
        "&View|ID_VIEW_TOOLBAR",
        "&View|ID_VIEW_STATUS_BAR",
        "&Help|ID_APP_ABOUT",
        // The one popup added after the program's own: the shooter and the
        // training history's commands, which need no simulator.
        "Training|ID_TRAINING_SHOOTER",
        "Training|-",
        "Training|ID_TRAINING_PROGRESS",
        "Training|ID_TRAINING_CLASSRESULTS",
        "Training|ID_TRAINING_EXPORT",
        "Training|ID_TRAINING_CLEAR",
        "Training|ID_TRAINING_HISTORYLOCATION",
    };
    EXPECT_EQ(linesOf(res::mainFrameMenu()), expected);
}

// Firing, the shot group and a new situation each appear under Fire and again under Training, as
// different commands: ID_FIRE_SHOT is 32784 and ID_TRAINING_FIRE is 33010. That lets the Training
// entry show its key while the Fire entry stays without one.
TEST(MenusTest, ShotTypeMenuIsAsListed) {
    EXPECT_EQ(res::shotTypeMenu().id, 129);
    const std::vector<std::string> expected = {
        "&File|-",
        "&File|-",
        "&File|ID_APP_EXIT",
        "&View|ID_VIEW_TOOLBAR",
        "&View|ID_VIEW_STATUS_BAR",
        "&Help|ID_APP_ABOUT",
        "Scope|ID_SCOPE_ZERO",
        "Scope|ID_SCOPE_ADJUST",
        "Scope|ID_SCOPE_RANGE",
        "Scope|ID_SCOPE_WIND",
        "Fire|ID_FIRE_SHOT",
        "Fire|ID_FIRE_NEWSITUATION",
        "Fire|ID_FIRE_GROUP",
        // The one popup added beside the simulator's own, after them.
        "Training|ID_TRAINING_REPORT",
        "Training|ID_TRAINING_DRILL",
        "Training|ID_TRAINING_WINDDRILL",
        "Training|ID_TRAINING_FITSCOPE",
        "Training|-",
        "Training|ID_TRAINING_LEFT",
        "Training|ID_TRAINING_RIGHT",
        "Training|ID_TRAINING_UP",
        "Training|ID_TRAINING_DOWN",
        "Training|-",
        "Training|ID_TRAINING_LEFT_TEN",
        "Training|ID_TRAINING_RIGHT_TEN",
        "Training|ID_TRAINING_UP_TEN",
        "Training|ID_TRAINING_DOWN_TEN",
        "Training|-",
        "Training|ID_TRAINING_ELEVATION_UP",
        "Training|ID_TRAINING_ELEVATION_DOWN",
        "Training|ID_TRAINING_WINDAGE_LEFT",
        "Training|ID_TRAINING_WINDAGE_RIGHT",
        "Training|ID_TRAINING_ELEVATION_UP_TEN",
        "Training|ID_TRAINING_ELEVATION_DOWN_TEN",
        "Training|ID_TRAINING_WINDAGE_LEFT_TEN",
        "Training|ID_TRAINING_WINDAGE_RIGHT_TEN",
        "Training|ID_TRAINING_ZERO_FARTHER",
        "Training|ID_TRAINING_ZERO_NEARER",
        "Training|-",
        "Training|ID_TRAINING_FIRE",
        "Training|ID_TRAINING_GROUP",
        "Training|ID_TRAINING_NEWSITUATION",
        "Training|-",
        "Training|ID_TRAINING_STARTCOURSE",
        "Training|ID_TRAINING_WEAKSPOTS",
        "Training|ID_TRAINING_NEXTPROBLEM",
        "Training|ID_TRAINING_STOPCOURSE",
        "Training|ID_TRAINING_RANGECARD",
        "Training|-",
        "Training|ID_TRAINING_SHOOTER",
        "Training|ID_TRAINING_PROGRESS",
        "Training|ID_TRAINING_CLASSRESULTS",
        "Training|ID_TRAINING_EXPORT",
        "Training|ID_TRAINING_CLEAR",
        "Training|ID_TRAINING_HISTORYLOCATION",
    };
    EXPECT_EQ(linesOf(res::shotTypeMenu()), expected);
}

TEST(MenusTest, TheSimulatorsOwnPopupsKeepNoKeyTextAndNoMnemonic) {
    // Scope, Fire and the added Training popup carry no mnemonic; only the
    // Training entries show keys, which are theirs.
    for (const res::Popup& popup : res::shotTypeMenu().popups) {
        const std::string_view title = popup.text;
        // The File, View and Help popups do carry a mnemonic and are passed over. The popups are
        // picked by title, so one that was renamed would be skipped here without a failure; the
        // listing test above is what notices the new title.
        if (title != "Scope" && title != "Fire" && title != "Training") continue;
        SCOPED_TRACE(std::string(title));
        EXPECT_EQ(title.find('&'), std::string_view::npos);
        for (const res::MenuEntry& entry : popup.entries) {
            EXPECT_EQ(entry.text.find('&'), std::string_view::npos) << entry.text;
            // A tab parts an entry's label from the key shown beside it, as in "Fire\tF". Training
            // entries may have one, the simulator's own may not.
            if (title != "Training") {
                EXPECT_EQ(entry.text.find('\t'), std::string_view::npos) << entry.text;
            }
        }
    }
}

TEST(MenusTest, EveryMenuCommandIsANamedCommandWithAPrompt) {
    // The loop takes the addresses of the two menus, so both functions must go on returning
    // references to menus that stay in place.
    for (const res::Menu* menu : {&res::mainFrameMenu(), &res::shotTypeMenu()}) {
        for (const res::Popup& popup : menu->popups) {
            for (const res::MenuEntry& entry : popup.entries) {
                // A separator must have no text. It is skipped before the checks below, which ask
                // for a command name and a prompt.
                if (entry.command == 0) {
                    EXPECT_TRUE(entry.text.empty());
                    continue;
                }
                SCOPED_TRACE(std::string(entry.text));
                // commandName is empty for dialogs, controls and unknown ids alike, so this also
                // catches an entry that carries the id of another kind of symbol.
                EXPECT_FALSE(res::commandName(entry.command).empty());
                EXPECT_FALSE(res::promptOf(entry.command).empty());
            }
        }
    }
}

TEST(AcceleratorsTest, KeysAreAsListedAndReadAsSingleKeySequences) {
    struct Case {
        std::string_view keys;
        int command;
    };
    // The order counts, because the tables are compared index by index and a command's row lists
    // its keys in the same order. A command may have several keys, as 57643 has Ctrl+Z and
    // Alt+Backspace, but a key may have just one command.
    const Case expected[] = {
        {"Ctrl+N", 57600},    {"Ctrl+O", 57601},   {"Ctrl+S", 57603},
        {"Ctrl+P", 57607},    {"Ctrl+Z", 57643},   {"Ctrl+X", 57635},
        {"Ctrl+C", 57634},    {"Ctrl+V", 57637},   {"Alt+Backspace", 57643},
        {"Shift+Del", 57635}, {"Ctrl+Ins", 57634}, {"Shift+Ins", 57637},
        {"F6", 57680},        {"Shift+F6", 57681},
    };
    const auto table = res::accelerators();
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(table.size(), std::size(expected));
    std::set<QString> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].keys));
        EXPECT_EQ(table[i].keys, expected[i].keys);
        EXPECT_EQ(table[i].command, expected[i].command);
        // A string_view need not end in a null character, so the text is built from its pointer
        // and length.
        const QString text =
            QString::fromUtf8(table[i].keys.data(), static_cast<qsizetype>(table[i].keys.size()));
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        // Qt reads a comma-separated text as several keys pressed in turn, and such a text would
        // count more than one.
        EXPECT_EQ(sequence.count(), 1);
        // Writing the sequence back must give the same text, so the table has to use Qt's own
        // portable spelling: a name that Qt reads but writes another way fails here. It also makes
        // the text comparison for doubled keys dependable.
        EXPECT_EQ(sequence.toString(QKeySequence::PortableText), text);
        EXPECT_TRUE(seen.insert(sequence.toString(QKeySequence::PortableText)).second)
            << "key bound twice";
    }
}

// Each key is written in two places, in the key table and after the tab in the command's menu
// text. This test holds them together, so changing a key means changing both, and the expected
// table here as well.
TEST(TrainingKeysTest, AreAsListedEachTheKeyTextOfItsEntry) {
    struct Case {
        std::string_view keys;
        int command;
    };
    const Case expected[] = {
        {"Left", 33002},
        {"Right", 33003},
        {"Up", 33004},
        {"Down", 33005},
        {"Shift+Left", 33006},
        {"Shift+Right", 33007},
        {"Shift+Up", 33008},
        {"Shift+Down", 33009},
        {"F", 33010},
        {"G", 33011},
        {"N", 33012},
        {"Ctrl+Return", 33031},
        // The turrets: a click, ten clicks, a step of the zero.
        {"Ctrl+Up", 33040},
        {"Ctrl+Down", 33041},
        {"Ctrl+Left", 33042},
        {"Ctrl+Right", 33043},
        {"Ctrl+Shift+Up", 33044},
        {"Ctrl+Shift+Down", 33045},
        {"Ctrl+Shift+Left", 33046},
        {"Ctrl+Shift+Right", 33047},
        {"PgUp", 33048},
        {"PgDown", 33049},
    };
    const auto table = res::trainingKeys();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].keys));
        EXPECT_EQ(table[i].keys, expected[i].keys);
        EXPECT_EQ(table[i].command, expected[i].command);
        // The Training entry of the command shows exactly this key.
        const res::CommandRow* row = res::findCommandRow(table[i].command);
        ASSERT_NE(row, nullptr);
        const std::size_t tab = row->menuText.find('\t');
        // Without this assertion a text lacking a tab would go on to the next line, where npos + 1
        // wraps round to 0 and the whole menu text would be compared with the key.
        ASSERT_NE(tab, std::string_view::npos) << row->menuText;
        // For "Aim Left 10\tShift+Left" the tab is at index 11, so the text from index 12 on,
        // "Shift+Left", must equal the table's key.
        EXPECT_EQ(row->menuText.substr(tab + 1), table[i].keys);
    }
}

TEST(TrainingKeysTest, NoneIsBoundTwiceOrClashesWithTheAccelerators) {
    // As the shell reads them: one key sequence each, distinct across both
    // tables, and none that the accelerators or the window keys use.
    const auto sequenceOf = [](std::string_view keys) {
        return QKeySequence::fromString(
            QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())),
            QKeySequence::PortableText);
    };
    // The set is filled with the keys already taken before the training keys are tried against it.
    // Qt's portable text serves as the value, so two spellings of one key sequence would meet as
    // the same entry.
    std::set<QString> bound;
    for (const res::Accelerator& accelerator : res::accelerators()) {
        bound.insert(sequenceOf(accelerator.keys).toString(QKeySequence::PortableText));
    }
    // These window keys are in neither table and are written out here by hand; a further one that
    // the training keys must avoid has to be added to this list.
    for (const char* windowKey : {"Ctrl+F4", "Ctrl+F6", "Ctrl+Shift+F6"}) {
        bound.insert(sequenceOf(windowKey).toString(QKeySequence::PortableText));
    }
    for (const res::Accelerator& key : res::trainingKeys()) {
        SCOPED_TRACE(std::string(key.keys));
        const QKeySequence sequence = sequenceOf(key.keys);
        EXPECT_EQ(sequence.count(), 1);
        EXPECT_FALSE(sequence.isEmpty());
        // Each training key joins the set as it is checked, so the same test finds a clash with
        // the keys above and a repeat within the training table.
        EXPECT_TRUE(bound.insert(sequence.toString(QKeySequence::PortableText)).second)
            << "bound twice, or one of the accelerators";
    }
}

TEST(ToolbarTest, ElevenEntriesInOrderWithOneImageEachButton) {
    const std::vector<int> expected = {57664, 0,     32773, 32779, 32771, 32786,
                                       0,     32780, 32784, 0,     32785};
    const auto entries = res::toolbarEntries();
    // The entries are copied into a vector so that the order and the number are compared at once:
    // eight buttons and three separators.
    EXPECT_EQ(std::vector<int>(entries.begin(), entries.end()), expected);

    int buttons = 0;
    for (int command : entries) {
        // Separators have no picture in the strip, so they are not counted as buttons.
        if (command == res::kSeparator) continue;
        ++buttons;
        SCOPED_TRACE(command);
        EXPECT_FALSE(res::tooltipOf(command).empty());
    }
    const res::BitmapFile* strip = res::findBitmapFile(IDR_MAINFRAME);
    ASSERT_NE(strip, nullptr);
    // The strip holds the button pictures side by side with no gap. It is 168 pixels wide, so
    // eight buttons make each one 21 wide; adding a button means widening the bitmap by one
    // picture as well.
    EXPECT_EQ(strip->width, buttons * res::kToolbarButtonWidth);
    EXPECT_EQ(strip->height, res::kToolbarButtonHeight);
}

// The words of every command: its menu entry (none where no menu lists
// it, "\t" before its key text), its status-bar prompt and its tooltip,
// "name|menu entry|prompt|tooltip", in the order of res/commands.def. This
// is the one table of them; every other test reads a command's words from
// its row.
TEST(CommandRowsTest, EveryCommandHasItsOwnWords) {
    // An empty field leaves its bars standing: "||" after the name means no menu entry, and a bar
    // at the end means no tooltip. Neighbouring literals without a comma are joined by the
    // compiler, which is how the long rows are wrapped; a comma forgotten between two rows would
    // merge them and make the list one too short.
    const std::vector<std::string> expected = {
        // The simulator's own commands.
        "ID_ADJUST_SCOPE||Make adjustments to Scope|Adjust Scope",
        "ID_SCOPE_ZERO|Change Zero|Adjust the Bullet Drop Compensator|BDC",
        "ID_SCOPE_ADJUST|Adjust Scope|Make Scope Adjustments\\Adjust Scope|",
        "ID_SCOPE_RANGE|Actual Range|Display Actual Range (If its too tough for you!)|Range",
        "ID_FIRE_NEWSITUATION|New Situation|New Situation Randomly Developed|New Situation",
        "ID_FIRE_SHOT|Make the Shot|Fire One Shot|FIRE!!!",
        "ID_FIRE_GROUP|Shot Group|Show Last 10 Shot Gouping|Shot Group",
        "ID_SCOPE_WIND|Wind|Wind Velocity and Direction|Wind",
        // The Training menu's, beside them.
        "ID_TRAINING_REPORT|Shot Report|Show or hide the shot report beside the simulator|Shot "
        "Report",
        "ID_TRAINING_DRILL|Ranging Drill|Estimate the range before each shot and see how close it "
        "was|Ranging Drill",
        "ID_TRAINING_LEFT|Aim Left\tLeft|Move the point of aim one pixel to the left|Aim Left",
        "ID_TRAINING_RIGHT|Aim Right\tRight|Move the point of aim one pixel to the right|Aim Right",
        "ID_TRAINING_UP|Aim Up\tUp|Move the point of aim one pixel up|Aim Up",
        "ID_TRAINING_DOWN|Aim Down\tDown|Move the point of aim one pixel down|Aim Down",
        "ID_TRAINING_LEFT_TEN|Aim Left 10\tShift+Left|Move the point of aim ten pixels to the "
        "left|Aim Left 10",
        "ID_TRAINING_RIGHT_TEN|Aim Right 10\tShift+Right|Move the point of aim ten pixels to the "
        "right|Aim Right 10",
        "ID_TRAINING_UP_TEN|Aim Up 10\tShift+Up|Move the point of aim ten pixels up|Aim Up 10",
        "ID_TRAINING_DOWN_TEN|Aim Down 10\tShift+Down|Move the point of aim ten pixels down|Aim "
        "Down 10",
        "ID_TRAINING_FIRE|Fire\tF|Fire one shot from the keyboard|Fire",
        "ID_TRAINING_GROUP|Shot Group\tG|Show the last 10 shots on the bullseye|Shot Group",
        "ID_TRAINING_NEWSITUATION|New Situation\tN|Draw a new range, wind and target|New Situation",
        "ID_TRAINING_PROGRESS|Progress...|Show the hit rate and the ranging error of the shots "
        "kept over the days|Progress",
        "ID_TRAINING_EXPORT|Export History...|Write every shot kept in the history to a CSV "
        "file|Export History",
        "ID_TRAINING_CLEAR|Clear History...|Delete every shot and course run kept in the "
        "history|Clear History",
        "ID_TRAINING_STARTCOURSE|Start Course...|Shoot a course of fire from a course file or a "
        "course code|Start Course",
        "ID_TRAINING_NEXTPROBLEM|Next Problem\tCtrl+Return|Go on to the course's next problem|Next "
        "Problem",
        "ID_TRAINING_STOPCOURSE|Stop Course|Stop the course and show its score sheet|Stop Course",
        "ID_TRAINING_RANGECARD|Range Card...|Show a range card for the simulator's zero, clicks "
        "and wind|Range Card",
        "ID_TRAINING_FITSCOPE|Fit Scope to Window|Show the scope enlarged by the largest whole "
        "factor its window has room for|Fit Scope to Window",
        "ID_TRAINING_ELEVATION_UP|Elevation Up\tCtrl+Up|Turn the elevation one click up, as "
        "Adjust Up in Adjust Scope does|Elevation Up",
        "ID_TRAINING_ELEVATION_DOWN|Elevation Down\tCtrl+Down|Turn the elevation one click down, "
        "as Adjust Down in Adjust Scope does|Elevation Down",
        "ID_TRAINING_WINDAGE_LEFT|Windage Left\tCtrl+Left|Turn the windage one click left, as "
        "Adjust Left in Adjust Scope does|Windage Left",
        "ID_TRAINING_WINDAGE_RIGHT|Windage Right\tCtrl+Right|Turn the windage one click right, "
        "as Adjust Right in Adjust Scope does|Windage Right",
        "ID_TRAINING_ELEVATION_UP_TEN|Elevation Up 10\tCtrl+Shift+Up|Turn the elevation ten "
        "clicks up at once|Elevation Up 10",
        "ID_TRAINING_ELEVATION_DOWN_TEN|Elevation Down 10\tCtrl+Shift+Down|Turn the elevation "
        "ten clicks down at once|Elevation Down 10",
        "ID_TRAINING_WINDAGE_LEFT_TEN|Windage Left 10\tCtrl+Shift+Left|Turn the windage ten "
        "clicks left at once|Windage Left 10",
        "ID_TRAINING_WINDAGE_RIGHT_TEN|Windage Right 10\tCtrl+Shift+Right|Turn the windage ten "
        "clicks right at once|Windage Right 10",
        "ID_TRAINING_ZERO_FARTHER|Zero Farther\tPgUp|Set the zero 100 m farther, as Set BDC "
        "does|Zero Farther",
        "ID_TRAINING_ZERO_NEARER|Zero Nearer\tPgDown|Set the zero 100 m nearer, as Set BDC "
        "does|Zero Nearer",
        "ID_TRAINING_WINDDRILL|Wind Drill|Read the wind from a range flag and call it before each "
        "shot|Wind Drill",
        "ID_TRAINING_SHOOTER|Shooter...|Show who is shooting, and choose or add another "
        "shooter|Shooter",
        "ID_TRAINING_CLASSRESULTS|Class Results...|Compare the shooters' hits and ranging over a "
        "period or on one course code|Class Results",
        "ID_TRAINING_WEAKSPOTS|Practice Weak Spots...|Make a course of fire of the bands and "
        "pictures where your history is weakest|Practice Weak Spots",
        "ID_TRAINING_HISTORYLOCATION|History Location...|Choose where the training history is "
        "kept: a file or a club's server|History Location",
        // The framework's, with its usual words.
        "ID_FILE_NEW|&New\tCtrl+N|Create a new document|New",
        "ID_FILE_OPEN|&Open...\tCtrl+O|Open an existing document|Open",
        "ID_FILE_CLOSE||Close the active document|Close",
        "ID_FILE_SAVE||Save the active document|Save",
        "ID_FILE_SAVE_AS||Save the active document with a new name|Save As",
        "ID_FILE_PAGE_SETUP||Change the printing options|Page Setup",
        "ID_FILE_PRINT_SETUP|P&rint Setup...|Change the printer and printing options|Print Setup",
        "ID_FILE_PRINT||Print the active document|Print",
        "ID_FILE_PRINT_PREVIEW||Display full pages|Print Preview",
        "ID_FILE_MRU_FILE1|Recent File|Open this document|",
        "ID_FILE_MRU_FILE2||Open this document|",
        "ID_FILE_MRU_FILE3||Open this document|",
        "ID_FILE_MRU_FILE4||Open this document|",
        "ID_FILE_MRU_FILE5||Open this document|",
        "ID_FILE_MRU_FILE6||Open this document|",
        "ID_FILE_MRU_FILE7||Open this document|",
        "ID_FILE_MRU_FILE8||Open this document|",
        "ID_FILE_MRU_FILE9||Open this document|",
        "ID_FILE_MRU_FILE10||Open this document|",
        "ID_FILE_MRU_FILE11||Open this document|",
        "ID_FILE_MRU_FILE12||Open this document|",
        "ID_FILE_MRU_FILE13||Open this document|",
        "ID_FILE_MRU_FILE14||Open this document|",
        "ID_FILE_MRU_FILE15||Open this document|",
        "ID_FILE_MRU_FILE16||Open this document|",
        "ID_EDIT_CLEAR||Erase the selection|Erase",
        "ID_EDIT_CLEAR_ALL||Erase everything|Erase All",
        "ID_EDIT_COPY||Copy the selection and put it on the Clipboard|Copy",
        "ID_EDIT_CUT||Cut the selection and put it on the Clipboard|Cut",
        "ID_EDIT_FIND||Find the specified text|Find",
        "ID_EDIT_PASTE||Insert Clipboard contents|Paste",
        "ID_EDIT_REPEAT||Repeat the last action|Repeat",
        "ID_EDIT_REPLACE||Replace specific text with different text|Replace",
        "ID_EDIT_SELECT_ALL||Select the entire document|Select All",
        "ID_EDIT_UNDO||Undo the last action|Undo",
        "ID_EDIT_REDO||Redo the previously undone action|Redo",
        "ID_WINDOW_NEW||Open another window for the active document|New Window",
        "ID_WINDOW_ARRANGE||Arrange icons at the bottom of the window|Arrange Icons",
        "ID_WINDOW_CASCADE||Arrange windows so they overlap|Cascade Windows",
        "ID_WINDOW_TILE_HORZ||Arrange windows as non-overlapping tiles|Tile Windows",
        "ID_WINDOW_TILE_VERT||Arrange windows as non-overlapping tiles|Tile Windows",
        "ID_WINDOW_SPLIT||Split the active window into panes|Split",
        "ID_APP_ABOUT|&About quelvar...|Display program information, version number and "
        "copyright|About",
        "ID_APP_EXIT|E&xit|Quit the application; prompts to save documents|Exit",
        "ID_NEXT_PANE||Switch to the next window pane|Next Pane",
        "ID_PREV_PANE||Switch back to the previous window pane|Previous Pane",
        "ID_VIEW_TOOLBAR|&Toolbar|Show or hide the toolbar|Toggle ToolBar",
        "ID_VIEW_STATUS_BAR|&Status Bar|Show or hide the status bar|Toggle StatusBar",
    };
    const auto rows = res::commandRows();
    // The size check comes first because the loop indexes the expected list by row number. A new
    // command therefore needs its line here, at the same place as in the table.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const res::CommandRow& row = rows[index];
        // string_view has no + for joining, so each field is copied into a string first. The
        // fields are compared as one line, so a failure shows the whole row.
        EXPECT_EQ(std::string(row.name) + "|" + std::string(row.menuText) + "|" +
                      std::string(row.prompt) + "|" + std::string(row.tooltip),
                  expected[index]);
    }
}

// The rows the actions are made from, each as the tables give it: its
// toolbar image, its keys, and whether anything offers it (its words are
// in the table above).
TEST(CommandRowsTest, RowsAreAsTheTablesGiveThem) {
    using Keys = std::vector<std::string_view>;
    constexpr int noCell = res::kNoToolbarCell;
    // The toolbar cell is the button's position among the pictures, not among the toolbar's
    // entries: ID_FIRE_SHOT is at index 8 of the entries, but two separators come before it, so
    // its cell is 6.
    struct Case {
        int id;
        std::string_view name;
        int toolbarCell;
        Keys keys;
        bool offered;
    };
    // This is a sample with each way of being offered: by button, by menu, by key, or by none of
    // them. Having words is not enough, as ID_FILE_CLOSE has a prompt and a tooltip and is still
    // not offered. Being grayed does not matter either, since ID_FILE_MRU_FILE1 counts as offered.
    const Case cases[] = {
        {32784, "ID_FIRE_SHOT", 6, {}, true},
        {32785, "ID_FIRE_GROUP", 7, {}, true},
        {32773, "ID_SCOPE_ZERO", 1, {}, true},
        // On the toolbar only, and in the menus only.
        {32771, "ID_ADJUST_SCOPE", 3, {}, true},
        {32774, "ID_SCOPE_ADJUST", noCell, {}, true},
        {57664, "ID_APP_ABOUT", 0, {}, true},
        {57600, "ID_FILE_NEW", noCell, {"Ctrl+N"}, true},
        // Keys only, two of them in the table's order.
        {57634, "ID_EDIT_COPY", noCell, {"Ctrl+C", "Ctrl+Ins"}, true},
        {57643, "ID_EDIT_UNDO", noCell, {"Ctrl+Z", "Alt+Backspace"}, true},
        {57681, "ID_PREV_PANE", noCell, {"Shift+F6"}, true},
        {59392, "ID_VIEW_TOOLBAR", noCell, {}, true},
        {57616, "ID_FILE_MRU_FILE1", noCell, {}, true},
        // The Training menu's: entries, and keys of their own.
        {33000, "ID_TRAINING_REPORT", noCell, {}, true},
        {33006, "ID_TRAINING_LEFT_TEN", noCell, {"Shift+Left"}, true},
        {33010, "ID_TRAINING_FIRE", noCell, {"F"}, true},
        {33031, "ID_TRAINING_NEXTPROBLEM", noCell, {"Ctrl+Return"}, true},
        {33033, "ID_TRAINING_RANGECARD", noCell, {}, true},
        {33039, "ID_TRAINING_FITSCOPE", noCell, {}, true},
        {33047, "ID_TRAINING_WINDAGE_RIGHT_TEN", noCell, {"Ctrl+Shift+Right"}, true},
        {33049, "ID_TRAINING_ZERO_NEARER", noCell, {"PgDown"}, true},
        {33050, "ID_TRAINING_WINDDRILL", noCell, {}, true},
        {33060, "ID_TRAINING_SHOOTER", noCell, {}, true},
        {33061, "ID_TRAINING_CLASSRESULTS", noCell, {}, true},
        {33070, "ID_TRAINING_WEAKSPOTS", noCell, {}, true},
        // Listed commands that no menu, key or button offers.
        {57617, "ID_FILE_MRU_FILE2", noCell, {}, false},
        {57602, "ID_FILE_CLOSE", noCell, {}, false},
        {57653, "ID_WINDOW_SPLIT", noCell, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const res::CommandRow* row = res::findCommandRow(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, c.id);
        EXPECT_EQ(row->name, c.name);
        EXPECT_EQ(row->toolbarCell, c.toolbarCell);
        // A row has a fixed number of key slots, and the unused ones are empty. The expected keys
        // are copied and filled up with empty texts to that length, so the comparison also proves
        // that nothing is left in the spare slots.
        Keys keys = c.keys;
        keys.resize(res::CommandRow::kMaxKeys);
        EXPECT_EQ(Keys(row->keys.begin(), row->keys.end()), keys);
        EXPECT_EQ(row->offered(), c.offered);
    }
    // Ids that are not commands have no row.
    for (const int id : {0, 128, 138, 1016, 57344, 59137, 12345}) {
        // In turn these are the separator, a resource, a dialog, a control, two strings and an id
        // that no symbol has. The lookup answers null for each of them, so its result must be
        // checked before use.
        EXPECT_EQ(res::findCommandRow(id), nullptr) << id;
    }
}

TEST(CommandRowsTest, EachCommandHasOneRowAndEachRowOneCommand) {
    std::set<int> commands;
    for (const res::Symbol& symbol : res::symbols()) {
        // The separator is left out by its id because it marks a gap in menus and toolbars and has
        // no row, as the lookup of 0 above shows.
        if (symbol.kind == SymbolKind::Command && symbol.id != ID_SEPARATOR)
            commands.insert(symbol.id);
    }
    std::set<int> ids;
    std::set<std::string_view> names;
    for (const res::CommandRow& row : res::commandRows()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " has two rows";
        EXPECT_TRUE(names.insert(row.name).second) << "name has two rows";
        EXPECT_EQ(res::commandName(row.id), row.name);
        // The addresses are compared, not the contents: the lookup must return a pointer into the
        // table that commandRows gives, and that table must stay the same from call to call.
        EXPECT_EQ(res::findCommandRow(row.id), &row);
    }
    // Comparing the sets works in both directions: a command symbol without a row fails, and so
    // does a row whose id is not a command symbol.
    EXPECT_EQ(ids, commands);
}

// Every command that a menu entry, a key or a toolbar button offers has a
// row, and the row carries that entry's text, that key and that button's
// image, whichever of the tables lists it.
TEST(CommandRowsTest, EveryOfferedCommandHasARowThatAgreesWithTheTables) {
    // A row's keys: the accelerators' first, then the Training keys.
    std::map<int, std::vector<std::string_view>> keysOf;
    // The order of the two tables matters because the rows' key slots are compared by position
    // below. Within a table, a command's keys keep their order, so ID_EDIT_UNDO gets Ctrl+Z and
    // then Alt+Backspace.
    for (const auto table : {res::accelerators(), res::trainingKeys()}) {
        for (const res::Accelerator& accelerator : table) {
            // The map gains an entry just for commands that have a key, which lets the last loop
            // of this test ask by count whether a command has one.
            keysOf[accelerator.command].push_back(accelerator.keys);
        }
    }
    for (const auto& [id, keys] : keysOf) {
        SCOPED_TRACE(id);
        const res::CommandRow* row = res::findCommandRow(id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->offered());
        // A command with more keys than a row has slots could not be carried in full, so giving
        // one a further key may mean raising kMaxKeys.
        ASSERT_LE(keys.size(), res::CommandRow::kMaxKeys);
        for (std::size_t i = 0; i < res::CommandRow::kMaxKeys; ++i) {
            // All slots are visited, also those past the command's last key, which must be empty.
            // The condition keeps the index from running past the end of the collected keys.
            EXPECT_EQ(row->keys[i], i < keys.size() ? keys[i] : std::string_view()) << "key " << i;
        }
    }

    // Each menu entry, in both menus: a command listed by both has the same
    // text in each, the one its row carries.
    std::set<int> inMenus;
    for (const res::Menu* menu : {&res::mainFrameMenu(), &res::shotTypeMenu()}) {
        for (const res::Popup& popup : menu->popups) {
            for (const res::MenuEntry& entry : popup.entries) {
                if (entry.command == res::kSeparator) continue;
                SCOPED_TRACE(std::string(entry.text));
                const res::CommandRow* row = res::findCommandRow(entry.command);
                ASSERT_NE(row, nullptr);
                EXPECT_TRUE(row->offered());
                // Both menus are held to the same row, so a command listed in both, such as
                // ID_APP_EXIT, cannot have different words in each.
                EXPECT_EQ(row->menuText, entry.text);
                inMenus.insert(entry.command);
            }
        }
    }

    int cell = 0;
    std::set<int> onToolbar;
    for (const int entry : res::toolbarEntries()) {
        if (entry == res::kSeparator) continue;
        SCOPED_TRACE(entry);
        const res::CommandRow* row = res::findCommandRow(entry);
        ASSERT_NE(row, nullptr);
        // The cell advances by one for each button and not for separators; EXPECT_EQ evaluates its
        // arguments once, so counting inside it is exact.
        EXPECT_EQ(row->toolbarCell, cell++);
        onToolbar.insert(entry);
    }

    // And the other way round: a row's fields come from nowhere else.
    for (const res::CommandRow& row : res::commandRows()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.prompt, res::promptOf(row.id));
        EXPECT_EQ(row.tooltip, res::tooltipOf(row.id));
        // Both sides are truth values, so the check fails in either direction: menu text on a row
        // that no menu lists, or a listed command whose row has no text. The two lines below do
        // the same for the toolbar picture and the keys.
        EXPECT_EQ(!row.menuText.empty(), inMenus.count(row.id) == 1);
        EXPECT_EQ(row.toolbarCell != res::kNoToolbarCell, onToolbar.count(row.id) == 1);
        // The first slot stands for all of them, as the loop over the collected keys has shown
        // that slots are filled from the front.
        EXPECT_EQ(!row.keys[0].empty(), keysOf.count(row.id) == 1);
    }
}

TEST(IndicatorsTest, MessagePaneThenCapsNumScroll) {
    const auto indicators = res::indicators();
    // The leading 0 is the message pane, and loadString has no text for it. The others are string
    // ids at the same time, so the labels of the panes come from the string table.
    EXPECT_EQ(std::vector<int>(indicators.begin(), indicators.end()),
              (std::vector<int>{0, 59137, 59138, 59139}));
    EXPECT_EQ(res::loadString(59137), "CAP");
    EXPECT_EQ(res::loadString(59138), "NUM");
    EXPECT_EQ(res::loadString(59139), "SCRL");
}

TEST(VersionTest, ValuesAsTheVersionResourceHasThem) {
    const res::Version& version = res::versionInfo();
    EXPECT_EQ(version.major, 1);
    EXPECT_EQ(version.minor, 0);
    EXPECT_EQ(version.patch, 0);
    EXPECT_EQ(version.build, 1);
    // The version texts are stored apart from the four numbers and written with commas and spaces,
    // so a new version has to be entered in the numbers and in both texts.
    EXPECT_EQ(version.fileVersionText, "1, 0, 0, 1");
    EXPECT_EQ(version.productVersionText, "1, 0, 0, 1");
    EXPECT_EQ(version.fileDescription, "QUELVAR MFC Application");
    EXPECT_EQ(version.internalName, "QUELVAR");
    EXPECT_EQ(version.productName, "QUELVAR Application");
}

TEST(PictureFilesTest, EachBitmapAndIconHasOneFileUnderItsNumber) {
    struct Case {
        int id, width, height, bits;
    };
    // Each case gives id, width, height and bits per pixel. The pictures have 4 bits except 144,
    // which has 8. 128 is the toolbar strip, whose width the toolbar test checks against the
    // number of buttons.
    const Case cases[] = {{128, 168, 15, 4},
                          {132, 63, 153, 4},
                          {144, 63, 153, 8},
                          {145, 63, 63, 4},
                          {147, 63, 153, 4}};
    // The count is needed beside the lookups below, which would not notice a further bitmap in the
    // table.
    EXPECT_EQ(res::bitmapFiles().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const res::BitmapFile* file = res::findBitmapFile(c.id);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->width, c.width);
        EXPECT_EQ(file->height, c.height);
        EXPECT_EQ(file->bitsPerPixel, c.bits);
        EXPECT_EQ(file->resourcePath, ":/bitmaps/" + std::to_string(c.id) + ".bmp");
    }
    EXPECT_EQ(res::findBitmapFile(133), nullptr);  // a dialog, not a bitmap
    // The assertions stop the test before the pointers are followed for the paths below.
    ASSERT_NE(res::findIconFile(128), nullptr);
    ASSERT_NE(res::findIconFile(129), nullptr);
    EXPECT_EQ(res::findIconFile(128)->resourcePath, ":/icons/128.ico");
    EXPECT_EQ(res::findIconFile(129)->resourcePath, ":/icons/129.ico");
    // Bitmaps and icons are numbered separately: 132 is a bitmap and not an icon, while 128 is
    // both, so an id has to be looked up in the table of the kind that is wanted.
    EXPECT_EQ(res::findIconFile(132), nullptr);

    // The theme's sizes in ascending order, each embedded under its size.
    const int themeSizes[] = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(res::themeIconFiles().size(), std::size(themeSizes));
    for (std::size_t i = 0; i < std::size(themeSizes); ++i) {
        // The reference is taken from the result of a call, so themeIconFiles() must give a view
        // of lasting storage, not a container of its own.
        const res::ThemeIconFile& file = res::themeIconFiles()[i];
        SCOPED_TRACE(themeSizes[i]);
        EXPECT_EQ(file.size, themeSizes[i]);
        // The path follows from the size alone: 48 gives ":/icons/hicolor/48.png".
        EXPECT_EQ(file.resourcePath, ":/icons/hicolor/" + std::to_string(themeSizes[i]) + ".png");
    }
}

}  // namespace
