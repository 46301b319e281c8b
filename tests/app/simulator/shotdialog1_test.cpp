// The simulator view driven through the real main window: aiming by the
// buttons and by clicks, New Situation, firing, the shot group, and when the
// scene is drawn anew.
#include <QDialog>
#include <QMdiArea>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

#include "display/geometry/geometry.h"
#include "display/reticle.h"
#include "display/scene.h"
#include "tests/app/apptest.h"
#include "tests/support/core/listeddraws.h"

namespace {

using quelvartest::AppTest;
using quelvartest::firstFigurePixel;
using quelvartest::kBlack;
using quelvartest::kFieldGrey;
using quelvartest::kHitRed;
using quelvartest::ListedDraws;
using quelvartest::ModalAnswers;

// Where the standing soldier begins, seen from the left along row 60 and
// from above along column 190 (both clear of the reticle's lines).
QPoint leftEdge(const QImage& image, int row = 60) {
    return firstFigurePixel(image, QPoint(110, row), QPoint(1, 0), 80);
}
QPoint topEdge(const QImage& image, int column = 190) {
    return firstFigurePixel(image, QPoint(column, 20), QPoint(0, 1), 100);
}

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

class ShotDialog1Test : public AppTest {};

TEST_F(ShotDialog1Test, AboutBoxComesBeforeTheFormIsBuilt) {
    int buttonsDuringAbout = -1;
    ModalAnswers answers{[&](QDialog& dialog) {
        buttonsDuringAbout = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            buttonsDuringAbout += widget->objectName() == QLatin1String("IDC_LEFT");
        }
        dialog.accept();
    }};
    CShotDialog1 view;
    EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
    EXPECT_EQ(buttonsDuringAbout, 0);
    EXPECT_EQ(view.findChildren<QPushButton*>().size(), 4);

    const CSimulatorState& state = view.state();
    EXPECT_EQ(state.m_nTargetX, 200);
    EXPECT_EQ(state.m_nTargetY, 140);
    EXPECT_EQ(state.m_dRange, 100.0);
    EXPECT_EQ(state.m_nZeroRange, 100);
    EXPECT_EQ(state.m_bmpTarget, TargetPicture::SoldierStanding);
    EXPECT_EQ(state.shotCount(), 0);
}

TEST_F(ShotDialog1Test, ButtonsSitAtTheirTemplatePlacesBesideTheScope) {
    start();
    struct Case {
        const char* name;
        const char* caption;
        QRect pixels;  // the template's dialog units at 1.5 x 1.625 pixels
    };
    const Case cases[] = {
        {"IDC_LEFT", "Left", QRect(150, 289, 42, 21)},
        {"IDC_RIGHT", "Right", QRect(206, 289, 40, 21)},
        {"IDC_DOWN", "Down", QRect(341, 146, 42, 20)},
        {"IDC_UP", "Up", QRect(341, 119, 42, 19)},
    };
    // The scope's disc with its rim, and the frame's strokes along x = 400
    // and y = 350, are drawn in fixed pixels; no button may cover them.
    const QRect rim(72, 12, 256, 256);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto* button = activeView().findChild<QPushButton*>(QString::fromLatin1(each.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(each.caption));
        EXPECT_EQ(button->geometry(), each.pixels);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->geometry().intersects(rim));
        EXPECT_LT(button->geometry().right(), 398);
        EXPECT_LT(button->geometry().bottom(), 348);
        // The caption fits its button.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, each.pixels.width());
    }
}

