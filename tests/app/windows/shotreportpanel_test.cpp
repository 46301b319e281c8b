// The Shot Report panel driven through the real main window: the settings
// it follows, a shot's report after a hit and a miss, the group, the score
// of each simulator, the ranging drill and its field, the Training menu's
// entries and keys, and that nothing of it touches the simulator's view.
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#include "app/windows/hitchances.h"
#include "app/windows/shotreportpanel.h"
#include "tests/app/apptest.h"
#include "tests/support/core/listeddraws.h"
#include "tests/support/dialogdriver.h"

namespace {

using quelvartest::AppTest;
using quelvartest::click;
using quelvartest::kBlack;
using quelvartest::kHitRed;
using quelvartest::ListedDraws;
using quelvartest::ModalAnswers;
using quelvartest::type;

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// The settings a fresh simulator shows.
const QString kDefaults = QStringLiteral(
    "Zero: 100 m\nElevation: 0 clicks\nWindage: 0 clicks\nWind: 0 MPH at 0\u00B0, no drift");
const QString kNoShotYet = QStringLiteral("Fire to see where the shot went, and why.");
const QString kWantsEstimate = QStringLiteral("Enter your range estimate for this shot first.");

// Counts the resizes a widget receives.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Resize ? 1 : 0;
        return false;
    }
};

class ShotReportPanelTest : public AppTest {
public:
    // The steps of the tables below drive the fixture from outside.
    using AppTest::activeView;
    using AppTest::mainFrame;
    using AppTest::trigger;

    // The program started; its panel's contents come right after the window
    // first paints, and the tests wait for them.
    CMainFrame& start() {
        CMainFrame& frame = AppTest::start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        return frame;
    }

    ShotReportPanel& panel() { return *mainFrame().shotReport(); }
    QString text(const char* name) {
        auto* label = panel().findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }
    bool shows(const char* name) {
        auto* widget = panel().findChild<QWidget*>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisibleTo(&panel()) && !panel().isHidden();
    }
    QLineEdit& field() { return *panel().estimateField(); }
    QPushButton* button(const char* name) {
        return activeView().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void press(int times, const char* name) {
        for (int press = 0; press < times; ++press) {
            QTest::mouseClick(button(name), Qt::LeftButton);
        }
    }
    // A key as the user presses it: to whatever has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &mainFrame(), key, modifiers);
        QApplication::processEvents();
    }
    // Types `text` into the drill's field as the user would: a click into
    // it, the old text selected away, the new one typed.
    void typeEstimate(const QString& text) {
        QTest::mouseClick(&field(), Qt::LeftButton);
        field().selectAll();
        QTest::keyClick(&field(), Qt::Key_Delete);
        QTest::keyClicks(&field(), text);
    }
};

TEST_F(ShotReportPanelTest, ShownBesideTheSimulatorAtAFixedWidth) {
    m_app = std::make_unique<CQuelvarApp>();
    {
        ModalAnswers answers{ModalAnswers::accept()};
        ASSERT_TRUE(m_app->InitInstance({}));
    }
    // Nothing of the panel but its frame is made before the window first
    // paints; its contents take their place after that and move nothing.
    EXPECT_EQ(panel().estimateField(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainFrame()));
    const QSize viewSize = activeView().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
    activate();
    EXPECT_EQ(activeView().size(), viewSize);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(mainFrame().dockWidgetArea(&panel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(panel().width(), ShotReportPanel::kWidth);
    EXPECT_EQ(panel().minimumWidth(), panel().maximumWidth());
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_REPORT)->isChecked());
    // The simulator still has the room to show its whole scope and frame.
    EXPECT_GE(activeView().width(), CShotDialog1::scopeAreaSize().width());
    EXPECT_GE(activeView().height(), CShotDialog1::scopeAreaSize().height());
    EXPECT_EQ(panel().followed(), &activeView());
    EXPECT_EQ(text("settings"), kDefaults);
    // Before the first shot there is nothing to tell, the true range least.
    EXPECT_FALSE(shows("verdict"));
    EXPECT_EQ(text("shot"), kNoShotYet);
    EXPECT_FALSE(shows("groupBox"));
    EXPECT_FALSE(shows("drillBox"));
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 0"));
}

