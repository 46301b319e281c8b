#pragma once
// What the tests of the training history in the application share: a
// fixture whose application keeps its history in the test's own folder
// (QUELVAR_HISTORY pointed there for the test), started as the program starts
// and waited for until its history is open; and the Progress window opened
// through its command and read once its figures are shown.

#include <QByteArray>
#include <QLabel>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

#include "app/windows/progresswindow.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "history/history.h"
#include "tests/app/apptest.h"

namespace quelvartest {

class HistoryAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_savedVariable = qgetenv(history::kPathVariable);
        m_historyPath = scratchFile(QStringLiteral("history.sqlite"));
        qputenv(history::kPathVariable, QFile::encodeName(m_historyPath));
    }

    void TearDown() override {
        AppTest::TearDown();
        qputenv(history::kPathVariable, m_savedVariable);
    }

    // The application started as the program starts, with `options` for
    // its history, and its history opened after the first paint.
    CMainFrame& startWith(const history::OpenOptions& options) {
        ModalAnswers answers{ModalAnswers::accept()};
        m_app = std::make_unique<CQuelvarApp>();
        m_app->history().setOpenOptions(options);
        EXPECT_TRUE(m_app->InitInstance({})) << m_app->startupError().toStdString();
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainFrame()));
        activate();
        waitForHistory();
        return mainFrame();
    }
    CMainFrame& startWithHistory() {
        start();
        waitForHistory();
        return mainFrame();
    }
    void waitForHistory() { EXPECT_EVENTUALLY(history().isOpened()); }

    // The history on a club's server at `url` (a database of the test's
    // own), `shots` written there as a station writes them, through a spool
    // of its own, and all of them sent; the application started next uses it.
    void makeServerHistory(const QString& url, const std::vector<history::ShotRecord>& shots) {
        {
            history::OpenOptions options;
            options.path = url;
            options.spoolPath = scratchFile(QStringLiteral("maker-spool.sqlite"));
            const auto made = history::History::open(options);
            ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
            for (const history::ShotRecord& shot : shots) {
                ASSERT_TRUE(made->recordShot(shot)) << made->lastError().toStdString();
            }
            ASSERT_TRUE(made->waitSent(std::chrono::seconds(30)));
        }
        qputenv(history::kPathVariable, url.toUtf8());
    }

    TrainingHistory& history() { return m_app->history(); }
    ShotReportPanel& panel() { return *mainFrame().shotReport(); }
    // The panel's notice as it shows it, its line-break chances taken out.
    QString panelNotice() {
        auto* label = panel().findChild<QLabel*>(QStringLiteral("historyNotice"));
        if (label == nullptr || !label->isVisibleTo(&panel())) return QString();
        return label->text().remove(QChar(0x200B));
    }

    // Fire, as the menu entry does.
    void fire() { trigger(ID_FIRE_SHOT); }

    // The Progress window opened through its command, its figures shown.
    ProgressWindow& openProgress() {
        trigger(ID_TRAINING_PROGRESS);
        ProgressWindow* window = m_app->progressWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        waitForFigures(*window);
        return *window;
    }
    static void waitForFigures(ProgressWindow& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isLoading(); }, 60000));
        QApplication::processEvents();
    }
    static QString totalsOf(ProgressWindow& window) {
        auto* totals = window.findChild<QLabel*>(QStringLiteral("totals"));
        return totals != nullptr ? totals->text() : QStringLiteral("<no totals>");
    }

    QString m_historyPath;
    QByteArray m_savedVariable;
};

}  // namespace quelvartest
