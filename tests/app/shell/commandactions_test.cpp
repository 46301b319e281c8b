// The actions built from the command table: one per command, named, with
// text, prompt, tooltip, keys and image, each handing its id to the router.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/shell/commandactions.h"
#include "res/resourcetable.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::WidgetTest;

class CommandActionsTest : public WidgetTest {};

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every action says what its row says: named after its command, with the
// row's menu entry as its text (a command no menu lists goes by its
// tooltip, or failing that by its name), its prompt, its tooltip, each of
// its keys, its toolbar image if it has a button; and triggered, it hands
// its id to the router.
TEST_F(CommandActionsTest, EachCommandBecomesOneDescribedAction) {
    QWidget owner;
    QList<int> routed;
    CommandActions actions(owner, [&](int id) { routed << id; });
    int described = 0;
    int byTooltip = 0;
    int withTwoKeys = 0;
    for (const res::CommandRow& row : res::commandRows()) {
        QAction* action = actions.action(row.id);
        if (action == nullptr) {
            continue;
        }
        SCOPED_TRACE(std::string(row.name));
        ++described;
        EXPECT_EQ(action->objectName(), fromTable(row.name));
        EXPECT_EQ(owner.findChild<QAction*>(fromTable(row.name)), action);
        if (!row.menuText.empty()) {
            EXPECT_EQ(action->text(), fromTable(row.menuText));
        } else if (!row.tooltip.empty()) {
            EXPECT_EQ(action->text(), fromTable(row.tooltip));
            ++byTooltip;
        } else {
            EXPECT_EQ(action->text(), fromTable(row.name));
        }
        EXPECT_EQ(action->statusTip(), fromTable(row.prompt));
        if (!row.tooltip.empty()) {
            EXPECT_EQ(action->toolTip(), fromTable(row.tooltip));
        }
        // Each key as the table writes it, read back: a key the table
        // misspelt would read as none, or as another.
        QStringList keys;
        for (const std::string_view key : row.keys) {
            if (!key.empty()) keys << fromTable(key);
        }
        QStringList shortcuts;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            shortcuts << shortcut.toString(QKeySequence::PortableText);
        }
        EXPECT_EQ(shortcuts, keys);
        withTwoKeys += keys.size() == 2 ? 1 : 0;
        EXPECT_EQ(!action->icon().isNull(), row.toolbarCell != res::kNoToolbarCell);
        EXPECT_TRUE(owner.actions().contains(action));

        routed.clear();
        action->trigger();
        EXPECT_EQ(routed, QList<int>{row.id});
    }
    // The rows with more to them than a menu entry are among those seen.
    EXPECT_EQ(described, actions.ids().size());
    EXPECT_GT(byTooltip, 0);
    EXPECT_GT(withTwoKeys, 0);
    // The four recent file entries have actions of their own.
    for (int index = 0; index < CommandActions::kRecentFileEntries; ++index) {
        EXPECT_NE(actions.action(CommandActions::recentFileId(index)), nullptr);
    }
    EXPECT_EQ(actions.action(12345), nullptr);
}