TEST_F(ShotReportPanelTest, TheSettingsFollowEveryChangeOfTheState) {
    struct Case {
        const char* what;
        int command;
        ModalAnswers::Answer answer;  // null: no dialog
        const char* settings;         // the whole text after it
    };
    const Case cases[] = {
        {"wind, OK", ID_SCOPE_WIND,
         [](QDialog& d) {
             type(d, "IDC_WIND_SPEED", "12");
             type(d, "IDC_WIND_DIR", "250");
             click(d, "IDOK");
         },
         "Zero: 100 m\nElevation: 0 clicks\nWindage: 0 clicks\n"
         "Wind: 12 MPH at 250\u00B0, pushes left, 9/10 value"},
        {"scope, OK", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             type(d, "IDC_EDIT_UP", "5");
             type(d, "IDC_EDIT_RIGHT", "3");
             click(d, "IDOK");
         },
         "Zero: 100 m\nElevation: Up 5 clicks\nWindage: Right 3 clicks\n"
         "Wind: 12 MPH at 250\u00B0, pushes left, 9/10 value"},
        {"zero, OK", ID_SCOPE_ZERO,
         [](QDialog& d) {
             click(d, "IDC_BDC_700");
             click(d, "IDOK");
         },
         "Zero: 700 m\nElevation: Up 5 clicks\nWindage: Right 3 clicks\n"
         "Wind: 12 MPH at 250\u00B0, pushes left, 9/10 value"},
        {"toolbar scope, Escape", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             type(d, "IDC_EDIT_UP", "50");
             quelvartest::pressEscape(d);
         },
         "Zero: 700 m\nElevation: Up 5 clicks\nWindage: Right 3 clicks\n"
         "Wind: 12 MPH at 250\u00B0, pushes left, 9/10 value"},
        // Near, 300 m, 7 MPH from 90 degrees, the kneeling rifleman.
        {"new situation", ID_FIRE_NEWSITUATION, nullptr,
         "Zero: 700 m\nElevation: Up 5 clicks\nWindage: Right 3 clicks\n"
         "Wind: 7 MPH at 90\u00B0, pushes right, full value"},
    };
    start();
    ListedDraws draws({3, 100, 7, 90, 4});
    activeView().setRandomSource(&draws);
    ASSERT_EQ(text("settings"), kDefaults);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ModalAnswers answers;
        if (each.answer) {
            answers.add(each.answer);
        }
        trigger(each.command);
        EXPECT_EQ(answers.remaining(), 0);
        activate();
        EXPECT_EQ(text("settings"), QString::fromUtf8(each.settings));
    }
    activeView().setRandomSource(nullptr);
}

