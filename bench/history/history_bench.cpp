// What the history costs: writing one shot beside handling the shot through
// the real main window without history, and the Progress window's figures
// over 100 000 recorded shots beside a plain SELECT of the same rows. Both
// pairs run in the same process, on files in a temporary folder.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <memory>

#include "app/mainframe.h"
#include "app/quelvarapp.h"
#include "app/shotdialog1.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"
#include "training/coach.h"

namespace {

constexpr int kRecordedShots = 100000;

std::unique_ptr<CQuelvarApp> theApp;
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<history::History> writing;  // the history the shots are written to
QString recordedPath;                       // the one of 100 000 shots

// A shot the program could fire, different for each n.
history::ShotRecord shotOf(int n) {
    training::FiredShot fired;
    fired.settings = {100 * (1 + n % 10), (n * 37) % 1001 - 500, (n * 53) % 2001 - 1000,
                      static_cast<double>(n % 41), static_cast<double>((n * 7) % 360)};
    fired.range = 100 + (n * 13) % 901;
    fired.targetX = 175 + n % 50;
    fired.targetY = 140 - n % 30;
    fired.hit = n % 3 == 0;
    const history::Time time(std::chrono::milliseconds(1700000000000 + 60000LL * n));
    return history::shotRecordOf(
        fired, training::adviseShot(fired), TargetPicture::SoldierStanding,
        n % 2 ? std::optional(static_cast<int>(fired.range) + n % 50 - 25) : std::nullopt, time, 1);
}

// The 100 000 shots, written in one transaction as rows of the shots table
// (the cells are in its columns' order).
bool recordShots(const QString& path) {
    if (!history::History::open(path)->isReady()) return false;
    bool written = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        written = db.open() && db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO shots VALUES (") +
                       QStringLiteral("?, ").repeated(history::kShotColumns - 1) +
                       QStringLiteral("?)"));
        for (int n = 1; written && n <= kRecordedShots; ++n) {
            history::ShotRecord shot = shotOf(n);
            shot.id = n;
            shot.session = 1;
            for (const history::Cell& cell : history::shotCells(shot)) {
                if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
                    insert.addBindValue(QVariant::fromValue<qlonglong>(*whole));
                } else if (const auto* number = std::get_if<double>(&cell)) {
                    insert.addBindValue(*number);
                } else if (const auto* text = std::get_if<std::string>(&cell)) {
                    insert.addBindValue(QString::fromStdString(*text));
                } else {
                    insert.addBindValue(QVariant());
                }
            }
            written = insert.exec();
        }
        insert.finish();
        written = written && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return written;
}

void FireShotWithoutHistory(benchmark::State& state) {
    CShotDialog1& view = *theApp->mainFrame()->activeView();
    QAction* fire = theApp->mainFrame()->action(ID_FIRE_SHOT);
    for (auto _ : state) {
        fire->trigger();
        view.repaint();
    }
}

void RecordShot(benchmark::State& state) {
    const history::ShotRecord shot = shotOf(17);
    for (auto _ : state) {
        if (!writing->recordShot(shot)) {
            state.SkipWithError(qPrintable(writing->lastError()));
            break;
        }
    }
}

// Every column of every row, on a connection opened for the read as the
// Progress window's worker opens its own.
void PlainSelect(benchmark::State& state) {
    for (auto _ : state) {
        std::int64_t rows = 0;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
            db.setDatabaseName(recordedPath);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            db.open();
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT * FROM shots ORDER BY time, id"));
            while (query.next()) {
                for (int column = 0; column < history::kShotColumns; ++column) {
                    benchmark::DoNotOptimize(query.value(column));
                }
                ++rows;
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        state.counters["rows"] = static_cast<double>(rows);
    }
}

void LoadProgress(benchmark::State& state) {
    for (auto _ : state) {
        const history::ProgressLoad load = history::loadProgress(recordedPath, {});
        if (!load.complete) {
            state.SkipWithError(qPrintable(load.error));
            break;
        }
        state.counters["rows"] = load.figures.totals.shots;
    }
}

}  // namespace

BENCHMARK(FireShotWithoutHistory);
BENCHMARK(RecordShot);
BENCHMARK(PlainSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProgress)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    // The program, if it writes a history, writes it here and not into the
    // user's.
    qputenv(history::kPathVariable,
            folder->filePath(QStringLiteral("program.sqlite")).toLocal8Bit());
    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    QApplication::processEvents();
    writing = history::History::open(folder->filePath(QStringLiteral("writing.sqlite")));
    recordedPath = folder->filePath(QStringLiteral("recorded.sqlite"));
    if (!writing->isReady() || !recordShots(recordedPath)) {
        std::fprintf(stderr, "history_bench: cannot make the histories in %s\n",
                     qPrintable(folder->path()));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    writing.reset();
    theApp.reset();
    folder.reset();
    return 0;
}
