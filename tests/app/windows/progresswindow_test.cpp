// The Progress window over histories made here: the hit rate and the shots
// of each 100 m band, the ranging error day by day, the impacts and the
// totals in words, as its charts and its text show them; the period and the
// picture choosing the shots; rows edited by hand left out; no history told;
// a large history read on a worker thread while the window answers, with its
// progress shown, and a load stopped by closing; each chart saved as a PNG
// picture, or a box saying why not.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineSeries>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QTimer>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "history/rowcheck.h"
#include "history/schema.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/support/dialogdriver.h"
#include "training/coach.h"

namespace {

using quelvartest::captureMessage;
using quelvartest::HistoryAppTest;
using quelvartest::ModalAnswers;
using quelvartest::RawDatabase;
using quelvartest::timeOf;
using quelvartest::writeBytes;

// A shot fired at `range` with the coach's own figures for it, decided `hit`.
history::ShotRecord shotAt(double range, bool hit, const QDateTime& when,
                           std::optional<std::int32_t> estimate = {},
                           TargetPicture picture = TargetPicture::SoldierStanding) {
    training::FiredShot fired;
    fired.settings.zeroRange = 100 * std::max(1, static_cast<int>(range / 100.0));
    fired.range = range;
    fired.hit = hit;
    history::ShotRecord shot = history::shotRecordOf(fired, training::adviseShot(fired), picture,
                                                     estimate, timeOf(when), 1);
    shot.shooter = quelvartest::kFirstShooter;
    return shot;
}

// Answers a file dialog with `path`, as typing it and pressing Save would.
ModalAnswers::Answer chooseFile(const QString& path) {
    return [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
        files->selectFile(path);
        dialog.accept();
    };
}

class ProgressWindowTest : public HistoryAppTest {
protected:
    // A history of `shots` in the test's file, written before the trainer
    // starts.
    void makeHistory(const std::vector<history::ShotRecord>& shots) {
        const auto made = history::History::open(m_historyPath);
        ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
        for (const history::ShotRecord& shot : shots) {
            ASSERT_TRUE(made->recordShot(shot)) << made->lastError().toStdString();
        }
    }

    static QChart& chartOf(ProgressWindow& window, const char* name) {
        auto* view = window.findChild<QChartView*>(QString::fromLatin1(name));
        EXPECT_NE(view, nullptr) << name;
        return *view->chart();
    }
    // The bands' names on the axis, without the expected rate's line, which
    // comes once the coach has worked it out (expectedOf reads it).
    static QStringList bandsOf(ProgressWindow& window) {
        QStringList names = namesOf(window);
        for (QString& name : names) {
            name.remove(
                QRegularExpression(QStringLiteral("<br><font color=\"#e08a2e\">[^<]*</font>")));
        }
        return names;
    }
    static QStringList namesOf(ProgressWindow& window) {
        const QList<QAbstractAxis*> axes = chartOf(window, "bandChart").axes(Qt::Horizontal);
        auto* bands = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes[0]);
        return bands != nullptr ? bands->categories() : QStringList();
    }
    static std::vector<double> ratesOf(ProgressWindow& window) {
        std::vector<double> rates;
        for (QAbstractSeries* series : chartOf(window, "bandChart").series()) {
            if (auto* bars = qobject_cast<QBarSeries*>(series)) {
                for (int index = 0; index < bars->barSets()[0]->count(); ++index) {
                    rates.push_back(bars->barSets()[0]->at(index));
                }
            }
        }
        return rates;
    }
    template <typename Series>
    static Series* seriesNamed(ProgressWindow& window, const char* chart, const char* name) {
        for (QAbstractSeries* series : chartOf(window, chart).series()) {
            if (series->objectName() == QLatin1String(name)) return qobject_cast<Series*>(series);
        }
        ADD_FAILURE() << "no series " << name << " in " << chart;
        return nullptr;
    }
    static QComboBox& choice(ProgressWindow& window, const char* name) {
        return *window.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    void choose(ProgressWindow& window, const char* name, int index) {
        choice(window, name).setCurrentIndex(index);
        waitForFigures(window);
    }

    // A history of `count` shots at 450 m, a minute apart up to now, shot
    // `n` (from 1) a hit when `hit(n)`; written as rows of its table in one
    // transaction.
    void makeShotRows(int count, const std::function<bool(int)>& hit) {
        ASSERT_TRUE(history::History::open(m_historyPath)->isReady());
        RawDatabase raw(m_historyPath);
        QSqlDatabase db = raw.database();
        ASSERT_TRUE(db.transaction());
        quelvartest::ShotRowWriter writer(db);
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - 60000LL * count;
        history::ShotRecord shot = shotAt(450, true, QDateTime::currentDateTime(), 470);
        for (int n = 1; n <= count; ++n) {
            shot.id = n;
            shot.session = 1;
            shot.time = timeOf(start + 60000LL * n);
            shot.fired.hit = hit(n);
            ASSERT_TRUE(writer.write(shot));
        }
        ASSERT_TRUE(db.commit());
    }
};

TEST_F(ProgressWindowTest, TheFiguresOfAHistoryMadeHere) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime threeDaysAgo(now.date().addDays(-3), QTime(12, 0));
    makeHistory({
        shotAt(150, true, threeDaysAgo, 165),
        shotAt(150, true, threeDaysAgo),
        shotAt(150, true, threeDaysAgo),
        shotAt(150, false, threeDaysAgo),
        shotAt(350, false, threeDaysAgo, 300),
        shotAt(350, false, now),
        shotAt(1000, true, now),
        shotAt(950, true, now, 1000),
        shotAt(950, false, now),
    });
    startWithHistory();
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(window.period(), history::Period::All);

