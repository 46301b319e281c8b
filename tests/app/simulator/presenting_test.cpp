// The scope presented enlarged to fit its window, through the real main
// window: every view pixel an exact block of device pixels at each factor,
// for the scene, the impact view and the shot group; clicks mapped back to
// the view pixel under the pointer; the buttons at their places times the
// factor; Fit Scope to Window off and kept; and a small window, where the
// Shot Report narrows before the scope scrolls.
//
// Run twice: on an unscaled screen (factors 1, 2 and 3), and with
// QT_SCALE_FACTOR=1.5 (app_presenting_scaled_test), where the least factor
// is 2, so that no view pixel is smaller than a pixel of the layout.
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <string>

#include "app/windows/shotreportpanel.h"
#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;
using quelvartest::kBlack;
using quelvartest::kFieldGrey;
using quelvartest::ModalAnswers;

constexpr const char* kButtons[] = {"IDC_LEFT", "IDC_RIGHT", "IDC_DOWN", "IDC_UP"};
constexpr QRgb kFrameGreen = 0xFF006432u;

class PresentingTest : public AppTest {
protected:
    qreal ratio() { return activeView().devicePixelRatioF(); }
    int least() { return CShotDialog1::leastFactor(ratio()); }
    QScrollArea& scroller() {
        return *qobject_cast<QScrollArea*>(mainFrame().activeChild()->widget());
    }

    // Resizes the main window until the view has room for `factor` and
    // half a factor more: the middle of the sizes that present at it.
    void presentAt(int factor) {
        CShotDialog1& view = activeView();
        const QSize area = CShotDialog1::scopeAreaSize();
        const auto layout = [this, factor](int pixels) {
            return static_cast<int>(std::ceil(pixels * (factor + 0.5) / ratio()));
        };
        const QSize wanted(layout(area.width()), layout(area.height()));
        // The window's layout, and the Shot Report's width with it, settle
        // over a few rounds of events.
        for (int round = 0; round < 10 && view.size() != wanted; ++round) {
            mainFrame().resize(mainFrame().size() + wanted - view.size());
            (void)QTest::qWaitFor([&] { return view.size() == wanted; }, 200);
        }
        ASSERT_EQ(view.size(), wanted);
        ASSERT_EQ(view.presentingFactor(), factor);
    }

    // The buttons' places on the presented image, in device pixels, a pixel
    // wider each way for a scale that puts their edges between two.
    QRegion buttonsOnScreen() {
        QRegion region;
        for (const char* name : kButtons) {
            const QRect place =
                activeView().findChild<QPushButton*>(QString::fromLatin1(name))->geometry();
            const QRectF device(place.x() * ratio(), place.y() * ratio(), place.width() * ratio(),
                                place.height() * ratio());
            region += device.toAlignedRect().adjusted(-1, -1, 1, 1);
        }
        return region;
    }