TEST_F(ShotDialog1Test, EachButtonMovesThePictureByOnePixel) {
    start();
    struct Case {
        const char* name;
        QPoint anchorStep;  // how the target anchor moves
    };
    const Case cases[] = {
        {"IDC_LEFT", QPoint(1, 0)},  // aim left: the picture goes right
        {"IDC_RIGHT", QPoint(-1, 0)},
        {"IDC_UP", QPoint(0, 1)},  // aim up: the picture goes down
        {"IDC_DOWN", QPoint(0, -1)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CShotDialog1& view = activeView();
        const QPoint anchor(view.state().m_nTargetX, view.state().m_nTargetY);
        const QImage before = screenImage(view);
        auto* button = view.findChild<QPushButton*>(QString::fromLatin1(each.name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        const QImage after = screenImage(view);

        EXPECT_EQ(QPoint(view.state().m_nTargetX, view.state().m_nTargetY),
                  anchor + each.anchorStep);
        ASSERT_NE(leftEdge(before), QPoint(-1, -1));
        ASSERT_NE(topEdge(before), QPoint(-1, -1));
        // The same picture row and column, one pixel further on.
        EXPECT_EQ(leftEdge(after, 60 + each.anchorStep.y()).x(),
                  leftEdge(before).x() + each.anchorStep.x());
        EXPECT_EQ(topEdge(after, 190 + each.anchorStep.x()).y(),
                  topEdge(before).y() + each.anchorStep.y());
    }
}

TEST_F(ShotDialog1Test, EnterAndSpacePressTheFocusedButton) {
    start();
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CShotDialog1& view = activeView();
        auto* up = view.findChild<QPushButton*>(QStringLiteral("IDC_UP"));
        ASSERT_NE(up, nullptr);
        up->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(up->hasFocus());
        view.OnFireShot();  // over the scope until the nudge draws the scene
        const int anchorY = view.state().m_nTargetY;
        QTest::keyClick(up, each.key, each.modifiers);
        // One pixel of aim up: the picture one pixel down, the scene drawn.
        EXPECT_EQ(view.state().m_nTargetY, anchorY + 1);
        EXPECT_EQ(at(screenImage(view), 200, 140), kBlack);
        EXPECT_TRUE(up->hasFocus());
    }
}

TEST_F(ShotDialog1Test, ClicksInsideTheCircleRecentreAndOutsideDoNothing) {
    struct Case {
        const char* what;
        QPoint click;
        Qt::MouseButton button;
        QPoint anchor;  // afterwards, from the defaults (200, 140)
        bool redraws;
    };
    const Case cases[] = {
        {"inside", QPoint(210, 130), Qt::LeftButton, QPoint(190, 150), true},
        {"exact centre", QPoint(200, 140), Qt::LeftButton, QPoint(200, 140), true},
        {"just inside the rim", QPoint(200, 20), Qt::LeftButton, QPoint(200, 260), true},
        // The disc's edge pixels: 250 across, from (75, 15), right and bottom
        // exclusive.
        {"the rim's top pixel", QPoint(200, 15), Qt::LeftButton, QPoint(200, 265), true},
        {"just above the rim", QPoint(200, 14), Qt::LeftButton, QPoint(200, 140), false},
        {"the rim's rightmost pixel", QPoint(324, 140), Qt::LeftButton, QPoint(76, 140), true},
        {"just right of the rim", QPoint(325, 140), Qt::LeftButton, QPoint(200, 140), false},
        {"corner of the circle's square", QPoint(80, 20), Qt::LeftButton, QPoint(200, 140), false},
        {"beside the scope", QPoint(360, 60), Qt::LeftButton, QPoint(200, 140), false},
        {"below the frame", QPoint(200, 352), Qt::LeftButton, QPoint(200, 140), false},
        {"right button inside", QPoint(210, 130), Qt::RightButton, QPoint(200, 140), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        start();
        CShotDialog1& view = activeView();
        // Something over the scope that only a scene drawing would replace.
        view.OnFireShot();
        const QImage before = screenImage(view);
        ASSERT_EQ(at(before, 200, 140), kHitRed);

        QTest::mouseClick(&view, each.button, Qt::NoModifier, each.click);
        const QImage after = screenImage(view);
        EXPECT_EQ(QPoint(view.state().m_nTargetX, view.state().m_nTargetY), each.anchor);
        if (each.redraws) {
            // The scene is back: the crosshair's black at the centre.
            EXPECT_EQ(at(after, 200, 140), kBlack);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(ShotDialog1Test, TwoSimulatorsKeepTheirOwnState) {
    start();
    CShotDialog1& first = activeView();
    CShotDialog1& second = newSimulator();
    ASSERT_NE(&first, &second);
    const QImage firstBefore = first.clientImage();

    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, QPoint(230, 150));
    second.OnFireShot();
    EXPECT_EQ(second.state().m_nTargetX, 170);
    EXPECT_EQ(second.state().shotCount(), 1);

    EXPECT_EQ(first.state().m_nTargetX, 200);
    EXPECT_EQ(first.state().m_nTargetY, 140);
    EXPECT_EQ(first.state().shotCount(), 0);
    EXPECT_EQ(first.clientImage(), firstBefore);
}

TEST_F(ShotDialog1Test, NewSituationChangesRangeWindAndPictureOnly) {
    start();
    CShotDialog1& view = activeView();
    CSimulatorState& state = view.state();
    // Settings, aim and log that a new situation must keep.
    state.m_nElevation = 12;
    state.m_nWindage = -8;
    state.m_nZeroRange = 300;
    view.OnLeft();
    view.OnUp();
    view.OnFireShot();
    const CSimulatorState kept = state;
    const QImage before = screenImage(view);

    // Draws for: near, 300 m, 7 MPH, 90 degrees, the kneeling rifleman.
    ListedDraws draws({3, 100, 7, 90, 4});
    view.setRandomSource(&draws);
    trigger(ID_FIRE_NEWSITUATION);
    view.setRandomSource(nullptr);

    EXPECT_EQ(state.m_dRange, 300.0);
    EXPECT_EQ(state.m_dWindSpeed, 7.0);
    EXPECT_EQ(state.m_dWindDir, 90.0);
    EXPECT_EQ(state.m_bmpTarget, TargetPicture::SoldierKneeling);
    EXPECT_EQ(state.m_dScale, (300.0 * 0.005) * 1.36);

    EXPECT_EQ(state.m_nElevation, kept.m_nElevation);
    EXPECT_EQ(state.m_nWindage, kept.m_nWindage);
    EXPECT_EQ(state.m_nZeroRange, kept.m_nZeroRange);
    EXPECT_EQ(state.m_nTargetX, kept.m_nTargetX);
    EXPECT_EQ(state.m_nTargetY, kept.m_nTargetY);
    EXPECT_EQ(state.shotCount(), kept.shotCount());
    EXPECT_EQ(state.m_aShotPos, kept.m_aShotPos);

    // The scope shows the new, smaller picture: at 300 m it is 30 x 75
    // pixels about the anchor (201, 141), so the rows the soldier filled at
    // 100 m near the top of the disc are empty now.
    const QImage after = screenImage(view);
    EXPECT_NE(after, before);
    EXPECT_EQ(leftEdge(after, 60), QPoint(-1, -1));
    EXPECT_NE(firstFigurePixel(after, QPoint(150, 141), QPoint(1, 0), 100), QPoint(-1, -1));
}

TEST_F(ShotDialog1Test, AShotAtTheDefaultsIsMarkedRedAtTheCentre) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(view.state().shotCount(), 1);
    EXPECT_EQ(view.state().m_aShotPos[0], (Point{200, 140}));
    const QImage shown = screenImage(view);
    // The 4-pixel mark covers the impact and its neighbours.
    for (const QPoint& point : {QPoint(200, 140), QPoint(199, 140), QPoint(201, 141)}) {
        EXPECT_EQ(at(shown, point.x(), point.y()), kHitRed) << point.x() << "," << point.y();
    }
    // The impact view has no reticle: its grey field covers the left post.
    EXPECT_EQ(at(shown, 100, 140), kFieldGrey);
    // Firing never moves the aim or changes the situation.
    EXPECT_EQ(view.state().m_nTargetX, 200);
    EXPECT_EQ(view.state().m_dRange, 100.0);
}

TEST_F(ShotDialog1Test, AShotBesideTheFigureIsMarkedBlack) {
    start();
    CShotDialog1& view = activeView();
    // Aim 60 pixels left of the anchor, off the soldier's left side.
    auto* left = view.findChild<QPushButton*>(QStringLiteral("IDC_LEFT"));
    for (int press = 0; press < 60; ++press) {
        QTest::mouseClick(left, Qt::LeftButton);
    }
    ASSERT_EQ(view.state().m_nTargetX, 260);
    trigger(ID_FIRE_SHOT);
    // x' = -60 scene pixels from the anchor; at the base zoom the mark lands
    // at (140, 140), left of the picture (x 157 to 248).
    const QImage shown = screenImage(view);
    EXPECT_EQ(at(shown, 140, 140), kBlack);
    EXPECT_EQ(at(shown, 200, 140) == kHitRed, false);
}

TEST_F(ShotDialog1Test, ASecondShotReplacesTheFirstMark) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(at(screenImage(view), 200, 140), kHitRed);

    // 40 clicks right: dx = truncate(truncate(0.25 x 40) x 0.955) = 9.
    view.state().m_nWindage = 40;
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(view.state().shotCount(), 2);
    EXPECT_EQ(view.state().m_aShotPos[1], (Point{209, 140}));
    const QImage shown = screenImage(view);
    EXPECT_EQ(at(shown, 209, 140), kHitRed);
    EXPECT_NE(at(shown, 200, 140), kHitRed);
}

TEST_F(ShotDialog1Test, TheGroupShowsTheLastTenShotsOnly) {
    start();
    CShotDialog1& view = activeView();
    // The first shot far right (400 clicks: 95 pixels, 64.6 picture pixels
    // out, which would zoom the group out), then ten at the point of aim.
    view.state().m_nWindage = 400;
    trigger(ID_FIRE_SHOT);
    view.state().m_nWindage = 0;

    const auto blackPixels = [](const QImage& image) {
        QList<QPoint> found;
        for (int y = 0; y < 285; ++y) {
            for (int x = 75; x < 325; ++x) {
                if (at(image, x, y) == kBlack) {
                    found << QPoint(x, y);
                }
            }
        }
        return found;
    };
    const QRect centreDot(198, 138, 6, 6);

    for (int shot = 2; shot <= 11; ++shot) {
        trigger(ID_FIRE_SHOT);
        trigger(ID_FIRE_GROUP);
        const QList<QPoint> black = blackPixels(screenImage(view));
        const bool farShotShown = std::any_of(black.begin(), black.end(),
                                              [&](QPoint p) { return !centreDot.contains(p); });
        SCOPED_TRACE(shot);
        EXPECT_EQ(view.state().shotCount(), std::min(shot, 10));
        // Up to ten shots the far one is kept and drawn; the eleventh pushes
        // it out of the log and the group.
        EXPECT_EQ(farShotShown, shot <= 10);
        EXPECT_FALSE(black.isEmpty());
    }
    // Ten dots at the point of aim, on the bullseye at the base zoom (92
    // pixels wide at (154, 94)).
    const display::ShotGroupGeometry geometry =
        display::shotGroupGeometry(std::span(view.state().m_aShotPos).first(10),
                                   std::span(view.state().m_aShotRange).first(10), Point{200, 140});
    EXPECT_EQ(geometry.bullseye, (display::PictureRect{154, 94, 92, 92}));
    EXPECT_EQ(at(screenImage(view), 200, 140), kBlack);
    // The log is only read: showing the group again changes nothing.
    const CSimulatorState before = view.state();
    trigger(ID_FIRE_GROUP);
    EXPECT_EQ(view.state().m_aShotPos, before.m_aShotPos);
    EXPECT_EQ(view.state().shotCount(), 10);
}

TEST_F(ShotDialog1Test, ARepaintAfterADialogClosesRestoresTheScene) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(at(screenImage(view), 200, 140), kHitRed);
    ASSERT_EQ(at(screenImage(view), 100, 140), kFieldGrey);

    // The About box runs over the view and is closed.
    ModalAnswers answers{ModalAnswers::accept()};
    trigger(ID_APP_ABOUT);
    ASSERT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});

    // The scene is drawn anew: the crosshair over the centre, the left post.
    const QImage shown = screenImage(view);
    EXPECT_EQ(at(shown, 200, 140), kBlack);
    EXPECT_EQ(at(shown, 100, 140), kBlack);
    EXPECT_EQ(view.state().shotCount(), 1);
}