    // Each band: its first metre, its hits of its shots, and the rate as the bar.
    EXPECT_EQ(bandsOf(window),
              (QStringList{"100<br>3/4", "200<br>none", "300<br>0/2", "400<br>none", "500<br>none",
                           "600<br>none", "700<br>none", "800<br>none", "900<br>2/3"}));
    // In whole per cent; 1000 m counts in the last band.
    const std::vector<double> rates = ratesOf(window);
    ASSERT_EQ(rates.size(), 9u);
    EXPECT_EQ(rates[0], 75.0);
    EXPECT_EQ(rates[2], 0.0);
    EXPECT_EQ(rates[8], 67.0);
    for (const int empty : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(rates[empty], 0.0) << empty;

    // The drill shots' mean absolute error, day by day: (15 + 50) / 2, then 50.
    auto* days = seriesNamed<QLineSeries>(window, "dayChart", "meanError");
    ASSERT_NE(days, nullptr);
    const QList<QPointF> points = days->points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_DOUBLE_EQ(points[0].y(), 32.5);
    EXPECT_DOUBLE_EQ(points[1].y(), 50.0);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points[0].x())).date(),
              threeDaysAgo.date());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points[1].x())).date(),
              now.date());

    // Every impact, hits apart from misses.
    auto* hits = seriesNamed<QScatterSeries>(window, "impactChart", "hits");
    auto* misses = seriesNamed<QScatterSeries>(window, "impactChart", "misses");
    ASSERT_TRUE(hits != nullptr && misses != nullptr);
    EXPECT_EQ(hits->count(), 5);
    EXPECT_EQ(misses->count(), 4);

    // 15 + 50 + 50 m over 3 drill shots; 10, 14.29 and 5.26 % of their ranges.
    EXPECT_EQ(totalsOf(window),
              QStringLiteral("9 shots, 5 hits (55.6 %). 3 drill shots: mean ranging error 38.3 m "
                             "(9.8 %), 2 within 10 %."));
    window.close();
}

TEST_F(ProgressWindowTest, ThePeriodAndThePictureChooseTheShots) {
    const QDateTime now = QDateTime::currentDateTime();
    const auto daysAgo = [&](int days) {
        return QDateTime(now.date().addDays(-days), QTime(9, 30));
    };
    makeHistory({
        shotAt(200, true, now),
        shotAt(250, false, now, 260, TargetPicture::SoldierKneeling),
        shotAt(300, true, daysAgo(3)),
        shotAt(400, true, daysAgo(20), std::nullopt, TargetPicture::Hostage),
        shotAt(500, false, daysAgo(100), std::nullopt, TargetPicture::SoldierKneeling),
    });
    startWithHistory();
    ProgressWindow& window = openProgress();
    struct Case {
        int period;   // Today, 7 days, 30 days, All
        int picture;  // all, standing, kneeling, hostage
        int shots;
        int hits;
    };
    const Case cases[] = {
        {0, 0, 2, 1}, {1, 0, 3, 2}, {2, 0, 4, 3}, {3, 0, 5, 3}, {3, 1, 2, 2},
        {3, 2, 2, 0}, {3, 3, 1, 1}, {0, 2, 1, 0}, {1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << ", picture " << c.picture);
        choose(window, "period", c.period);
        choose(window, "picture", c.picture);
        EXPECT_EQ(window.figures().totals.shots, c.shots);
        EXPECT_EQ(window.figures().totals.hits, c.hits);
        if (c.shots == 0) {
            EXPECT_EQ(totalsOf(window), QStringLiteral("No shots."));
        } else {
            EXPECT_TRUE(totalsOf(window).startsWith(
                QStringLiteral("%1 shot%2").arg(c.shots).arg(c.shots == 1 ? "" : "s")))
                << totalsOf(window).toStdString();
        }
    }
    window.close();
}