TEST_F(ShotReportPanelTest, AfterAShotTheReportSaysHitOrMissAndWhatWouldHaveHit) {
    struct Case {
        const char* what;
        int leftPresses;  // aim moved left of the anchor before the shot
        QRgb mark;
        const char* verdict;
        const char* shot;
        const char* score;
    };
    // At the defaults the shot lands on the point of aim; 60 presses of Left
    // put the aim beside the soldier, 60 px left of his centre, 60 / 0.23875
    // = 251.3 clicks at 100 m. The dial fits level from 100 to 180 m (at 181
    // m the shot lands a pixel low), and nothing needs dialling.
    const Case cases[] = {
        {"a hit", 0, kHitRed, "Hit",
         "True range: 100 m\nThe dial fits: 100 to 180 m\nFrom the aim: dead on\n"
         "From the target's centre: dead on\nSolution: no clicks\nCorrection: No change",
         "Shots: 1, hits: 1 (100 %)"},
        {"a miss", 60, kBlack, "Miss",
         "True range: 100 m\nThe dial fits: 100 to 180 m\nFrom the aim: dead on\n"
         "From the target's centre: 60 px left (clicks: 251.3 left)\n"
         "Solution: no clicks\nCorrection: No change",
         "Shots: 1, hits: 0 (0 %)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        start();
        press(each.leftPresses, "IDC_LEFT");
        trigger(ID_FIRE_SHOT);
        const QImage shown = screenImage(activeView());
        EXPECT_EQ(at(shown, 200 - each.leftPresses, 140), each.mark);
        EXPECT_TRUE(shows("verdict"));
        EXPECT_EQ(text("verdict"), QString::fromLatin1(each.verdict));
        EXPECT_EQ(text("shot"), QString::fromUtf8(each.shot));
        EXPECT_EQ(text("score"), QString::fromLatin1(each.score));
        EXPECT_EQ(text("settings"), kDefaults);
        m_app.reset();
    }
}

TEST_F(ShotReportPanelTest, ThePanelsUpdateLeavesTheImpactViewAsItWasDrawn) {
    // With the drill on the report is at its longest and outgrows the
    // panel's height: it scrolls, and neither the panel nor the view moves.
    start();
    CShotDialog1& view = activeView();
    trigger(ID_TRAINING_DRILL);
    QTest::qWait(50);
    const QSize viewSize = view.size();
    const QSize panelSize = panel().size();
    ResizeCounter viewResizes(view);
    ResizeCounter frameResizes(*mainFrame().activeChild());
    ResizeCounter panelResizes(panel());

    const int presses[] = {60, 1, 7, 30};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        press(presses[index], "IDC_LEFT");
        view.setEstimateText(QStringLiteral("105"));
        const QString shotBefore = text("shot");
        // The command as the Fire menu runs it: the view draws the impact,
        // the session reports it and the panel takes the new texts; its
        // layout and painting follow from the event loop.
        mainFrame().routeCommand(ID_FIRE_SHOT);
        const QImage drawn = view.clientImage().copy();
        ASSERT_NE(text("shot"), shotBefore);
        QTest::qWait(50);
        EXPECT_EQ(view.clientImage(), drawn);
        // On screen too: the grey field with its border, clear of the buttons.
        const QRect field(QPoint(70, 0), QPoint(330, 285));
        EXPECT_EQ(screenImage(view).copy(field),
                  drawn.copy(field).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(view.size(), viewSize);
        EXPECT_EQ(panel().size(), panelSize);
    }
    EXPECT_EQ(viewResizes.count, 0);
    EXPECT_EQ(frameResizes.count, 0);
    EXPECT_EQ(panelResizes.count, 0);
    EXPECT_EQ(view.state().shotCount(), 4);
}

// What the panel's column shows, as one picture of all of it (also what is
// scrolled away), with the scroll bar's range and place.
struct ColumnLook {
    QImage picture;
    QSize size;
    int range = 0;
    int value = 0;
    friend bool operator==(const ColumnLook&, const ColumnLook&) = default;
};

ColumnLook lookOf(ShotReportPanel& panel) {
    auto* area = panel.findChild<QScrollArea*>(QStringLiteral("reportArea"));
    return {area->widget()->grab().toImage(), area->widget()->size(),
            area->verticalScrollBar()->maximum(), area->verticalScrollBar()->value()};
}

// Counts the layout requests, resizes and paints the panel's widgets get.
class PanelEvents : public QObject {
public:
    explicit PanelEvents(ShotReportPanel& panel) {
        auto* area = panel.findChild<QScrollArea*>(QStringLiteral("reportArea"));
        m_bar = area->verticalScrollBar();
        m_column = area->widget();
        for (QWidget* widget : panel.findChildren<QWidget*>()) {
            widget->installEventFilter(this);
        }
        panel.installEventFilter(this);
    }
    int layouts = 0;    // of the column and its boxes
    int resizes = 0;    // of the column, its boxes and the dock
    int barPaints = 0;  // of the scroll bar
    int boxPaints = 0;  // of the boxes

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool inColumn = watched == m_column || qobject_cast<QGroupBox*>(watched) != nullptr;
        if (event->type() == QEvent::LayoutRequest && inColumn) ++layouts;
        if (event->type() == QEvent::Resize &&
            (inColumn || qobject_cast<ShotReportPanel*>(watched) != nullptr)) {
            ++resizes;
        }
        if (event->type() == QEvent::Paint && watched == m_bar) ++barPaints;
        if (event->type() == QEvent::Paint && qobject_cast<QGroupBox*>(watched) != nullptr) {
            ++boxPaints;
        }
        return false;
    }

private:
    QObject* m_bar = nullptr;
    QObject* m_column = nullptr;
};

