// The wind drill and the hostage's verdict through the real main window:
// the range flag the Shot Report draws (read back from its pixels), the wind
// hidden in the settings, the Wind command, its button and the range card
// and shown again, the call field's refusals and its Tab and Enter, the call
// scored in the report; and shots at the hostage, at the taker and beside
// them in a course, as the report, the score, the history, the score sheet
// and the Progress window tell them.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

#include "app/shell/mainframe.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/windows/rangecardwindow.h"
#include "app/windows/rangeflagpicture.h"
#include "app/windows/scoresheetwindow.h"
#include "display/geometry/picturemask.h"
#include "tests/app/historyapptest.h"
#include "tests/support/core/listeddraws.h"

namespace {

using quelvartest::ListedDraws;
using quelvartest::ModalAnswers;

class WindDrillTest : public quelvartest::HistoryAppTest {
protected:
    CMainFrame& startAndWait() {
        CMainFrame& frame = startWithHistory();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().windCallField() != nullptr; }));
        return frame;
    }
    QString text(const char* name) {
        auto* label = panel().findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }
    bool shows(const char* name) {
        auto* widget = panel().findChild<QWidget*>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisibleTo(&panel()) && !panel().isHidden();
    }
    // Every text the panel shows, together.
    QString panelTexts() {
        QString all;
        for (QLabel* label : panel().findChildren<QLabel*>()) {
            if (label->isVisibleTo(&panel())) all += label->text() + QLatin1Char('\n');
        }
        return all;
    }
    QToolButton* buttonOf(int id) {
        return qobject_cast<QToolButton*>(
            mainFrame().toolBar()->widgetForAction(mainFrame().action(id)));
    }
    // A new situation from fixed draws.
    void situation(std::vector<int> draws) {
        ListedDraws listed(std::move(draws));
        activeView().setRandomSource(&listed);
        trigger(ID_FIRE_NEWSITUATION);
        activeView().setRandomSource(nullptr);
    }
    QLineEdit& callField() { return *panel().windCallField(); }
    void typeInto(QLineEdit& field, const QString& text) {
        QTest::mouseClick(&field, Qt::LeftButton);
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Delete);
        QTest::keyClicks(&field, text);
    }
};

// What the flag's pixels say: their centroid's angle from straight down
// at the tie point, its side, how far they reach along that line, and how
// many there are.
struct FlagReading {
    int pixels = 0;
    double angle = 0.0;
    int side = 0;  // -1 left, +1 right, 0 along the pole
    double reach = 0.0;
};

FlagReading readFlag(const QImage& picture) {
    const QRgb flag = RangeFlagPicture::flagColour().rgb();
    const QPoint tie = RangeFlagPicture::tiePoint();
    double sumX = 0, sumY = 0;
    FlagReading reading;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xFF000000u) != flag) continue;
            ++reading.pixels;
            sumX += x + 0.5 - tie.x();
            sumY += y + 0.5 - tie.y();
        }
    }
    if (reading.pixels == 0) return reading;
    const double cx = sumX / reading.pixels, cy = sumY / reading.pixels;
    reading.angle = std::atan2(std::fabs(cx), cy) * 180.0 / std::numbers::pi;
    reading.side = std::fabs(cx) < 1.5 ? 0 : (cx > 0 ? 1 : -1);
    const double length = std::hypot(cx, cy);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xFF000000u) != flag) continue;
            const double along =
                ((x + 0.5 - tie.x()) * cx + (y + 0.5 - tie.y()) * cy) / std::max(length, 1e-9);
            reading.reach = std::max(reading.reach, along);
        }
    }
    return reading;
}