// Two shooters on one history: the window opens on whoever is shooting now,
// and each shooter chosen sees only their own shots.
TEST_F(ProgressWindowTest, EachShooterSeesOnlyTheirOwnProgress) {
    const QDateTime now = QDateTime::currentDateTime();
    {
        history::OpenOptions options;
        options.path = m_historyPath;
        options.firstShooter = QStringLiteral("Instructor");
        const auto made = history::History::open(options);
        const auto sam = made->addShooter(QStringLiteral("Sam"));
        ASSERT_TRUE(sam);
        for (int n = 0; n < 5; ++n) {
            history::ShotRecord shot = shotAt(300 + 100 * n, n != 4, now.addSecs(-60 * n));
            if (n >= 2) shot.shooter = sam->id;  // Sam: 3 shots, 2 hits
            ASSERT_TRUE(made->recordShot(shot)) << made->lastError().toStdString();
        }
    }
    startWithHistory();
    ProgressWindow& window = openProgress();
    QComboBox& shooters = choice(window, "shooter");
    ASSERT_EQ(shooters.count(), 3);
    EXPECT_EQ(shooters.itemText(0), QStringLiteral("All shooters"));
    EXPECT_EQ(shooters.currentText(), QStringLiteral("Instructor"));
    EXPECT_EQ(window.figures().totals.shots, 2);
    EXPECT_EQ(window.figures().totals.hits, 2);
    struct Case {
        const char* shooter;
        int shots;
        int hits;
    };
    for (const Case& c :
         {Case{"Sam", 3, 2}, Case{"All shooters", 5, 4}, Case{"Instructor", 2, 2}}) {
        SCOPED_TRACE(c.shooter);
        choose(window, "shooter", shooters.findText(QString::fromLatin1(c.shooter)));
        EXPECT_EQ(window.figures().totals.shots, c.shots);
        EXPECT_EQ(window.figures().totals.hits, c.hits);
        EXPECT_EQ(static_cast<int>(window.figures().impacts.size()), c.shots);
    }
    // A shooter added while it is open is offered at once; the choice stays.
    QString error;
    ASSERT_TRUE(history().addShooter(QStringLiteral("Ann"), &error)) << error.toStdString();
    EXPECT_EQ(shooters.count(), 4);
    EXPECT_EQ(shooters.currentText(), QStringLiteral("Instructor"));
    window.close();
}

TEST_F(ProgressWindowTest, RowsEditedByHandAreLeftOutAndTheChartsStandUp) {
    const QDateTime now = QDateTime::currentDateTime();
    makeHistory({shotAt(150, true, now), shotAt(250, true, now), shotAt(350, false, now),
                 shotAt(450, true, now, 430)});
    {
        RawDatabase raw(m_historyPath);
        raw.exec(
            QStringLiteral("UPDATE shots SET picture = 'square' WHERE id = "
                           "(SELECT id FROM shots ORDER BY time, id LIMIT 1 OFFSET 0)"));
        raw.exec(
            QStringLiteral("UPDATE shots SET true_range = 1e300 WHERE id = "
                           "(SELECT id FROM shots ORDER BY time, id LIMIT 1 OFFSET 1)"));
        raw.exec(
            QStringLiteral("UPDATE shots SET impact_dx = 'far left' WHERE id = "
                           "(SELECT id FROM shots ORDER BY time, id LIMIT 1 OFFSET 2)"));
    }
    startWithHistory();
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.figures().totals.shots, 1);
    EXPECT_EQ(window.figures().totals.skipped, 3);
    EXPECT_EQ(totalsOf(window),
              QStringLiteral("1 shot, 1 hit (100.0 %). 1 drill shot: mean ranging error 20.0 m "
                             "(4.4 %), 1 within 10 %. 3 damaged rows were left out."));
    EXPECT_EQ(bandsOf(window)[3], QStringLiteral("400<br>1/1"));
    window.close();
}