TEST_F(ShotReportPanelTest, EachReportLooksAsThePanelLaidOutAnewShowsIt) {
    // The panel lays out only what a new report changes; whatever it
    // showed, it shows as the panel narrowed and widened again, every text
    // laid out anew, shows it. Each step brings texts of other lengths,
    // boxes that come and go, or another width.
    start();
    CShotDialog1& view = activeView();
    auto fire = [&](int windage, int elevation) {
        view.state().m_nWindage = windage;
        view.state().m_nElevation = elevation;
        view.setEstimateText(QStringLiteral("400"));
        mainFrame().routeCommand(ID_FIRE_SHOT);
    };
    struct Step {
        const char* what;
        std::function<void(ShotReportPanelTest&)> act;
    };
    const Step steps[] = {
        {"a hit", [&](ShotReportPanelTest&) { fire(0, 0); }},
        {"a miss beside it, longer words", [&](ShotReportPanelTest&) { fire(40, 0); }},
        {"another miss, as many lines", [&](ShotReportPanelTest&) { fire(44, 0); }},
        {"a miss far off", [&](ShotReportPanelTest&) { fire(-90, 60); }},
        {"the hit again, shorter words", [&](ShotReportPanelTest&) { fire(0, 0); }},
        {"the ranging drill, with the coach's chance",
         [&](ShotReportPanelTest& test) {
             test.trigger(ID_TRAINING_DRILL);
             fire(30, 0);
             fire(34, 0);
         }},
        {"a shot group, its box below the report",
         [&](ShotReportPanelTest& test) { test.trigger(ID_FIRE_GROUP); }},
        {"a shot, the group's box gone", [&](ShotReportPanelTest&) { fire(-10, 5); }},
        {"a new situation, the shot's words gone",
         [&](ShotReportPanelTest& test) {
             ListedDraws draws({3, 100, 7, 90, 4});
             test.activeView().setRandomSource(&draws);
             test.trigger(ID_FIRE_NEWSITUATION);
             test.activeView().setRandomSource(nullptr);
         }},
        {"the panel narrowed, then a shot",
         [&](ShotReportPanelTest& test) {
             test.panel().setFixedWidth(ShotReportPanel::kMinimumWidth + 10);
             QTest::qWait(20);
             fire(12, 3);
         }},
        {"the wind drill, its flag wider than the panel leaves",
         [&](ShotReportPanelTest& test) {
             test.trigger(ID_TRAINING_WINDDRILL);
             view.setWindCallText(QStringLiteral("10 at 9"));
             fire(5, 0);
         }},
        {"the panel at its width again, then a shot",
         [&](ShotReportPanelTest& test) {
             test.panel().setFixedWidth(ShotReportPanel::kWidth);
             QTest::qWait(20);
             view.setWindCallText(QStringLiteral("5 at 3"));
             fire(-5, 2);
         }},
    };
    // The coach's chance of a drill shot is worked out off the event loop
    // and shown when it comes: it is waited for, so that it comes neither
    // between the two looks nor after them.
    auto settle = [&] {
        QTest::qWait(HitChances::kComputeDelayMs + 50);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_app->hitChances().isComputing(); }, 30000));
        QTest::qWait(30);
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        settle();
        const ColumnLook shown = lookOf(panel());
        // Laid out anew: narrowed by a pixel, then back.
        const int width = panel().width();
        panel().setFixedWidth(width - 1);
        QTest::qWait(30);
        panel().setFixedWidth(width);
        QTest::qWait(30);
        const ColumnLook anew = lookOf(panel());
        EXPECT_EQ(shown.size, anew.size);
        EXPECT_EQ(shown.range, anew.range);
        EXPECT_EQ(shown.value, anew.value);
        EXPECT_TRUE(shown.picture == anew.picture);
    }
}

TEST_F(ShotReportPanelTest, AReportOfAsManyLinesIsPaintedInPlaceAndLaysNothingOut) {
    // In the drill two misses a few clicks apart: every number of the
    // report changes, no text takes another line. Only the texts and the
    // picture are painted anew (not the boxes beneath them): no box, the
    // column and the dock are laid out or resized, and the scroll bar stays
    // as it was.
    start();
    CShotDialog1& view = activeView();
    trigger(ID_TRAINING_DRILL);
    auto fire = [&](int windage) {
        view.state().m_nWindage = windage;
        view.setEstimateText(QStringLiteral("400"));
        mainFrame().routeCommand(ID_FIRE_SHOT);
        QTest::qWait(30);
    };
    fire(30);
    fire(34);
    const QString shot = text("shot");
    const QString score = text("score");
    const QString settings = text("settings");
    const ColumnLook before = lookOf(panel());
    PanelEvents events(panel());
    fire(30);
    EXPECT_NE(text("shot"), shot);
    EXPECT_NE(text("score"), score);
    EXPECT_NE(text("settings"), settings);
    EXPECT_EQ(events.layouts, 0);
    EXPECT_EQ(events.resizes, 0);
    EXPECT_EQ(events.barPaints, 0);
    EXPECT_EQ(events.boxPaints, 0);
    const ColumnLook after = lookOf(panel());
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.range, before.range);
    // A text that takes another line lays its box and the column out.
    view.state().m_nElevation = 40;
    fire(-70);
    EXPECT_GT(events.layouts, 0);
}

