#pragma once
// What the shell's widget tests share: a fixture that starts the real
// application (answering the About box), finds its parts, and reads the
// scope's pixels back.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>

#include <sys/stat.h>

#include "app/shell/childframe.h"
#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/shell/quelvardoc.h"
#include "app/simulator/shotdialog1.h"
#include "res/resourcetable.h"
#include "tests/support/core/printers.h"
#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"
#include "tests/support/widgettest.h"

// Qt Test's QTRY_ macros report to Qt Test's own log, not to GoogleTest;
// these wait the same way (up to five seconds, handling events) and then
// check with GoogleTest.
#define EXPECT_EVENTUALLY(condition) \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); })) << #condition
#define EXPECT_EVENTUALLY_EQ(actual, expected)                         \
    do {                                                               \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }); \
        EXPECT_EQ(actual, expected);                                   \
    } while (false)

namespace quelvartest {

inline constexpr QRgb kFieldGrey = 0xFFC0C0C0u;
inline constexpr QRgb kHitRed = 0xFFFF0000u;
inline constexpr QRgb kBlack = 0xFF000000u;

class AppTest : public WidgetTest {
protected:
    void SetUp() override {
        // Each test starts from empty settings (the tests run with a private
        // settings folder, never the user's).
        QSettings settings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                           QString::fromLatin1(RecentFileList::kSettingsApplication));
        settings.clear();
        settings.sync();
        ASSERT_TRUE(m_scratch.isValid());
    }

    void TearDown() override {
        m_app.reset();
        WidgetTest::TearDown();
    }

    // Starts the application as the program does, the About box answered
    // with OK; the main window is then shown and active.
    CMainFrame& start(const CCommandLineInfo& info = {}) {
        ModalAnswers answers{ModalAnswers::accept()};
        m_app = std::make_unique<CQuelvarApp>();
        const bool started = m_app->InitInstance(info);
        EXPECT_TRUE(started) << m_app->startupError().toStdString();
        EXPECT_EQ(answers.remaining(), 0);
        CMainFrame& frame = *m_app->mainFrame();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        activate();
        return frame;
    }

    CMainFrame& mainFrame() { return *m_app->mainFrame(); }

    // Makes the main window the active one again, as the window system does
    // when a dialog over it closes, so its keys reach it.
    void activate() {
        mainFrame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainFrame()));
    }
    CShotDialog1& activeView() { return *mainFrame().activeView(); }

    // Runs command `id` as its menu entry, button or key would.
    void trigger(int id) {
        QAction* action = mainFrame().action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
        QApplication::processEvents();
    }

    // File New, its About box answered.
    CShotDialog1& newSimulator() {
        ModalAnswers answers{ModalAnswers::accept()};
        trigger(ID_FILE_NEW);
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
        return activeView();
    }

    // What the view shows on screen now (it presents its client image).
    static QImage screenImage(CShotDialog1& view) {
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QString scratchFile(const QString& name) const { return QDir(m_scratch.path()).filePath(name); }

    std::unique_ptr<CQuelvarApp> m_app;
    QTemporaryDir m_scratch;
};

// Makes a named pipe at `path`: a file that exists but is no regular file,
// and whose opening for reading waits for a writer.
// A file with exactly `content`, and a file's bytes ("<cannot read>" if it
// cannot be read).
inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The first pixel along a line from `from` in steps of `step` that is neither
// field grey nor the reticle's black, or (-1, -1): where the target picture
// begins on that line.
inline QPoint firstFigurePixel(const QImage& image, QPoint from, QPoint step, int count) {
    QPoint point = from;
    for (int index = 0; index < count; ++index, point += step) {
        const QRgb colour = image.pixel(point) | 0xFF000000u;
        if (colour != kFieldGrey && colour != kBlack) {
            return point;
        }
    }
    return QPoint(-1, -1);
}

}  // namespace quelvartest
