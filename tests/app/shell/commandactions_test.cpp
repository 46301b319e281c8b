// The actions built from the command table: one per command, named, with
// text, prompt, tooltip, keys and image, each handing its id to the router.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/commandactions.h"
#include "res/resourcetable.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::WidgetTest;

class CommandActionsTest : public WidgetTest {};

TEST_F(CommandActionsTest, EachCommandBecomesOneDescribedAction) {
    QWidget owner;
    QList<int> routed;
    CommandActions actions(owner, [&](int id) { routed << id; });

    struct Case {
        int id;
        const char* name;
        const char* text;
        const char* prompt;
        const char* tooltip;
        QList<QKeySequence> keys;
        bool image;
    };
    const Case cases[] = {
        {ID_FIRE_SHOT, "ID_FIRE_SHOT", "Make the Shot", "Fire One Shot", "FIRE!!!", {}, true},
        {ID_SCOPE_ADJUST,
         "ID_SCOPE_ADJUST",
         "Adjust Scope",
         "Make Scope Adjustments\\Adjust Scope",
         "Adjust Scope",
         {},
         false},
        {ID_ADJUST_SCOPE,
         "ID_ADJUST_SCOPE",
         "Adjust Scope",
         "Make adjustments to Scope",
         "Adjust Scope",
         {},
         true},
        {ID_FILE_NEW,
         "ID_FILE_NEW",
         "&New\tCtrl+N",
         "Create a new document",
         "New",
         {QKeySequence(Qt::CTRL | Qt::Key_N)},
         false},
        {ID_EDIT_COPY,
         "ID_EDIT_COPY",
         "Copy",
         "",
         "Copy",
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)},
         false},
        // The Training keys are the actions' shortcuts too.
        {ID_TRAINING_LEFT_TEN,
         "ID_TRAINING_LEFT_TEN",
         "Aim Left 10\tShift+Left",
         "Move the point of aim ten pixels to the left",
         "Aim Left 10",
         {QKeySequence(Qt::SHIFT | Qt::Key_Left)},
         false},
        {ID_TRAINING_FIRE,
         "ID_TRAINING_FIRE",
         "Fire\tF",
         "Fire one shot from the keyboard",
         "Fire",
         {QKeySequence(Qt::Key_F)},
         false},
        {ID_APP_ABOUT,
         "ID_APP_ABOUT",
         "&About quelvar...",
         "Display program information, version number and copyright",
         "About",
         {},
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QAction* action = actions.action(each.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(each.name));
        EXPECT_EQ(owner.findChild<QAction*>(QString::fromLatin1(each.name)), action);
        EXPECT_EQ(action->text(), QString::fromLatin1(each.text));
        if (*each.prompt != '\0') {
            EXPECT_EQ(action->statusTip(), QString::fromLatin1(each.prompt));
        }
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(each.tooltip));
        EXPECT_EQ(action->shortcuts(), each.keys);
        EXPECT_EQ(!action->icon().isNull(), each.image);
        EXPECT_TRUE(owner.actions().contains(action));

        routed.clear();
        action->trigger();
        EXPECT_EQ(routed, QList<int>{each.id});
    }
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