TEST_F(ShotReportPanelTest, AfterShotGroupTheStatisticsTillTheNextShot) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_FIRE_GROUP);
    EXPECT_TRUE(shows("groupBox"));
    EXPECT_EQ(text("group"), QStringLiteral("No shots kept yet."));

    // (200, 140) and, 40 clicks right, (209, 140), both at 100 m: the mean
    // 4.5 px right, 37.696 / 2 = 18.848 clicks: Left 19.
    trigger(ID_FIRE_SHOT);
    EXPECT_FALSE(shows("groupBox"));
    view.state().m_nWindage = 40;
    trigger(ID_FIRE_SHOT);
    trigger(ID_FIRE_GROUP);
    EXPECT_TRUE(shows("groupBox"));
    EXPECT_EQ(text("group"),
              QStringLiteral("Shots kept: 2\n"
                             "Mean point of impact: 4.5 px right (clicks: 18.8 "
                             "right)\nExtreme spread: 9.0 px\nTo centre it: Left 19"));
    // The last shot's report stays beside it.
    EXPECT_EQ(text("verdict"), QStringLiteral("Hit"));

    // A new situation clears the shot's part and leaves the group's (the
    // log is as it was); the next shot takes the group's away.
    ListedDraws draws({3, 100, 7, 90, 4});
    view.setRandomSource(&draws);
    trigger(ID_FIRE_NEWSITUATION);
    view.setRandomSource(nullptr);
    EXPECT_FALSE(shows("verdict"));
    EXPECT_EQ(text("shot"), kNoShotYet);
    EXPECT_TRUE(shows("groupBox"));
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 2, hits: 2 (100 %)"));
    trigger(ID_FIRE_SHOT);
    EXPECT_FALSE(shows("groupBox"));
    EXPECT_TRUE(text("shot").startsWith(QStringLiteral("True range: 300 m\n")));

    // Below a last shot's report, its picture among it, that fills the
    // panel's height, the figures come into view.
    trigger(ID_FIRE_GROUP);
    auto* area = panel().findChild<QScrollArea*>(QStringLiteral("reportArea"));
    auto* groupBox = panel().findChild<QGroupBox*>(QStringLiteral("groupBox"));
    ASSERT_NE(area, nullptr);
    EXPECT_EVENTUALLY(
        QRect(QPoint(0, 0), area->viewport()->size())
            .contains(QRect(groupBox->mapTo(area->viewport(), QPoint(0, 0)), groupBox->size())));
}

TEST_F(ShotReportPanelTest, EachSimulatorKeepsItsOwnScoreAndThePanelFollowsTheActiveOne) {
    start();
    CShotDialog1& first = activeView();
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(text("score"), QStringLiteral("Shots: 1, hits: 1 (100 %)"));

    CShotDialog1& second = newSimulator();
    activate();
    EXPECT_EQ(panel().followed(), &second);
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 0"));
    EXPECT_EQ(text("shot"), kNoShotYet);
    press(60, "IDC_LEFT");
    trigger(ID_FIRE_SHOT);
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(text("verdict"), QStringLiteral("Miss"));
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 2, hits: 0 (0 %)"));

    mainFrame().mdiArea()->activateNextSubWindow();
    QApplication::processEvents();
    ASSERT_EQ(&activeView(), &first);
    EXPECT_EQ(panel().followed(), &first);
    EXPECT_EQ(text("verdict"), QStringLiteral("Hit"));
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 1, hits: 1 (100 %)"));
    EXPECT_EQ(second.session().score().shots(), 2);

    // With no simulator open there is nothing to report.
    mainFrame().mdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(panel().followed(), nullptr);
    EXPECT_EQ(text("settings"), QStringLiteral("No simulator is open."));
    EXPECT_FALSE(shows("shotBox"));
    EXPECT_FALSE(shows("scoreBox"));
    EXPECT_FALSE(shows("drillBox"));
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_DRILL)->isEnabled());
}