TEST_F(ProgressWindowTest, WithoutAHistoryItSaysWhy) {
    makeHistory({shotAt(150, true, QDateTime::currentDateTime())});
    {
        RawDatabase raw(m_historyPath);
        raw.exec(QStringLiteral("PRAGMA user_version=%1").arg(history::schema::kVersion + 1));
    }
    startWithHistory();
    ASSERT_TRUE(history().isDisabled());
    ProgressWindow& window = openProgress();
    EXPECT_TRUE(totalsOf(window).startsWith(
        QStringLiteral("There is no training history in this run: made by a newer quelvar")))
        << totalsOf(window).toStdString();
    EXPECT_EQ(window.figures().totals.shots, 0);
    for (QPushButton* save : window.findChildren<QPushButton*>()) {
        EXPECT_FALSE(save->isEnabled()) << save->objectName().toStdString();
    }
    window.close();
}

// The impact chart draws the latest kMostImpacts of the shots, and says so
// only when there are more: here the oldest shot is the one miss.
TEST_F(ProgressWindowTest, TheImpactChartDrawsTheLatestShots) {
    struct Case {
        int shots;
        int hits, misses;  // drawn
        QString title;
    };
    const int most = ProgressWindow::kMostImpacts;
    const Case cases[] = {
        {most, most - 1, 1, QStringLiteral("Impacts around the point of aim (pixels)")},
        {most + 1, most, 0,
         QStringLiteral("Impacts around the point of aim (the latest %1 of %2)")
             .arg(most)
             .arg(most + 1)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shots);
        m_historyPath = scratchFile(QStringLiteral("history-%1.sqlite").arg(each.shots));
        qputenv(history::kPathVariable, QFile::encodeName(m_historyPath));
        makeShotRows(each.shots, [](int n) { return n > 1; });
        startWithHistory();
        ProgressWindow& window = openProgress();
        auto* hits = seriesNamed<QScatterSeries>(window, "impactChart", "hits");
        auto* misses = seriesNamed<QScatterSeries>(window, "impactChart", "misses");
        ASSERT_TRUE(hits != nullptr && misses != nullptr);
        EXPECT_EQ(hits->count(), each.hits);
        EXPECT_EQ(misses->count(), each.misses);
        EXPECT_EQ(chartOf(window, "impactChart").title(), each.title);
        window.close();
        m_app.reset();
    }
}

// Open beside the simulator: a shot fired is counted anew, and so is the
// history cleared; and with no simulator open it is still there to be had.
TEST_F(ProgressWindowTest, ItFollowsTheHistoryWhileOpenAndNeedsNoSimulator) {
    startWithHistory();
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.figures().totals.shots, 0);
    fire();
    fire();
    EXPECT_EVENTUALLY(window.figures().totals.shots == 2 && !window.isLoading());
    activate();
    {
        ModalAnswers answers{[](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_CLEAR);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EVENTUALLY(window.figures().totals.shots == 0 && !window.isLoading());

    // The same window again, not a second one; and so with no simulator.
    ProgressWindow* first = &window;
    activate();
    mainFrame().mdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(mainFrame().menuId() == IDR_MAINFRAME);
    trigger(ID_TRAINING_PROGRESS);
    EXPECT_EQ(m_app->progressWindow(), first);
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        windows += qobject_cast<ProgressWindow*>(top) != nullptr && top->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);
    first->close();
    EXPECT_EVENTUALLY(m_app->progressWindow() == nullptr);
    trigger(ID_TRAINING_PROGRESS);
    ASSERT_NE(m_app->progressWindow(), nullptr);
    waitForFigures(*m_app->progressWindow());
    EXPECT_EQ(m_app->progressWindow()->figures().totals.shots, 0);
    m_app->progressWindow()->close();
}

// A history of many shots, written as rows of its table in one transaction.
class LargeHistoryTest : public ProgressWindowTest {
protected:
    static constexpr int kShots = 100000;

    void makeLargeHistory() {
        makeShotRows(kShots, [](int n) { return n % 4 != 0; });
    }
};

