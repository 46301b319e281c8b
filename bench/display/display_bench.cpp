// One drawing of the scene, of the impact view and of the shot group on a
// 400 x 350 client image, each beside a baseline that does the least any such
// drawing must: fill the same image with the field grey and copy the picture
// once, unscaled. The ratio is what the clip, the scaling, the pens and the
// read-back cost on top of that. Each is run repeatedly, interleaved with the
// others, and the medians make the figures; the threads of the process are
// counted after every drawing has run.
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

QImage clientImage() {
    QImage client(400, 350, QImage::Format_RGB32);
    client.fill(Qt::white);
    return client;
}

void fillAndCopy(benchmark::State& state, int pictureId, QPoint at) {
    QImage client = clientImage();
    const QImage& picture = platform::bitmap(pictureId);
    for (auto _ : state) {
        client.fill(QColor(192, 192, 192));
        QPainter painter(&client);
        painter.drawImage(at, picture);
        painter.end();
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}

void TargetBaseline(benchmark::State& state) {
    fillAndCopy(state, IDB_SOLDIER_STANDING, QPoint(157, 34));
}
BENCHMARK(TargetBaseline);

void Scene(benchmark::State& state) {
    QImage client = clientImage();
    CSimulatorState simulator;
    for (auto _ : state) {
        DrawScene(simulator, client, simulator.m_nTargetX, simulator.m_nTargetY);
        benchmark::DoNotOptimize(client.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Scene);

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

void BullseyeBaseline(benchmark::State& state) {
    fillAndCopy(state, IDB_BULLSEYE, QPoint(154, 94));
}
BENCHMARK(BullseyeBaseline);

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
    const double target = medians.microseconds("TargetBaseline");
    const double bullseye = medians.microseconds("BullseyeBaseline");
    const auto figure = [](const char* name, double now, double baseline, const char* what) {
        if (now > 0.0 && baseline > 0.0) {
            quelvartest::printFigure(name, duration(now), duration(baseline) + ", " + what,
                                     now / baseline, "<= 2x", now <= 2.0 * baseline);
        }
    };
    figure("scene drawing", medians.microseconds("Scene"), target,
           "fill the 400 x 350 surface and copy the picture once");
    figure("impact view", medians.microseconds("ImpactView"), target, "the same");
    figure("shot group", medians.microseconds("ShotGroup"), bullseye,
           "fill and copy the bullseye once");
    return 0;
}