TEST_F(WindDrillTest, TheDrillHidesTheWindEverywhereAndTurnedOffShowsItAgain) {
    startAndWait();
    // Near, 300 m, 7 MPH from 90 degrees, the standing soldier.
    situation({3, 100, 7, 90, 1});
    const QString shown = QStringLiteral("Wind: 7 MPH at 90\u00B0, pushes right, full value");
    EXPECT_TRUE(text("settings").endsWith(shown)) << text("settings").toStdString();
    trigger(ID_TRAINING_RANGECARD);
    ASSERT_EQ(mainFrame().rangeCards().size(), 1);
    RangeCardWindow& card = *mainFrame().rangeCards().first();
    auto* table = card.findChild<QTableWidget*>(QStringLiteral("cardTable"));
    auto* cardSettings = card.findChild<QLabel*>(QStringLiteral("settings"));
    const auto cardShowsWind = [&] {
        return cardSettings->text().contains(QStringLiteral("wind 7 MPH")) &&
               !table->isColumnHidden(1) && !table->isColumnHidden(4);
    };
    const auto saves = [&] {
        int enabled = 0;
        for (const char* name : {"saveCsv", "savePdf", "print"}) {
            auto* button = card.findChild<QPushButton*>(QString::fromLatin1(name));
            enabled += button != nullptr && button->isEnabled() ? 1 : 0;
        }
        return enabled;
    };
    EXPECT_TRUE(cardShowsWind());
    const int savesShown = saves();
    EXPECT_GT(savesShown, 0);
    activate();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        trigger(ID_TRAINING_WINDDRILL);
        EXPECT_TRUE(mainFrame().action(ID_TRAINING_WINDDRILL)->isChecked());
        EXPECT_EQ(text("settings"),
                  QStringLiteral("Zero: 100 m\nElevation: 0 clicks\nWindage: 0 clicks\n"
                                 "Wind: read the range flag"));
        EXPECT_FALSE(panelTexts().contains(QStringLiteral("7 MPH"))) << panelTexts().toStdString();
        EXPECT_FALSE(panelTexts().contains(QStringLiteral("pushes")));
        EXPECT_TRUE(shows("windDrillBox"));
        EXPECT_TRUE(shows("rangeFlag"));
        EXPECT_FALSE(mainFrame().action(ID_SCOPE_WIND)->isEnabled());
        ASSERT_NE(buttonOf(ID_SCOPE_WIND), nullptr);
        EXPECT_FALSE(buttonOf(ID_SCOPE_WIND)->isEnabled());
        {
            // Its button clicked opens nothing.
            ModalAnswers answers{ModalAnswers::accept()};
            QTest::mouseClick(buttonOf(ID_SCOPE_WIND), Qt::LeftButton);
            EXPECT_TRUE(answers.seen().isEmpty());
        }
        EXPECT_FALSE(cardSettings->text().contains(QStringLiteral("7 MPH")));
        EXPECT_TRUE(table->isColumnHidden(1));
        EXPECT_TRUE(table->isColumnHidden(4));
        EXPECT_EQ(saves(), 0);
        EXPECT_TRUE(card.findChild<QLabel*>(QStringLiteral("windHidden"))->isVisibleTo(&card));

        trigger(ID_TRAINING_WINDDRILL);
        EXPECT_FALSE(mainFrame().action(ID_TRAINING_WINDDRILL)->isChecked());
        EXPECT_TRUE(text("settings").endsWith(shown));
        EXPECT_FALSE(shows("windDrillBox"));
        EXPECT_TRUE(mainFrame().action(ID_SCOPE_WIND)->isEnabled());
        EXPECT_TRUE(buttonOf(ID_SCOPE_WIND)->isEnabled());
        EXPECT_TRUE(cardShowsWind());
        EXPECT_EQ(saves(), savesShown);
        EXPECT_FALSE(card.findChild<QLabel*>(QStringLiteral("windHidden"))->isVisibleTo(&card));
    }
    card.close();
}

TEST_F(WindDrillTest, TheFlagsAngleSideAndLengthFollowTheFieldRule) {
    startAndWait();
    trigger(ID_TRAINING_WINDDRILL);
    struct Case {
        int speed;
        int direction;
        double angle;  // from straight down: about four degrees a MPH, 90 from 22
        int side;      // the side the wind pushes the shot
        double reach;  // its length seen: |sin| of the direction, 72 pixels at most
    };
    const double full = RangeFlagPicture::kFlagLength;
    const Case cases[] = {
        {0, 90, 0, 0, full},  // calm: it hangs down the pole
        {5, 90, 20, 1, full},
        {10, 270, 40, -1, full},
        {15, 60, 60, 1, full * std::sin(60 * std::numbers::pi / 180)},
        {25, 300, 90, -1, full * std::sin(60 * std::numbers::pi / 180)},
        {30, 90, 90, 1, full},
        {20, 150, 80, 1, full / 2},
        {10, 180, 0, 0, full * 0.2},  // along the line of fire: short, no side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " MPH at " << c.direction);
        // Far, 500 m, the wind of the case, the standing soldier.
        situation({8, 400, c.speed, c.direction, 1});
        ASSERT_EQ(activeView().state().m_dWindSpeed, c.speed);
        const FlagReading flag = readFlag(panel().rangeFlag()->picture());
        ASSERT_GT(flag.pixels, 50);
        EXPECT_EQ(flag.side, c.side);
        EXPECT_NEAR(flag.angle, c.angle, 2.5);
        // The reach along the axis includes the fly end's half width across
        // the corners' rounding; the length is what tells the value.
        EXPECT_NEAR(flag.reach, c.reach, 3.0);
    }
    // The wind from the target (11 o'clock, 30 degrees) shows the fly end
    // wider than the one from behind (7 o'clock, 150): the flag is nearer.
    situation({8, 400, 20, 30, 1});
    const FlagReading towards = readFlag(panel().rangeFlag()->picture());
    situation({8, 400, 20, 150, 1});
    const FlagReading away = readFlag(panel().rangeFlag()->picture());
    EXPECT_NEAR(towards.angle, away.angle, 1.0);
    EXPECT_GT(towards.pixels, away.pixels * 1.15);
}