// Exactly the commands a menu entry, a key or a toolbar button offers get an
// action, with the four entries of the recent file list; each action carries
// its own row.
TEST_F(CommandActionsTest, TheOfferedCommandsGetOneActionEachFromTheirRows) {
    QWidget owner;
    CommandActions actions(owner, [](int) {});
    const QList<int> expected = {
        ID_ADJUST_SCOPE,
        ID_SCOPE_ZERO,
        ID_SCOPE_ADJUST,
        ID_SCOPE_RANGE,
        ID_FIRE_NEWSITUATION,
        ID_FIRE_SHOT,
        ID_FIRE_GROUP,
        ID_SCOPE_WIND,
        // The Training menu.
        ID_TRAINING_REPORT,
        ID_TRAINING_DRILL,
        ID_TRAINING_LEFT,
        ID_TRAINING_RIGHT,
        ID_TRAINING_UP,
        ID_TRAINING_DOWN,
        ID_TRAINING_LEFT_TEN,
        ID_TRAINING_RIGHT_TEN,
        ID_TRAINING_UP_TEN,
        ID_TRAINING_DOWN_TEN,
        ID_TRAINING_FIRE,
        ID_TRAINING_GROUP,
        ID_TRAINING_NEWSITUATION,
        // The training history's, in both menus' Training popups.
        ID_TRAINING_PROGRESS,
        ID_TRAINING_EXPORT,
        ID_TRAINING_CLEAR,
        // The courses of fire and the range card.
        ID_TRAINING_STARTCOURSE,
        ID_TRAINING_NEXTPROBLEM,
        ID_TRAINING_STOPCOURSE,
        ID_TRAINING_RANGECARD,
        // The scope's fit and the turrets.
        ID_TRAINING_FITSCOPE,
        ID_TRAINING_ELEVATION_UP,
        ID_TRAINING_ELEVATION_DOWN,
        ID_TRAINING_WINDAGE_LEFT,
        ID_TRAINING_WINDAGE_RIGHT,
        ID_TRAINING_ELEVATION_UP_TEN,
        ID_TRAINING_ELEVATION_DOWN_TEN,
        ID_TRAINING_WINDAGE_LEFT_TEN,
        ID_TRAINING_WINDAGE_RIGHT_TEN,
        ID_TRAINING_ZERO_FARTHER,
        ID_TRAINING_ZERO_NEARER,
        // The wind drill.
        ID_TRAINING_WINDDRILL,
        // The shooters and the class results.
        ID_TRAINING_SHOOTER,
        ID_TRAINING_CLASSRESULTS,
        // The coach's course of weak spots.
        ID_TRAINING_WEAKSPOTS,
        // Where the history is kept.
        ID_TRAINING_HISTORYLOCATION,
        ID_FILE_NEW,
        ID_FILE_OPEN,
        ID_FILE_SAVE,
        ID_FILE_PRINT_SETUP,
        ID_FILE_PRINT,
        ID_FILE_MRU_FILE1,
        ID_FILE_MRU_FILE2,
        ID_FILE_MRU_FILE3,
        ID_FILE_MRU_FILE4,
        ID_EDIT_COPY,
        ID_EDIT_CUT,
        ID_EDIT_PASTE,
        ID_EDIT_UNDO,
        ID_APP_ABOUT,
        ID_APP_EXIT,
        ID_NEXT_PANE,
        ID_PREV_PANE,
        ID_VIEW_TOOLBAR,
        ID_VIEW_STATUS_BAR,
    };
    EXPECT_EQ(actions.ids(), expected);
    EXPECT_EQ(owner.actions().size(), expected.size());
    EXPECT_EQ(actions.all().size(), expected.size());

    for (const res::CommandRow& row : res::commandRows()) {
        SCOPED_TRACE(std::string(row.name));
        QAction* action = actions.action(row.id);
        if (!expected.contains(row.id)) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName().toStdString(), row.name);
        EXPECT_EQ(action->statusTip().toStdString(), row.prompt);
        qsizetype keys = 0;
        for (const std::string_view key : row.keys) keys += key.empty() ? 0 : 1;
        EXPECT_EQ(action->shortcuts().size(), keys);
        EXPECT_EQ(!action->icon().isNull(), row.toolbarCell != res::kNoToolbarCell);
    }
}

// Each button's image is its own cell of the strip in bitmap 128, counted
// from the left without the separators, with the strip's field grey made
// transparent so the toolbar's background shows.
TEST_F(CommandActionsTest, EachToolbarImageIsItsOwnCellOfTheStrip) {
    QWidget owner;
    CommandActions actions(owner, [](int) {});
    const res::BitmapFile* file = res::findBitmapFile(IDR_MAINFRAME);
    ASSERT_NE(file, nullptr);
    QImageReader reader(QString::fromLatin1(file->resourcePath.data(),
                                            static_cast<qsizetype>(file->resourcePath.size())),
                        "bmp");
    const QImage strip = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(strip.isNull());

    const QSize cellSize(res::kToolbarButtonWidth, res::kToolbarButtonHeight);
    int cell = 0;
    for (const int id : res::toolbarEntries()) {
        if (id == res::kSeparator) continue;
        SCOPED_TRACE(id);
        QAction* action = actions.action(id);
        ASSERT_NE(action, nullptr);
        const QImage image =
            action->icon().pixmap(cellSize).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), cellSize);
        int ground = 0;
        int figure = 0;
        for (int y = 0; y < cellSize.height(); ++y) {
            for (int x = 0; x < cellSize.width(); ++x) {
                const QRgb expected = strip.pixel(cell * cellSize.width() + x, y);
                const QRgb shown = image.pixel(x, y);
                if (qRgb(qRed(expected), qGreen(expected), qBlue(expected)) ==
                    qRgb(192, 192, 192)) {
                    ++ground;
                    EXPECT_EQ(qAlpha(shown), 0) << x << "," << y;
                } else {
                    ++figure;
                    EXPECT_EQ(shown, expected | 0xFF000000u) << x << "," << y;
                }
            }
        }
        EXPECT_GT(ground, 0);
        EXPECT_GT(figure, 0);
        ++cell;
    }
    EXPECT_EQ(cell * cellSize.width(), strip.width());
}

}  // namespace