TEST_F(ShotReportPanelTest, TheDrillRefusesBadEstimatesAndChangesNothing) {
    struct Case {
        const char* what;
        const char* typed;
        const char* word;
    };
    const Case cases[] = {
        {"nothing", "", "Enter your range estimate for this shot first."},
        {"letters", "four hundred", "Please enter an integer."},
        {"a unit", "450m", "Please enter an integer."},
        {"a fraction", "450.5", "Please enter an integer."},
        {"too near", "99", "Please enter an integer between 100 and 1000."},
        {"too far", "1001", "Please enter an integer between 100 and 1000."},
        {"below zero", "-450", "Please enter an integer between 100 and 1000."},
        {"an overflow", "4294967746", "Please enter an integer between 100 and 1000."},
    };
    start();
    CShotDialog1& view = activeView();
    trigger(ID_TRAINING_DRILL);
    ASSERT_TRUE(mainFrame().action(ID_TRAINING_DRILL)->isChecked());
    ASSERT_TRUE(shows("drillBox"));
    const QImage before = view.clientImage().copy();
    ModalAnswers none;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        typeEstimate(QString::fromUtf8(each.typed));
        // Enter checks it: the dialogs' words, the text kept, the focus kept.
        QTest::keyClick(&field(), Qt::Key_Return);
        EXPECT_EQ(text("drillWord"), QString::fromUtf8(each.word));
        EXPECT_EQ(field().text(), QString::fromUtf8(each.typed));
        EXPECT_TRUE(field().hasFocus());
        // Firing from the toolbar fires nothing and says the same.
        activeView().setFocus();
        QTest::mouseClick(qobject_cast<QToolButton*>(mainFrame().toolBar()->widgetForAction(
                              mainFrame().action(ID_FIRE_SHOT))),
                          Qt::LeftButton);
        EXPECT_EQ(text("drillWord"), QString::fromUtf8(each.word));
        EXPECT_TRUE(field().hasFocus());
        EXPECT_EQ(field().text(), QString::fromUtf8(each.typed));
        EXPECT_EQ(view.state().shotCount(), 0);
        EXPECT_EQ(view.session().score().shots(), 0);
        EXPECT_EQ(view.clientImage(), before);
        EXPECT_EQ(text("shot"), kNoShotYet);
    }
    EXPECT_TRUE(none.seen().isEmpty());

    // A good one: Enter takes it and gives the keys back to the simulator,
    // where F fires the shot it was made for.
    typeEstimate(QStringLiteral("105"));
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(text("drillWord"), QStringLiteral("105 m for the coming shot."));
    EXPECT_FALSE(field().hasFocus());
    key(Qt::Key_F);
    ASSERT_EQ(view.state().shotCount(), 1);
    EXPECT_EQ(text("verdict"), QStringLiteral("Hit"));
    EXPECT_TRUE(text("shot").endsWith(
        QStringLiteral("\nYour estimate: 105 m, 5 m too far (+5.0 %), within 10 %\n"
                       "Mean ranging error so far: 5.0 %")));
    EXPECT_EQ(text("score"), QStringLiteral("Shots: 1, hits: 1 (100 %)\nEstimates: 1, 1 within "
                                            "10 %\nMean ranging error: 5.0 %"));
    // It was used up: the field is empty and the next shot waits again.
    EXPECT_EQ(field().text(), QString());
    EXPECT_EQ(text("drillWord"), QString());
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(view.state().shotCount(), 1);
    EXPECT_EQ(text("drillWord"), kWantsEstimate);
    EXPECT_TRUE(none.seen().isEmpty());
}

TEST_F(ShotReportPanelTest, FiringWithoutAnEstimateFiresNothingAndAsksForOne) {
    struct Case {
        const char* how;
        std::function<void(ShotReportPanelTest&)> fire;
    };
    const Case cases[] = {
        {"the Fire menu", [](ShotReportPanelTest& test) { test.trigger(ID_FIRE_SHOT); }},
        {"the toolbar",
         [](ShotReportPanelTest& test) {
             QTest::mouseClick(
                 qobject_cast<QToolButton*>(test.mainFrame().toolBar()->widgetForAction(
                     test.mainFrame().action(ID_FIRE_SHOT))),
                 Qt::LeftButton);
         }},
        {"F", [](ShotReportPanelTest& test) { test.key(Qt::Key_F); }},
        {"the Training menu", [](ShotReportPanelTest& test) { test.trigger(ID_TRAINING_FIRE); }},
    };
    start();
    CShotDialog1& view = activeView();
    trigger(ID_TRAINING_DRILL);
    const QImage before = view.clientImage().copy();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        QTest::mouseClick(button("IDC_UP"), Qt::LeftButton);
        const CSimulatorState aimed = view.state();
        const QImage scene = view.clientImage().copy();
        ASSERT_TRUE(button("IDC_UP")->hasFocus());
        each.fire(*this);
        EXPECT_EQ(view.state().shotCount(), 0);
        EXPECT_EQ(view.state().m_nTargetY, aimed.m_nTargetY);
        EXPECT_EQ(view.clientImage(), scene);
        EXPECT_TRUE(field().hasFocus());
        EXPECT_EQ(text("drillWord"), kWantsEstimate);
    }
    EXPECT_NE(view.clientImage(), before);  // the nudges did draw
    // With the drill off again, the shot goes at once.
    trigger(ID_TRAINING_DRILL);
    EXPECT_FALSE(shows("drillBox"));
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(view.state().shotCount(), 1);
}