// Field grey anywhere in the client area outside the scope's disc and rim,
// where only an impact view or a shot group leaves it; the form's buttons,
// which the style shades as it likes, are left out.
int greyOutsideTheDisc(const QImage& image, const QList<QRect>& buttons = {}) {
    int grey = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - 200;
            const int dy = y - 140;
            const bool onAButton = std::any_of(buttons.begin(), buttons.end(),
                                               [&](const QRect& r) { return r.contains(x, y); });
            grey += dx * dx + dy * dy > 128 * 128 && !onAButton && at(image, x, y) == kFieldGrey;
        }
    }
    return grey;
}

// The view lays the reticle it keeps; what it shows must be, pixel for
// pixel, the reticle and the scene drawn anew by their own sequences, in
// whatever state it has come to and at whatever size its image has grown.
TEST_F(ShotDialog1Test, ItShowsTheReticleAndTheSceneAsTheirSequencesDrawThem) {
    start();
    CShotDialog1& view = activeView();
    // A whole redraw: the form's background, the reticle, then the scene.
    const auto drawnAnew = [&view] {
        QImage image(view.clientImage().size(), view.clientImage().format());
        image.fill(view.palette().color(view.backgroundRole()));
        CSimulatorState state = view.state();
        DrawReticle(state, image);
        DrawScene(state, image, state.m_nTargetX, state.m_nTargetY);
        return image;
    };
    const auto redrawWhole = [this] {
        ModalAnswers answers{ModalAnswers::accept()};
        trigger(ID_APP_ABOUT);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"at start", [] {}},
        {"aimed by a click",
         [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(230, 150)); }},
        {"aimed by a button",
         [&] { QTest::mouseClick(view.findChild<QPushButton*>("IDC_UP"), Qt::LeftButton); }},
        {"after New Situation", [this] { trigger(ID_FIRE_NEWSITUATION); }},
        {"after a shot", [this] { trigger(ID_FIRE_SHOT); }},
        {"after a shot group", [this] { trigger(ID_FIRE_GROUP); }},
        {"in a larger window",
         [this] { mainFrame().resize(mainFrame().size() + QSize(150, 120)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.change();
        redrawWhole();
        EXPECT_EVENTUALLY_EQ(view.clientImage(), drawnAnew());
    }
    // A nudge draws the scene alone, over what the view showed.
    QImage expected = view.clientImage();
    QTest::mouseClick(view.findChild<QPushButton*>("IDC_LEFT"), Qt::LeftButton);
    CSimulatorState state = view.state();
    DrawScene(state, expected, state.m_nTargetX, state.m_nTargetY);
    EXPECT_EQ(view.clientImage(), expected);
}

TEST_F(ShotDialog1Test, AWholeRedrawStartsFromTheFormsBackground) {
    struct Case {
        const char* what;
        std::function<void()> redraw;
    };
    const Case cases[] = {
        {"the simulator window minimised and restored",
         [this] {
             CChildFrame* child = mainFrame().activeChild();
             child->showMinimized();
             QApplication::processEvents();
             child->showMaximized();
         }},
        {"the main window minimised and restored",
         [this] {
             mainFrame().showMinimized();
             QApplication::processEvents();
             mainFrame().showNormal();
             activate();
         }},
        {"the main window resized",
         [this] { mainFrame().resize(mainFrame().size() + QSize(40, 30)); }},
        {"the toolbar hidden", [this] { trigger(ID_VIEW_TOOLBAR); }},
        {"a dialog closed",
         [this] {
             ModalAnswers answers{ModalAnswers::accept()};
             trigger(ID_APP_ABOUT);
             EXPECT_EQ(answers.remaining(), 0);
         }},
    };
    for (const bool group : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.what);
            SCOPED_TRACE(group ? "after a shot group" : "after a shot");
            start();
            CShotDialog1& view = activeView();
            trigger(ID_FIRE_SHOT);
            if (group) {
                trigger(ID_FIRE_GROUP);
            }
            // The zoomed view's field is a square: its corners lie outside
            // the disc.
            ASSERT_GT(greyOutsideTheDisc(view.clientImage()), 0);

            each.redraw();
            EXPECT_EVENTUALLY_EQ(at(view.clientImage(), 200, 140), kBlack);
            EXPECT_EQ(greyOutsideTheDisc(view.clientImage()), 0);
            QList<QRect> buttons;
            for (const QPushButton* button : view.findChildren<QPushButton*>()) {
                buttons << button->geometry();
            }
            EXPECT_EQ(greyOutsideTheDisc(screenImage(view), buttons), 0);
            // Where the square's corner was, the form's own background.
            EXPECT_EQ(at(view.clientImage(), 75, 5),
                      view.palette().color(view.backgroundRole()).rgb());
        }
    }
}

