// One drawing of the scene, of the impact view and of the shot group on the
// view's client image, each beside a floor that writes as many pixels as the
// drawing shows in the cheapest way Qt has: one fill of the area the drawing
// covers and one copy of the picture at the size it is drawn, scaled
// beforehand. The ratio is what the clip, the scaling, the pens, the
// reticle's strokes and the read-back cost on top of writing the pixels.
// Each is run repeatedly, interleaved with the others, and the medians make
// the figures; the threads of the process are counted after every drawing
// has run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench/support/figures.h"
#include "core/simulatorstate.h"
#include "display/impactview.h"
#include "display/scene.h"
#include "display/shotgroup.h"
#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

#include <cstdio>
#include <filesystem>
#include <iterator>

namespace {

// The view's client image at 1x: its 403 x 353 scope area rounded up to
// blocks of 64 pixels, as the view makes it.
QImage clientImage() {
    QImage client(448, 384, QImage::Format_RGB32);
    client.fill(Qt::white);
    return client;
}

// The floor of a drawing: as many pixels written as it shows, in the
// cheapest way Qt has, with one painter: `field` filled with the field grey
// and `pictureId` copied once at its drawn size `size` (scaled beforehand),
// unscaled, at `at`.
void fillAndCopy(benchmark::State& state, const QRect& field, int pictureId, QSize size,
                 QPoint at) {
    QImage client = clientImage();
    const QImage picture = platform::bitmap(pictureId).scaled(size);
    for (auto _ : state) {
        QPainter painter(&client);
        painter.fillRect(field, QColor(192, 192, 192));
        painter.drawImage(at, picture);
        painter.end();
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}

// The disc's square, 250 x 250: the disc's 49 000 pixels and the reticle's
// 10 000 are about as many; the standing soldier at 100 m, 92 x 224.
void SceneFloor(benchmark::State& state) {
    fillAndCopy(state, QRect(75, 15, 250, 250), IDB_SOLDIER_STANDING, QSize(92, 224),
                QPoint(157, 34));
}
BENCHMARK(SceneFloor);

// The scene as the view draws it, with the reticle it keeps.
void Scene(benchmark::State& state) {
    QImage client = clientImage();
    CSimulatorState simulator;
    display::KeptReticle reticle;
    for (auto _ : state) {
        DrawScene(simulator, client, simulator.m_nTargetX, simulator.m_nTargetY, &reticle);
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Scene);

// The same with the reticle drawn anew, stroke by stroke: what keeping it
// saves.
void SceneReticleDrawn(benchmark::State& state) {
    QImage client = clientImage();
    CSimulatorState simulator;
    for (auto _ : state) {
        DrawScene(simulator, client, simulator.m_nTargetX, simulator.m_nTargetY);
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SceneReticleDrawn);

// The impact view's field with its border, 260 x 290, and the picture as
// the impact view draws it at 100 m.
void ImpactFloor(benchmark::State& state) {
    fillAndCopy(state, QRect(70, 0, 260, 290), IDB_SOLDIER_STANDING, QSize(92, 224),
                QPoint(157, 34));
}
BENCHMARK(ImpactFloor);

void ImpactView(benchmark::State& state) {
    QImage client = clientImage();
    CSimulatorState simulator;
    for (auto _ : state) {
        DrawImpact(simulator, client, 5, 10);
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ImpactView);

// The same field, and the bullseye at its size for shots near the aim.
void GroupFloor(benchmark::State& state) {
    fillAndCopy(state, QRect(70, 0, 260, 290), IDB_BULLSEYE, QSize(92, 92), QPoint(154, 94));
}
BENCHMARK(GroupFloor);

void ShotGroup(benchmark::State& state) {
    QImage client = clientImage();
    CSimulatorState simulator;
    for (int shot = 0; shot < CSimulatorState::kShotSlots; ++shot) {
        simulator.RecordShot(3 * shot - 12, 14 - 2 * shot, 100.0 + 100.0 * shot);
    }
    for (auto _ : state) {
        display::drawShotGroup(simulator, client);
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ShotGroup);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    quelvartest::MedianReporter medians;
    if (!quelvartest::runInterleaved(argc, argv, medians)) {
        return 1;
    }
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    std::printf("threads of the process after every drawing: %ld\n",
                static_cast<long>(std::distance(begin(tasks), end(tasks))));

    using quelvartest::duration;
    const auto figure = [&medians](const char* name, const char* subject, const char* floor,
                                   const char* what, double goal, const char* goalText) {
        const double now = medians.microseconds(subject);
        const double baseline = medians.microseconds(floor);
        if (now > 0.0 && baseline > 0.0) {
            quelvartest::printFigure(name, duration(now), duration(baseline) + ", " + what,
                                     now / baseline, goalText, now <= goal * baseline);
        }
    };
    std::printf("the scene with its reticle drawn anew at every drawing: %s\n",
                duration(medians.microseconds("SceneReticleDrawn")).c_str());
    figure("scene drawing", "Scene", "SceneFloor",
           "Qt fills the disc's square, copies the picture at its size", 1.5, "<= 1.5x");
    figure("impact view", "ImpactView", "ImpactFloor",
           "Qt fills the field, copies the picture at its size", 1.3, "<= 1.3x");
    figure("shot group", "ShotGroup", "GroupFloor",
           "Qt fills the field, copies the bullseye at its size", 1.3, "<= 1.3x");
    return 0;
}