// What a run of the program shows at its end: the state, the client image
// and the panel's texts.
struct Outcome {
    int targetX = 0, targetY = 0, shots = 0;
    double range = 0.0;
    QImage image;
    QString report;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

TEST_F(ShotReportPanelTest, EachKeyDoesWhatItsButtonOrMenuEntryDoes) {
    using Step = std::function<void(ShotReportPanelTest&)>;
    const auto buttons = [](const char* name, int times) {
        return [name, times](ShotReportPanelTest& test) { test.press(times, name); };
    };
    const auto entry = [](int id) { return [id](ShotReportPanelTest& test) { test.trigger(id); }; };
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Step same;
    };
    const Case cases[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, buttons("IDC_LEFT", 1)},
        {"Right", Qt::Key_Right, Qt::NoModifier, buttons("IDC_RIGHT", 1)},
        {"Up", Qt::Key_Up, Qt::NoModifier, buttons("IDC_UP", 1)},
        {"Down", Qt::Key_Down, Qt::NoModifier, buttons("IDC_DOWN", 1)},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, buttons("IDC_LEFT", 10)},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, buttons("IDC_RIGHT", 10)},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, buttons("IDC_UP", 10)},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, buttons("IDC_DOWN", 10)},
        {"F", Qt::Key_F, Qt::NoModifier, entry(ID_FIRE_SHOT)},
        {"G", Qt::Key_G, Qt::NoModifier, entry(ID_FIRE_GROUP)},
        {"N", Qt::Key_N, Qt::NoModifier, entry(ID_FIRE_NEWSITUATION)},
    };
    // Each run starts the program anew, aims off the centre and fires, so
    // that a nudge draws over an impact view and the group has a shot; then
    // it takes its one step. New situations draw the same every time.
    const auto run = [this](const Step& step) {
        start();
        CShotDialog1& view = activeView();
        ListedDraws draws({8, 50, 40, 400, 1, 2});
        view.setRandomSource(&draws);
        press(3, "IDC_DOWN");
        trigger(ID_FIRE_SHOT);
        const Outcome fired{
            view.state().m_nTargetX,   view.state().m_nTargetY,
            view.state().shotCount(),  view.state().m_dRange,
            view.clientImage().copy(), text("shot") + text("group") + text("settings")};
        step(*this);
        Outcome outcome{view.state().m_nTargetX,   view.state().m_nTargetY,
                        view.state().shotCount(),  view.state().m_dRange,
                        view.clientImage().copy(), text("shot") + text("group") + text("settings")};
        EXPECT_FALSE(outcome == fired) << "the step did nothing";
        view.setRandomSource(nullptr);
        m_app.reset();
        return outcome;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Outcome byKey = run([&each](ShotReportPanelTest& test) {
            // The focus is on the last button pressed, Down.
            ASSERT_EQ(QApplication::focusWidget(), test.button("IDC_DOWN"));
            test.key(each.key, each.modifiers);
            // The key aimed or fired; it did not move the focus on.
            EXPECT_EQ(QApplication::focusWidget(), test.button("IDC_DOWN"));
        });
        const Outcome byButton = run(each.same);
        EXPECT_EQ(byKey.targetX, byButton.targetX);
        EXPECT_EQ(byKey.targetY, byButton.targetY);
        EXPECT_EQ(byKey.shots, byButton.shots);
        EXPECT_EQ(byKey.range, byButton.range);
        EXPECT_EQ(byKey.report, byButton.report);
        EXPECT_TRUE(byKey.image == byButton.image);
    }
}