// Holds the first load started while it lives at its first count of rows
// read, until it is released (at the latest when it goes): so a test sees
// the window during a load however fast the machine reads.
class LoadHold {
public:
    LoadHold() : m_state(std::make_shared<State>()) {
        m_previous =
            ProgressWindow::setLoadHook([state = m_state](std::int64_t read, std::int64_t total) {
                std::unique_lock lock(state->mutex);
                if (read == 0 || state->read > 0) return;
                state->read = read;
                state->total = total;
                state->changed.wait(lock, [&] { return state->released; });
            });
    }
    ~LoadHold() {
        release();
        ProgressWindow::setLoadHook(std::move(m_previous));
    }
    LoadHold(const LoadHold&) = delete;
    LoadHold& operator=(const LoadHold&) = delete;

    // The rows read, and in all, where a load is held; 0 while none is.
    std::pair<std::int64_t, std::int64_t> heldAt() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->released ? std::pair<std::int64_t, std::int64_t>{0, 0}
                                 : std::pair{m_state->read, m_state->total};
    }
    void release() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }

private:
    // Shared with the hook, which a load may still call after the hold went.
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::int64_t read = 0;
        std::int64_t total = 0;
        bool released = false;
    };
    std::shared_ptr<State> m_state;
    ProgressWindow::LoadHook m_previous;
};

TEST_F(LargeHistoryTest, ItLoadsOnAWorkerThreadWhileTheWindowAnswersAndShowsHowFar) {
    makeLargeHistory();
    startWithHistory();
    LoadHold hold;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    trigger(ID_TRAINING_PROGRESS);
    ProgressWindow* window = m_app->progressWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isLoading());
    auto* indicator = window->findChild<QProgressBar*>(QStringLiteral("loading"));
    ASSERT_NE(indicator, nullptr);
    // When the bar was first seen, in ms after the command: never before its
    // delay, however late it is seen.
    qint64 firstShown = -1;
    const auto lookAtBar = [&] {
        if (firstShown < 0 && indicator->isVisible()) firstShown = sinceAsked.elapsed();
    };
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        lookAtBar();
    });
    ticker.start(5);

    // While the load is held part way, the event loop goes on (timers fire),
    // and the bar shows how far it has come once its delay has passed.
    const auto heldAtPart = [&] {
        lookAtBar();
        const auto [read, total] = hold.heldAt();
        return read > 0 && indicator->isVisible() && ticks >= 10 &&
               indicator->value() == static_cast<int>(read * 1000 / total);
    };
    EXPECT_TRUE(QTest::qWaitFor(heldAtPart, 30000))
        << "held at " << hold.heldAt().first << " of " << hold.heldAt().second << ", bar "
        << (indicator->isVisible() ? "shown at " : "hidden at ") << indicator->value() << " of "
        << indicator->maximum() << ", " << ticks << " ticks";
    EXPECT_TRUE(window->isLoading());
    EXPECT_GE(firstShown, ProgressWindow::kIndicatorDelayMs);
    EXPECT_EQ(indicator->maximum(), 1000);
    const auto [read, total] = hold.heldAt();
    EXPECT_EQ(total, kShots);
    EXPECT_EQ(indicator->text(),
              QStringLiteral("Reading the history: %1 %").arg(read * 100 / kShots));

    hold.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isLoading(); }, 120000));
    ticker.stop();
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(window->figures().totals.shots, kShots);
    EXPECT_EQ(window->figures().totals.hits, kShots - kShots / 4);
    EXPECT_EQ(bandsOf(*window)[3],
              QStringLiteral("400<br>%1/%2").arg(kShots - kShots / 4).arg(kShots));
    // The impact chart draws only the latest of them, and says so.
    auto* hits = seriesNamed<QScatterSeries>(*window, "impactChart", "hits");
    auto* misses = seriesNamed<QScatterSeries>(*window, "impactChart", "misses");
    ASSERT_TRUE(hits != nullptr && misses != nullptr);
    EXPECT_EQ(hits->count() + misses->count(), ProgressWindow::kMostImpacts);
    EXPECT_TRUE(
        chartOf(*window, "impactChart")
            .title()
            .contains(QStringLiteral("the latest %1 of 100000").arg(ProgressWindow::kMostImpacts)));
    window->close();
}

