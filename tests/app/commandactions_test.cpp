// The actions built from the command table: one per command, named, with
// text, prompt, tooltip, keys and image, each handing its id to the router.
#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/commandactions.h"
#include "res/resourcetable.h"
#include "tests/support/widgettest.h"

namespace {

class CommandActionsTest : public WidgetTest {};

TEST_F(CommandActionsTest, EachCommandBecomesOneDescribedAction) {
    QWidget owner;
    QList<int> routed;
    // The callback writes to `routed` by reference, so `routed` is declared first and outlives the
    // actions that hold the callback.
    CCommandActions actions(owner, [&](int id) { routed << id; });

    struct Case {
        int id;
        const char* name;
        const char* text;
        const char* prompt;
        const char* tooltip;
        // Compared as a list, so order counts: Copy needs Ctrl+C before Ctrl+Insert.
        QList<QKeySequence> keys;
        bool image;
    };
    // Expected values are written out instead of read from the command table, so a wrong table row
    // fails here. Two commands share the text "Adjust Scope" and its tooltip; their ids, names,
    // prompts and images tell them apart.
    const Case cases[] = {
        {ID_FIRE_SHOT, "ID_FIRE_SHOT", "Make the Shot", "Fire One Shot", "FIRE!!!", {}, true},
        {ID_SCOPE_ADJUST, "ID_SCOPE_ADJUST", "Adjust Scope", "Make Scope Adjustments\\Adjust Scope",
         "Adjust Scope", {}, false},
        {ID_ADJUST_SCOPE, "ID_ADJUST_SCOPE", "Adjust Scope", "Make adjustments to Scope",
         "Adjust Scope", {}, true},
        {ID_FILE_NEW, "ID_FILE_NEW", "&New\tCtrl+N", "Create a new document", "New",
         {QKeySequence(Qt::CTRL | Qt::Key_N)}, false},
        {ID_EDIT_COPY, "ID_EDIT_COPY", "Copy", "", "Copy",
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}, false},
        {ID_APP_ABOUT, "ID_APP_ABOUT", "&About quelvar...",
         "Display program information, version number and copyright", "About", {}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QAction* action = actions.Action(each.id);
        // Leaves the test on null, since the checks below dereference the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(each.name));
        // Finding the action by name from `owner` shows that it is a descendant of that widget.
        EXPECT_EQ(owner.findChild<QAction*>(QString::fromLatin1(each.name)), action);
        EXPECT_EQ(action->text(), QString::fromLatin1(each.text));
        // An empty prompt, as for Copy, skips the check; it does not require an empty status tip.
        if (*each.prompt != '\0') {
            EXPECT_EQ(action->statusTip(), QString::fromLatin1(each.prompt));
        }
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(each.tooltip));
        EXPECT_EQ(action->shortcuts(), each.keys);
        EXPECT_EQ(!action->icon().isNull(), each.image);
        // Parentage alone does not put an action in the widget's list, which its shortcuts depend
        // on.
        EXPECT_TRUE(owner.actions().contains(action));

        // Emptied per case, so the one-element comparison catches a missing, repeated or wrong id.
        routed.clear();
        action->trigger();
        EXPECT_EQ(routed, QList<int>{each.id});
    }
    // The four recent file entries have actions of their own.
    for (int index = 0; index < CCommandActions::kRecentFileEntries; ++index) {
        EXPECT_NE(actions.Action(CCommandActions::RecentFileId(index)), nullptr);
    }
    // An unknown id gives null, not a newly made action.
    EXPECT_EQ(actions.Action(12345), nullptr);
}

}  // namespace