TEST_F(WindDrillTest, AShotWaitsForACallTheFieldRefusesAsTheDialogsDo) {
    startAndWait();
    CShotDialog1& view = activeView();
    // Near, 300 m, 10 MPH from 90 degrees.
    situation({3, 100, 10, 90, 1});
    trigger(ID_TRAINING_WINDDRILL);

    // No call: nothing is fired, the field asks and has the focus.
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(view.state().shotCount(), 0);
    EXPECT_EQ(text("windWord"),
              QStringLiteral("Enter your wind call for this shot first, as in 10 at 9."));
    EXPECT_EQ(QApplication::focusWidget(), &callField());

    struct Case {
        const char* typed;
        const char* word;
    };
    const Case refused[] = {
        {"ten at 9", "Please enter the wind as speed at o'clock, as in 10 at 9."},
        {"10 9", "Please enter the wind as speed at o'clock, as in 10 at 9."},
        {"41 at 9", "Please enter a speed between 0 and 40."},
        {"10 at 13", "Please enter an o'clock between 1 and 12."},
        {"-2 at 3", "Please enter a speed between 0 and 40."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        typeInto(callField(), QString::fromLatin1(c.typed));
        QTest::keyClick(&callField(), Qt::Key_Return);
        EXPECT_EQ(text("windWord"), QString::fromLatin1(c.word));
        EXPECT_EQ(QApplication::focusWidget(), &callField()) << "the field keeps the keys";
        EXPECT_EQ(callField().text(), QString::fromLatin1(c.typed)) << "the text is kept";
        trigger(ID_FIRE_SHOT);
        EXPECT_EQ(view.state().shotCount(), 0);
        EXPECT_EQ(text("windWord"), QString::fromLatin1(c.word));
    }

    // A call: Enter gives the keys back to the scope, and F fires.
    typeInto(callField(), QStringLiteral("10 at 3"));
    QTest::keyClick(&callField(), Qt::Key_Return);
    EXPECT_EQ(text("windWord"), QStringLiteral("10 MPH from 3 o'clock for the coming shot."));
    EXPECT_EQ(QApplication::focusWidget(), &view);
    QTest::keyClick(&view, Qt::Key_F);
    EXPECT_EQ(view.state().shotCount(), 1);
    // At 300 m 10 MPH from 90 drifts 6 px right; called from 3 o'clock
    // (270), 6 px left: 12 px the wrong way, the cancelling clicks -7 and 7.
    EXPECT_TRUE(text("shot").contains(QStringLiteral(
        "Your wind call: 10 at 3\n"
        "Your call: 6 px left, the wind: 6 px right, 12 px the wrong way, 14 clicks\n"
        "Value called: full, right\n"
        "The wind was: 10 MPH at 90\u00B0, about 9 o'clock\n"
        "Mean drift error so far: 12.0 px")))
        << text("shot").toStdString();
    EXPECT_TRUE(
        text("score").contains(QStringLiteral("Wind calls: 1, 1 of the right value\n"
                                              "Mean drift error: 12.0 px")))
        << text("score").toStdString();

    // One call, one shot: the field is empty again and the next shot waits.
    EXPECT_EQ(callField().text(), QString());
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(view.state().shotCount(), 1);
    // A call typed and a new situation: it is cleared.
    typeInto(callField(), QStringLiteral("5 at 9"));
    situation({3, 100, 10, 90, 1});
    EXPECT_EQ(callField().text(), QString());
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(view.state().shotCount(), 1);

    // The history keeps the call and its score.
    const history::ShotList kept = history().history()->shots();
    ASSERT_EQ(kept.shots.size(), 1u);
    ASSERT_TRUE(kept.shots[0].windCall.has_value());
    EXPECT_EQ(kept.shots[0].windCall->call, (training::WindCall{10, 3}));
    EXPECT_EQ(kept.shots[0].windCall->error(), -12);
    EXPECT_EQ(kept.shots[0].windCall->clicks, 14);
}

TEST_F(WindDrillTest, TabGoesBetweenTheTwoDrillsFields) {
    startAndWait();
    trigger(ID_TRAINING_DRILL);
    trigger(ID_TRAINING_WINDDRILL);
    QLineEdit& range = *panel().estimateField();
    QTest::mouseClick(&range, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &range);
    QTest::keyClick(&range, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &callField());
    QTest::keyClick(&callField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &range);
    QTest::keyClick(&range, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &callField());
    // Both drills: the estimate is asked for first, then the call.
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(QApplication::focusWidget(), &range);
    typeInto(range, QStringLiteral("300"));
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(QApplication::focusWidget(), &callField());
    EXPECT_EQ(activeView().state().shotCount(), 0);
}

TEST_F(WindDrillTest, CallsAreScoredAgainstTheModelForATableOfWindsAndRanges) {
    startAndWait();
    trigger(ID_TRAINING_WINDDRILL);
    // The model's worked shots (no clicks) and calls of them: 600 m, 20 MPH
    // from 20: x1 16, dx 15 (from 30 degrees, 11 o'clock: x1 32, dx 30);
    // 800 m, 30 MPH from 300: dx -135 (from 270, 3 o'clock: dx -181); the
    // clicks that cancel them -10 and -21, 71 and 95.
    struct Case {
        std::vector<int> draws;
        const char* call;
        const char* words;
    };
    const Case cases[] = {
        {{8, 500, 20, 20, 1},
         "20 at 11",
         "Your call: 30 px right, the wind: 15 px right, 15 px too much, 11 clicks\n"
         "Value called: 1/2 (it was 1/4)"},
        {{8, 700, 30, 300, 1},
         "30 at 3",
         "Your call: 181 px left, the wind: 135 px left, 46 px too much, 24 clicks\n"
         "Value called: full (it was 3/4)"},
        {{8, 700, 30, 300, 1},
         "30 at 2",
         "Your call: 135 px left, the wind: 135 px left, exact, 0 clicks\n"
         "Value called: 3/4, right"},
        {{8, 500, 20, 20, 1},
         "0 at 12",
         "Your call: no drift, the wind: 15 px right, 15 px short, 10 clicks\n"
         "Value called: none (it was 1/4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        situation(c.draws);
        typeInto(callField(), QString::fromLatin1(c.call));
        QTest::keyClick(&callField(), Qt::Key_Return);
        trigger(ID_FIRE_SHOT);
        EXPECT_TRUE(text("shot").contains(QString::fromLatin1(c.words)))
            << text("shot").toStdString();
    }
    // The running mean: (15 + 46 + 0 + 15) / 4.
    EXPECT_TRUE(
        text("score").contains(QStringLiteral("Wind calls: 4, 1 of the right value\n"
                                              "Mean drift error: 19.0 px")))
        << text("score").toStdString();
}

TEST_F(WindDrillTest, ACoursesWordAsksForTheCallToo) {
    startAndWait();
    trigger(ID_TRAINING_WINDDRILL);
    CourseSource source;
    source.course.name = "Windy";
    source.course.problems = {{450, 12, 60, TargetPicture::SoldierKneeling, std::nullopt}};
    ASSERT_TRUE(activeView().startCourse(source));
    EXPECT_EQ(text("courseWord"), QStringLiteral("Judge the range, call the wind, aim and fire."));
    // The problem's wind is the flag's: 12 MPH from 60 degrees, 48 degrees out to the right.
    const FlagReading flag = readFlag(panel().rangeFlag()->picture());
    EXPECT_EQ(flag.side, 1);
    EXPECT_NEAR(flag.angle, 48.0, 2.5);
    trigger(ID_TRAINING_DRILL);
    EXPECT_EQ(text("courseWord"),
              QStringLiteral("Judge the range, enter it, call the wind, aim and fire."));
    {
        ModalAnswers answers{ModalAnswers::accept()};
        activeView().courseRunner().stop();
    }
    for (ScoreSheetWindow* sheet : mainFrame().scoreSheets()) sheet->close();
}

// An anchor, near the centre, that puts a shot landing on the scope centre
// onto a pixel of the hostage scene with this verdict at `range`.
Point anchorFor(display::ImpactVerdict wanted, double range) {
    const double scale = (range * 0.005) * 1.36;
    for (int y = 140; y < 240; ++y) {
        for (int x = 150; x < 250; ++x) {
            if (display::impactVerdict(TargetPicture::Hostage, {0, 0}, {x, y}, scale, {200, 140}) ==
                wanted) {
                // A pixel whose neighbours agree, so the aim is clearly there.
                bool clear = true;
                for (const Point near : {Point{x + 1, y}, Point{x - 1, y}, Point{x, y + 1}}) {
                    clear = clear && display::impactVerdict(TargetPicture::Hostage, {0, 0}, near,
                                                            scale, {200, 140}) == wanted;
                }
                if (clear) return {x, y};
            }
        }
    }
    ADD_FAILURE() << "no anchor found";
    return {200, 140};
}

TEST_F(WindDrillTest, ShotsAtTheHostageTheTakerAndBesideThemAcrossEveryRate) {
    startAndWait();
    CShotDialog1& view = activeView();
    // Three problems in the hostage scene at 200 m, no wind: with the zero
    // at 200 a shot lands on the point of aim.
    CourseSource source;
    source.course.name = "Hostage work";
    const courses::Problem problem{200, 0, 0, TargetPicture::Hostage, std::nullopt};
    source.course.problems = {problem, problem, problem};
    view.state().m_nZeroRange = 200;
    ASSERT_TRUE(view.startCourse(source));
    struct Case {
        display::ImpactVerdict aim;
        const char* verdict;
    };
    const Case cases[] = {{display::ImpactVerdict::HostageHit, "Hostage hit"},
                          {display::ImpactVerdict::Hit, "Hit"},
                          {display::ImpactVerdict::Miss, "Miss"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        const Point anchor = anchorFor(c.aim, 200.0);
        view.state().m_nTargetX = anchor.x;
        view.state().m_nTargetY = anchor.y;
        trigger(ID_FIRE_SHOT);
        EXPECT_EQ(text("verdict"), QString::fromLatin1(c.verdict));
        // The impact view's dot is red on any figure, the hostage's too.
        trigger(ID_TRAINING_NEXTPROBLEM);
    }
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 3, hits: 1 (33 %), hostage hits: 1"));

    // The score sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainFrame().scoreSheets().size() == 1; }));
    ScoreSheetWindow& sheet = *mainFrame().scoreSheets().first();
    auto* table = sheet.findChild<QTableWidget*>(QStringLiteral("sheetTable"));
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("hostage hit"));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("hit"));
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("miss"));
    EXPECT_TRUE(sheet.findChild<QLabel*>(QStringLiteral("totals"))
                    ->text()
                    .contains(QStringLiteral("Hits: 1 of 3 (33.3 %), 1 hostage hit")));
    sheet.close();

    // The history: each shot and each problem with its verdict.
    const history::ShotList kept = history().history()->shots();
    ASSERT_EQ(kept.shots.size(), 3u);
    EXPECT_TRUE(kept.shots[0].fired.hostageHit);
    EXPECT_FALSE(kept.shots[0].fired.hit);
    EXPECT_TRUE(kept.shots[1].fired.hit);
    EXPECT_FALSE(kept.shots[1].fired.hostageHit);
    EXPECT_FALSE(kept.shots[2].fired.hit || kept.shots[2].fired.hostageHit);
    const history::RunList runs = history().history()->courseRuns();
    ASSERT_EQ(runs.runs.size(), 1u);
    ASSERT_EQ(runs.runs[0].results.size(), 3u);
    EXPECT_TRUE(runs.runs[0].results[0].result.hostageHit);
    EXPECT_FALSE(runs.runs[0].results[0].result.hit);
    EXPECT_TRUE(runs.runs[0].results[1].result.hit);

    // The Progress window: one hit in the band, the hostage hit in a series
    // of its own colour, and named in the totals.
    ProgressWindow& progress = openProgress();
    auto* chart = progress.findChild<QChartView*>(QStringLiteral("impactChart"))->chart();
    const auto series = [&](const char* name) -> QScatterSeries* {
        for (QAbstractSeries* each : chart->series()) {
            if (each->objectName() == QLatin1String(name))
                return qobject_cast<QScatterSeries*>(each);
        }
        return nullptr;
    };
    ASSERT_NE(series("hostageHits"), nullptr);
    EXPECT_EQ(series("hits")->count(), 1);
    EXPECT_EQ(series("misses")->count(), 1);
    EXPECT_EQ(series("hostageHits")->count(), 1);
    EXPECT_NE(series("hostageHits")->color(), series("hits")->color());
    EXPECT_NE(series("hostageHits")->color(), series("misses")->color());
    bool totalsSaid = false;
    for (QLabel* label : progress.findChildren<QLabel*>()) {
        totalsSaid = totalsSaid || label->text().contains(
                                       QStringLiteral("3 shots, 1 hit (33.3 %), 1 hostage hit."));
    }
    EXPECT_TRUE(totalsSaid);
    progress.close();
}

}  // namespace