TEST_F(ShotDialog1Test, DrawingCommandsDrawOnlyTheScene) {
    // A nudge, a click in the scope and a new situation draw the scene alone;
    // the impact view's square stays around it until a whole redraw.
    struct Case {
        const char* what;
        std::function<void(CShotDialog1&)> draw;
    };
    const Case cases[] = {
        {"a nudge", [](CShotDialog1& view) { view.OnLeft(); }},
        {"a click in the scope",
         [](CShotDialog1& view) {
             QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(210, 130));
         }},
        {"a new situation", [](CShotDialog1& view) { view.OnFireNewSituation(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        start();
        CShotDialog1& view = activeView();
        trigger(ID_FIRE_SHOT);
        const int grey = greyOutsideTheDisc(view.clientImage());
        ASSERT_GT(grey, 0);
        each.draw(view);
        EXPECT_EQ(at(view.clientImage(), 200, 140), kBlack);
        EXPECT_EQ(greyOutsideTheDisc(view.clientImage()), grey);
    }
}

TEST_F(ShotDialog1Test, TheSceneIsDrawnAnewOnlyWhenTheWindowNeedsIt) {
    start();
    CShotDialog1& view = activeView();
    trigger(ID_FIRE_SHOT);
    const QImage impact = view.clientImage();

    // Document updates and plain repaints leave the impact view in place.
    view.OnUpdate();
    view.repaint();
    QApplication::processEvents();
    EXPECT_EQ(view.clientImage(), impact);

    // A resize needs the content again: the scene comes back.
    mainFrame().resize(mainFrame().size() + QSize(40, 30));
    EXPECT_EVENTUALLY_EQ(at(view.clientImage(), 200, 140), kBlack);
    EXPECT_GE(view.clientImage().width(), view.width());
}

TEST_F(ShotDialog1Test, SettingsCommandsReachTheViewAndEscapeChangesNothing) {
    start();
    CShotDialog1& view = activeView();
    const CSimulatorState before = view.state();
    // Each opens its dialog, which is left with Escape.
    ModalAnswers answers{ModalAnswers::reject(), ModalAnswers::reject(), ModalAnswers::reject(),
                         ModalAnswers::reject(), ModalAnswers::reject()};
    for (const int id :
         {ID_ADJUST_SCOPE, ID_SCOPE_ADJUST, ID_SCOPE_ZERO, ID_SCOPE_WIND, ID_SCOPE_RANGE}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(view.onCommand(id, false));
        trigger(id);
    }
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(view.state().m_nElevation, before.m_nElevation);
    EXPECT_EQ(view.state().m_nZeroRange, before.m_nZeroRange);
    EXPECT_EQ(view.state().m_dWindSpeed, before.m_dWindSpeed);
}

}  // namespace
