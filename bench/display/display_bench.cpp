// One drawing of the scene, of the impact view and of the shot group on a
// 400 x 350 client image, each beside a baseline that does the least any such
// drawing must: fill the same image with the field grey and copy the picture
// once, unscaled. The ratio is what the clip, the scaling, the pens and the
// read-back cost on top of that.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "core/simulatorstate.h"
#include "display/impactview.h"
#include "display/scene.h"
#include "display/shotgroup.h"
#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