    // Every device pixel of the scope area that no button covers shows the
    // colour of its view pixel in the client image.
    void expectWholeBlocks(const char* what) {
        SCOPED_TRACE(what);
        CShotDialog1& view = activeView();
        const int factor = view.presentingFactor();
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& drawn = view.clientImage();
        const QSize area = CShotDialog1::scopeAreaSize() * factor;
        ASSERT_GE(shown.width(), area.width());
        ASSERT_GE(shown.height(), area.height());
        const QRegion buttons = buttonsOnScreen();
        int wrong = 0;
        std::string first;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (buttons.contains(QPoint(x, y))) {
                    continue;
                }
                const QRgb expected = drawn.pixel(x / factor, y / factor) | 0xFF000000u;
                if ((shown.pixel(x, y) | 0xFF000000u) != expected && wrong++ == 0) {
                    first = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first << ", factor " << factor;
    }

    // A click whose pointer lies at `device` (device pixels of the view).
    void clickAtDevice(QPointF device) {
        CShotDialog1& view = activeView();
        const QPointF position = device / ratio();
        const QPointF global = view.mapToGlobal(position);
        QMouseEvent press(QEvent::MouseButtonPress, position, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }
};

TEST_F(PresentingTest, AtTheDefaultSizeTheFactorIsTheLeast) {
    start();
    EXPECT_EQ(activeView().presentingFactor(), least());
    EXPECT_EQ(activeView().minimumSize(), CShotDialog1::leastSize(ratio()));
    if (ratio() == 1.0) {
        EXPECT_EQ(activeView().minimumSize(), CShotDialog1::scopeAreaSize());
    }
}

TEST_F(PresentingTest, EveryViewPixelIsAWholeBlockAtEveryFactor) {
    start();
    for (int factor = least(); factor <= 3; ++factor) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        presentAt(factor);
        CShotDialog1& view = activeView();
        // The drawings stay 400 x 350 in the view's image: the crosshair at
        // (200, 140), the frame along x = 400.
        EXPECT_EQ(view.clientImage().pixel(200, 140) | 0xFF000000u, kBlack);
        EXPECT_EQ(view.clientImage().pixel(400, 200) | 0xFF000000u, kFrameGreen);
        expectWholeBlocks("the scene");
        trigger(ID_FIRE_SHOT);
        // The impact view's grey field reaches the top rows, the scene's disc
        // does not.
        EXPECT_EQ(view.clientImage().pixel(80, 4) | 0xFF000000u, kFieldGrey);
        expectWholeBlocks("the impact view");
        trigger(ID_FIRE_GROUP);
        EXPECT_EQ(view.clientImage().pixel(200, 140) | 0xFF000000u, kBlack);
        expectWholeBlocks("the shot group");
        trigger(ID_FIRE_NEWSITUATION);
    }
}

TEST_F(PresentingTest, AClickAimsAtTheViewPixelWhoseBlockIsUnderThePointer) {
    start();
    struct Case {
        const char* what;
        QPoint pixel;  // view pixels
        bool inside;
    };
    const Case cases[] = {
        {"inside", QPoint(210, 130), true},
        {"the centre", QPoint(200, 140), true},
        {"the rim's top pixel", QPoint(200, 15), true},
        {"the rim's rightmost pixel", QPoint(324, 140), true},
        {"just above the rim", QPoint(200, 14), false},
        {"just right of the rim", QPoint(325, 140), false},
    };
    for (int factor = least(); factor <= 3; ++factor) {
        presentAt(factor);
        for (const Case& each : cases) {
            // The block's top left corner, the middle of its last device
            // pixel, and its centre.
            const QPointF block = QPointF(each.pixel) * factor;
            const QPointF spots[] = {block, block + QPointF(factor - 0.5, factor - 0.5),
                                     block + QPointF(factor / 2.0, factor / 2.0)};
            for (const QPointF& spot : spots) {
                SCOPED_TRACE(testing::Message()
                             << each.what << " at factor " << factor << ", device (" << spot.x()
                             << ", " << spot.y() << ")");
                CSimulatorState& state = activeView().state();
                state.m_nTargetX = 200;
                state.m_nTargetY = 140;
                EXPECT_EQ(activeView().viewPixelAt(spot / ratio()), each.pixel);
                clickAtDevice(spot);
                // The clicked point comes under the crosshair.
                const QPoint anchor =
                    each.inside ? QPoint(400, 280) - each.pixel : QPoint(200, 140);
                EXPECT_EQ(QPoint(state.m_nTargetX, state.m_nTargetY), anchor);
            }
        }
    }
}

TEST_F(PresentingTest, TheButtonsKeepTheirSizeAndFontAtTheirPlacesTimesTheFactor) {
    start();
    // The template's places and sizes in pixels (dialog units at 1.5 x
    // 1.625 pixels), as the form has them at factor 1.
    struct Case {
        const char* name;
        QRect place;
    };
    const Case cases[] = {
        {"IDC_LEFT", QRect(150, 289, 42, 21)},
        {"IDC_RIGHT", QRect(206, 289, 40, 21)},
        {"IDC_DOWN", QRect(341, 146, 42, 20)},
        {"IDC_UP", QRect(341, 119, 42, 19)},
    };
    CShotDialog1& view = activeView();
    const QFont font = view.findChild<QPushButton*>(QStringLiteral("IDC_UP"))->font();
    for (int factor = least(); factor <= 3; ++factor) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        presentAt(factor);
        // View pixels to the layout's: the factor, then the screen's scale.
        const double scale = factor / ratio();
        const auto layout = [scale](int pixels) {
            return static_cast<int>(std::lround(pixels * scale));
        };
        // The scope's disc with its rim, at this factor.
        const QRect rim(layout(72), layout(12), layout(256), layout(256));
        for (const Case& each : cases) {
            SCOPED_TRACE(each.name);
            auto* button = view.findChild<QPushButton*>(QString::fromLatin1(each.name));
            EXPECT_EQ(
                button->geometry(),
                QRect(QPoint(layout(each.place.x()), layout(each.place.y())), each.place.size()));
            EXPECT_EQ(button->font(), font);
            EXPECT_TRUE(button->isVisible());
            EXPECT_FALSE(button->geometry().intersects(rim));
            EXPECT_LT(button->geometry().right(), layout(398));
            EXPECT_LT(button->geometry().bottom(), layout(348));
        }
    }
}

