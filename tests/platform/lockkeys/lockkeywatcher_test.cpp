// The lock-key watcher where the platform reports no keyboard state (the
// offscreen platform): each press of a lock key seen by the program toggles
// its indicator.
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/lockkeys/lockkeywatcher.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::WidgetTest;

using platform::LockKeyState;
using platform::LockKeyWatcher;

class LockKeysTest : public WidgetTest {};

TEST_F(LockKeysTest, LockKeyPressesToggleTheirIndicator) {
    LockKeyWatcher watcher;
    ASSERT_FALSE(watcher.readsKeyboard());
    QSignalSpy changes(&watcher, &LockKeyWatcher::changed);
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();

    struct Step {
        Qt::Key key;
        LockKeyState after;
    };
    const Step steps[] = {
        {Qt::Key_CapsLock, {true, false, false}}, {Qt::Key_A, {true, false, false}},
        {Qt::Key_NumLock, {true, true, false}},   {Qt::Key_ScrollLock, {true, true, true}},
        {Qt::Key_CapsLock, {false, true, true}},  {Qt::Key_NumLock, {false, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // A press and a release, each offered to the window and its widgets.
        QTest::keyClick(handle, step.key);
        EXPECT_EQ(watcher.state(), step.after);
    }
    EXPECT_EQ(changes.count(), 5);

    // A held key repeats its press; only the first press toggles.
    QTest::keyPress(handle, Qt::Key_ScrollLock);
    QTest::simulateEvent(handle, true, Qt::Key_ScrollLock, Qt::NoModifier, QString(), true);
    QTest::keyRelease(handle, Qt::Key_ScrollLock);
    EXPECT_EQ(watcher.state(), (LockKeyState{false, false, false}));
}

}  // namespace