TEST_F(LargeHistoryTest, ClosingItOrChoosingAgainStopsTheLoad) {
    makeLargeHistory();
    startWithHistory();
    trigger(ID_TRAINING_PROGRESS);
    QPointer<ProgressWindow> window = m_app->progressWindow();
    ASSERT_TRUE(window && window->isLoading());
    // Another choice while it reads: the load starts again for it, and only
    // its figures are shown.
    choice(*window, "period").setCurrentIndex(0);
    EXPECT_EQ(window->period(), history::Period::Today);
    waitForFigures(*window);
    // The made shots end a minute ago at the latest, spaced a minute apart:
    // today holds those since midnight, at most a day's worth.
    EXPECT_LE(window->figures().totals.shots, 24 * 60);

    choice(*window, "period").setCurrentIndex(3);
    ASSERT_TRUE(window->isLoading());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(m_app->progressWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// Saving the charts

TEST_F(ProgressWindowTest, EachChartIsSavedAsAPngPicture) {
    const QDateTime now = QDateTime::currentDateTime();
    makeHistory({shotAt(150, true, now, 160), shotAt(550, false, now), shotAt(550, true, now)});
    startWithHistory();
    ProgressWindow& window = openProgress();
    struct Case {
        const char* button;
        const char* chart;
        const char* file;
    };
    const Case cases[] = {
        {"saveBandChart", "bandChart", "bands.png"},
        {"saveDayChart", "dayChart", "days"},  // the suffix is added
        {"saveImpactChart", "impactChart", "impacts.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QString path = scratchFile(QString::fromLatin1(c.file));
        ModalAnswers answers{chooseFile(path)};
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(c.button)),
                          Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("QFileDialog")});
        if (!path.endsWith(QStringLiteral(".png"))) path += QStringLiteral(".png");
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull()) << path.toStdString();
        auto* view = window.findChild<QChartView*>(QString::fromLatin1(c.chart));
        EXPECT_EQ(picture.size(), view->size() * view->devicePixelRatio());
        EXPECT_EQ(picture, view->grab().toImage().convertToFormat(picture.format()));
    }
    // The bars are in the picture of the bands: their blue is there.
    const QImage bands(scratchFile(QStringLiteral("bands.png")));
    bool blue = false;
    for (int y = 0; y < bands.height() && !blue; ++y) {
        for (int x = 0; x < bands.width() && !blue; ++x) {
            blue = (bands.pixel(x, y) & 0xFFFFFFu) == 0x2E6DB4u;
        }
    }
    EXPECT_TRUE(blue);
    window.close();
}

TEST_F(ProgressWindowTest, AChartThatCannotBeSavedSaysWhyAndLeavesNothing) {
    makeHistory({shotAt(150, true, QDateTime::currentDateTime())});
    writeBytes(scratchFile(QStringLiteral("plain-file")), "not a folder");
    writeBytes(scratchFile(QStringLiteral("kept.png")), "an older picture");
    startWithHistory();
    ProgressWindow& window = openProgress();
    QPushButton* save = window.findChild<QPushButton*>(QStringLiteral("saveBandChart"));

    // Into a folder that is a regular file: the box says why.
    const QString through = scratchFile(QStringLiteral("plain-file/bands.png"));
    QString message;
    {
        ModalAnswers answers{chooseFile(through), captureMessage(message)};
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(answers.seen(),
                  (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("QMessageBox")}));
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("The chart could not be saved as ") + through))
        << message.toStdString();
    EXPECT_EQ(quelvartest::fileBytes(scratchFile(QStringLiteral("plain-file"))), "not a folder");

    // Over a picture there: asked first; No keeps it, Cancel asks nothing.
    const QString kept = scratchFile(QStringLiteral("kept.png"));
    {
        ModalAnswers answers{chooseFile(kept), [](QDialog& dialog) {
                                 auto* box = qobject_cast<QMessageBox*>(&dialog);
                                 ASSERT_NE(box, nullptr);
                                 EXPECT_EQ(box->objectName(), QStringLiteral("ConfirmReplace"));
                                 box->button(QMessageBox::No)->click();
                             }};
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(quelvartest::fileBytes(kept), "an older picture");
    {
        ModalAnswers answers{ModalAnswers::reject()};
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(quelvartest::folderEntries(m_scratch.path()).filter(QStringLiteral(".png")),
              QStringList{QStringLiteral("kept.png")});
    window.close();
}

}  // namespace