TEST_F(PresentingTest, FitScopeToWindowOffKeepsTheLeastFactorAndIsKeptInTheSettings) {
    start();
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_FITSCOPE)->isChecked());
    presentAt(least() + 1);
    trigger(ID_TRAINING_FITSCOPE);
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_FITSCOPE)->isChecked());
    EXPECT_EQ(activeView().presentingFactor(), least());
    expectWholeBlocks("off, a large window");
    // A second simulator opens unfitted too.
    CShotDialog1& second = newSimulator();
    EXPECT_FALSE(second.fitsToWindow());
    EXPECT_EQ(second.presentingFactor(), least());

    // The next run starts with it off.
    m_app.reset();
    start();
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_FITSCOPE)->isChecked());
    EXPECT_FALSE(activeView().fitsToWindow());
    trigger(ID_TRAINING_FITSCOPE);
    presentAt(least() + 1);
    m_app.reset();
    start();
    EXPECT_TRUE(activeView().fitsToWindow());
}

TEST_F(PresentingTest, ASmallWindowNarrowsTheReportBeforeTheScopeScrolls) {
    start();
    ShotReportPanel& panel = *mainFrame().shotReport();
    CShotDialog1& view = activeView();
    QScrollArea& area = scroller();
    const auto scrolls = [&] { return area.horizontalScrollBar()->isVisible(); };
    const auto widthBy = [&](int pixels) {
        mainFrame().resize(mainFrame().size() + QSize(pixels, 0));
    };
    // First room for both (the window opens fitted to the screen, which on
    // a scaled one has less room than the scope and the panel need).
    mainFrame().resize(view.minimumWidth() + ShotReportPanel::kWidth + 60,
                       view.minimumHeight() + 160);
    EXPECT_EVENTUALLY_EQ(panel.width(), ShotReportPanel::kWidth);
    EXPECT_EVENTUALLY(!scrolls());
    // Narrowed until the panel gives way: it does, and the scope still
    // shows whole.
    const int room = area.viewport()->width() - view.minimumWidth();
    widthBy(-(room + 30));
    EXPECT_EVENTUALLY_EQ(panel.width(), ShotReportPanel::kWidth - 30);
    EXPECT_EVENTUALLY_EQ(view.width(), view.minimumWidth());
    EXPECT_FALSE(scrolls());
    // Past the panel's least, the scope scrolls, its buttons in reach.
    widthBy(-ShotReportPanel::kWidth);
    EXPECT_EVENTUALLY_EQ(panel.width(), ShotReportPanel::kMinimumWidth);
    EXPECT_EVENTUALLY(scrolls());
    auto* up = view.findChild<QPushButton*>(QStringLiteral("IDC_UP"));
    area.ensureWidgetVisible(up);
    const auto reachable = [&] {
        const QRect shown(view.mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
        return shown.contains(up->geometry());
    };
    EXPECT_EVENTUALLY(reachable());
    const int anchorY = view.state().m_nTargetY;
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(view.state().m_nTargetY, anchorY + 1);
    // Room again: the panel takes its width back, the scope shows whole.
    widthBy(room + 30 + ShotReportPanel::kWidth);
    EXPECT_EVENTUALLY_EQ(panel.width(), ShotReportPanel::kWidth);
    EXPECT_EVENTUALLY(!scrolls());
}

}  // namespace