TEST_F(ShotReportPanelTest, NoTrainingKeyActsWhileTheDrillsFieldHasTheFocus) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_TRAINING_DRILL);
    QTest::mouseClick(&field(), Qt::LeftButton);
    ASSERT_TRUE(field().hasFocus());
    const CSimulatorState before = view.state();
    const QImage drawn = view.clientImage().copy();

    // The arrows move the cursor, with Shift they select, with Ctrl they go
    // by words; the letters type. After each key, nothing of the simulator
    // has moved, nor any turret turned.
    const auto unmoved = [&] {
        EXPECT_TRUE(field().hasFocus());
        EXPECT_EQ(view.state().m_nElevation, before.m_nElevation);
        EXPECT_EQ(view.state().m_nWindage, before.m_nWindage);
        EXPECT_EQ(view.state().m_nZeroRange, before.m_nZeroRange);
        EXPECT_EQ(view.state().m_nTargetX, before.m_nTargetX);
        EXPECT_EQ(view.state().m_nTargetY, before.m_nTargetY);
        EXPECT_EQ(view.state().m_dRange, before.m_dRange);
        EXPECT_EQ(view.state().shotCount(), 0);
        EXPECT_EQ(view.clientImage(), drawn);
        EXPECT_FALSE(view.session().group().has_value());
    };
    QTest::keyClicks(&field(), QStringLiteral("40"));
    key(Qt::Key_Left);
    unmoved();
    QTest::keyClicks(&field(), QStringLiteral("5"));
    EXPECT_EQ(field().text(), QStringLiteral("450"));
    for (const res::Accelerator& each : res::trainingKeys()) {
        SCOPED_TRACE(std::string(each.keys));
        const QKeySequence keys(
            QString::fromLatin1(each.keys.data(), static_cast<qsizetype>(each.keys.size())));
        key(Qt::Key_End);
        QTest::keySequence(QApplication::focusWidget(), keys);
        QApplication::processEvents();
        unmoved();
    }
    EXPECT_EQ(field().text(), QStringLiteral("450fgn"));
    EXPECT_EQ(mainFrame().childFrames().size(), 1);

    // The window's own keys, with Ctrl, still reach their commands.
    ModalAnswers answers{ModalAnswers::accept()};
    QTest::keyClick(&field(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(mainFrame().childFrames().size(), 2);
}

TEST_F(ShotReportPanelTest, WithNoSimulatorTheKeysDoNothing) {
    start();
    mainFrame().mdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
    QApplication::processEvents();
    for (const res::Accelerator& each : res::trainingKeys()) {
        SCOPED_TRACE(std::string(each.keys));
        EXPECT_FALSE(mainFrame().action(each.command)->isEnabled());
        ModalAnswers none;
        QTest::keySequence(&mainFrame(),
                           QKeySequence(QString::fromLatin1(
                               each.keys.data(), static_cast<qsizetype>(each.keys.size()))));
        QApplication::processEvents();
        EXPECT_TRUE(none.seen().isEmpty());
    }
    EXPECT_TRUE(mainFrame().childFrames().isEmpty());
}

TEST_F(ShotReportPanelTest, ShotReportHidesAndShowsThePanelAndItsCheckFollows) {
    start();
    trigger(ID_TRAINING_REPORT);
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_REPORT)->isChecked());
    // Hidden, it still keeps up; shown again, it tells the shot fired meanwhile.
    trigger(ID_FIRE_SHOT);
    trigger(ID_TRAINING_REPORT);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_REPORT)->isChecked());
    EXPECT_EQ(text("verdict"), QStringLiteral("Hit"));
    // Its close box hides it as the entry does.
    panel().close();
    QApplication::processEvents();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_REPORT)->isChecked());
}

TEST_F(ShotReportPanelTest, TheDrillIsOnOrOffForEachSimulator) {
    start();
    CShotDialog1& first = activeView();
    trigger(ID_TRAINING_DRILL);
    EXPECT_TRUE(first.session().drillOn());
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_DRILL)->isChecked());
    typeEstimate(QStringLiteral("300"));

    CShotDialog1& second = newSimulator();
    activate();
    EXPECT_FALSE(second.session().drillOn());
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_DRILL)->isChecked());
    EXPECT_FALSE(shows("drillBox"));

    mainFrame().mdiArea()->activateNextSubWindow();
    QApplication::processEvents();
    ASSERT_EQ(&activeView(), &first);
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_DRILL)->isChecked());
    EXPECT_TRUE(shows("drillBox"));
    // The estimate typed for its coming shot waited with it.
    EXPECT_EQ(field().text(), QStringLiteral("300"));
}

}  // namespace
