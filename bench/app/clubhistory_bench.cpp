// What a club's history on a PostgreSQL server costs the trainer, each
// beside a baseline measured in the same run:
//
// - a shot fired through the real main window with its history on the
//   server (kept in the station's spool before the report shows, sent by
//   the spool's thread), beside the same shot with the history in its file;
//   and the same shot until the server has it (fired, then waited for);
// - the Progress window opened over 100 000 shots on the server until its
//   figures are shown and painted, beside a plain SELECT of every column of
//   the same rows through PostgreSQL's client library (libpq), each cell
//   turned into its number as the program's reading does.
//
// The server is the one QUELVAR_TEST_SERVER names (scripts/bench starts one
// of its own, as scripts/test does); each run makes two databases of its
// own on it and drops them at the end. Without a server it says so and
// measures nothing.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "app/shell/childframe.h"
#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/progresswindow.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "bench/history/recordedshots.h"
#include "bench/support/figures.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "history/serverurl.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRecordedShots = 100000;

std::unique_ptr<CQuelvarApp> theApp;
std::unique_ptr<QTemporaryDir> folder;
CShotDialog1* onFile = nullptr;    // its shots go to the file
CShotDialog1* onServer = nullptr;  // its shots go to the server
std::unique_ptr<TrainingHistory> serverHistory;
std::unique_ptr<TrainingHistory> recorded;  // the server's 100 000 shots
std::string recordedConnection;             // libpq's words for that database

// A libpq connection string of a URL: each value quoted as libpq reads it.
std::string connectionString(const history::ServerUrl& url) {
    std::string text =
        "user=" + history::quotedValue(url.user) + " dbname=" + history::quotedValue(url.database);
    if (!url.host.empty()) text += " host=" + history::quotedValue(url.host);
    if (url.port) text += " port=" + std::to_string(*url.port);
    return text;
}

bool run(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ran = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ran) std::fprintf(stderr, "%s: %s", sql.c_str(), PQerrorMessage(connection));
    PQclear(result);
    return ran;
}

// A database of the run's own on the server, dropped when it goes.
class Database {
public:
    explicit Database(const history::ServerUrl& admin) : m_admin(admin) {
        m_url = admin;
        m_url.database = "quelvar_bench_" + std::to_string(QCoreApplication::applicationPid()) +
                         "_" + std::to_string(QRandomGenerator::global()->bounded(1000000));
        PGconn* connection = PQconnectdb(connectionString(admin).c_str());
        m_made = PQstatus(connection) == CONNECTION_OK &&
                 run(connection, "CREATE DATABASE " + m_url.database + " TEMPLATE template0");
        PQfinish(connection);
    }
    ~Database() {
        if (!m_made) return;
        PGconn* connection = PQconnectdb(connectionString(m_admin).c_str());
        run(connection, "DROP DATABASE IF EXISTS " + m_url.database + " WITH (FORCE)");
        PQfinish(connection);
    }
    bool made() const { return m_made; }
    QString url() const { return QString::fromStdString(history::urlText(m_url)); }
    std::string connection() const { return connectionString(m_url); }

private:
    history::ServerUrl m_admin;
    history::ServerUrl m_url;
    bool m_made = false;
};

std::unique_ptr<Database> writing;
std::unique_ptr<Database> reading;

// The 100 000 shots copied into the server's shots table in one COPY, of
// the session and the shooter a history of the program made there.
bool fillServer(const Database& database, std::int64_t session, std::int64_t shooter) {
    PGconn* connection = PQconnectdb(database.connection().c_str());
    bool filled = PQstatus(connection) == CONNECTION_OK;
    PGresult* copy = PQexec(connection, "COPY shots FROM STDIN");
    filled = filled && PQresultStatus(copy) == PGRES_COPY_IN;
    PQclear(copy);
    std::string rows;
    for (int n = 1; filled && n <= kRecordedShots; ++n) {
        history::ShotRecord shot = quelvarbench::benchShot(n);
        shot.id = n;
        shot.session = session;
        shot.shooter = shooter;
        bool first = true;
        for (const history::Cell& cell : history::shotCells(shot)) {
            if (!first) rows += '\t';
            first = false;
            if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
                rows += std::to_string(*whole);
            } else if (const auto* number = std::get_if<double>(&cell)) {
                char text[32];
                std::snprintf(text, sizeof text, "%.17g", *number);
                rows += text;
            } else if (const auto* text = std::get_if<std::string>(&cell)) {
                rows += *text;
            } else {
                rows += "\\N";
            }
        }
        rows += '\n';
        if (rows.size() > (1 << 20) || n == kRecordedShots) {
            filled = PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) == 1;
            rows.clear();
        }
    }
    filled = filled && PQputCopyEnd(connection, nullptr) == 1;
    PGresult* end = PQgetResult(connection);
    filled = filled && PQresultStatus(end) == PGRES_COMMAND_OK;
    if (!filled) std::fprintf(stderr, "COPY: %s", PQerrorMessage(connection));
    PQclear(end);
    PQfinish(connection);
    return filled;
}

void activate(CShotDialog1& view) {
    for (CChildFrame* child : theApp->mainFrame()->childFrames()) {
        if (&child->view() == &view) {
            theApp->mainFrame()->mdiArea()->setActiveSubWindow(child);
        }
    }
}

// The fire command through the window, then the report laid out and painted;
// `sent` waits for the server to have the shot too.
void fireShots(benchmark::State& state, CShotDialog1& view, bool sent) {
    activate(view);
    QAction* fire = theApp->mainFrame()->action(ID_FIRE_SHOT);
    bool rightward = true;
    for (auto _ : state) {
        view.state().m_nWindage = rightward ? 40 : 0;
        rightward = !rightward;
        fire->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (sent && !serverHistory->history()->waitSent(10s)) {
            state.SkipWithError("the shot did not reach the server");
            break;
        }
    }
    view.state().m_nWindage = 0;
}

void FireShotFileHistory(benchmark::State& state) { fireShots(state, *onFile, false); }
void FireShotServerHistory(benchmark::State& state) { fireShots(state, *onServer, false); }
void FireShotUntilOnTheServer(benchmark::State& state) { fireShots(state, *onServer, true); }

void OpenProgressWindowOnServer(benchmark::State& state) {
    for (auto _ : state) {
        auto* window = new ProgressWindow(*recorded);
        window->show();
        while (window->isLoading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
        if (window->figures().totals.shots != kRecordedShots) {
            state.SkipWithError("the window did not count every shot");
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every column of every row through libpq, each cell read as its number or
// text, on a connection opened for the read as the window's worker opens one.
void LibpqSelect(benchmark::State& state) {
    for (auto _ : state) {
        PGconn* connection = PQconnectdb(recordedConnection.c_str());
        PGresult* result = PQexec(
            connection,
            "SELECT id, time, session, simulator, true_range, wind_speed, wind_direction, picture, "
            "zero_range, elevation, windage, target_x, target_y, impact_dx, impact_dy, hit, "
            "dial_range, dial_dy, estimate, solution_elevation, solution_windage, "
            "correction_elevation, correction_windage FROM shots ORDER BY time, id");
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        double sum = 0.0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (PQgetisnull(result, row, column)) continue;
                const char* value = PQgetvalue(result, row, column);
                sum += column == 7 ? static_cast<double>(value[0]) : std::strtod(value, nullptr);
            }
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = rows;
        PQclear(result);
        PQfinish(connection);
    }
}

}  // namespace

BENCHMARK(FireShotFileHistory);
BENCHMARK(FireShotServerHistory);
BENCHMARK(FireShotUntilOnTheServer);
BENCHMARK(OpenProgressWindowOnServer)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpqSelect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const history::ServerUrlReading admin =
        history::readServerUrl(qgetenv("QUELVAR_TEST_SERVER").toStdString());
    if (!admin.url) {
        std::printf(
            "app_clubhistory_bench: no server (QUELVAR_TEST_SERVER: %s); "
            "scripts/bench starts one\n",
            admin.refusal.c_str());
        return 0;
    }
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    qputenv(history::kPathVariable,
            folder->filePath(QStringLiteral("writing.sqlite")).toLocal8Bit());
    writing = std::make_unique<Database>(*admin.url);
    reading = std::make_unique<Database>(*admin.url);
    if (!writing->made() || !reading->made()) {
        std::fprintf(stderr, "app_clubhistory_bench: cannot make its databases\n");
        return 1;
    }
    recordedConnection = reading->connection();
    {
        // The schema made by a history of the program, then the shots copied in.
        history::OpenOptions options;
        options.path = reading->url();
        options.spoolPath = folder->filePath(QStringLiteral("maker.sqlite"));
        const auto maker = history::History::open(options);
        if (!maker->isReady() || !maker->waitSent(30s) ||
            !fillServer(*reading, maker->session(), maker->firstShooter())) {
            std::fprintf(stderr, "app_clubhistory_bench: cannot fill the server's history\n");
            return 1;
        }
    }
    history::OpenOptions recordedOptions;
    recordedOptions.path = reading->url();
    recordedOptions.spoolPath = folder->filePath(QStringLiteral("reader.sqlite"));
    recorded = std::make_unique<TrainingHistory>();
    recorded->setOpenOptions(recordedOptions);

    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    while (!theApp->history().isOpened() ||
           theApp->mainFrame()->shotReport()->estimateField() == nullptr) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    onFile = theApp->mainFrame()->activeView();
    theApp->mainFrame()->routeCommand(ID_FILE_NEW);
    onServer = theApp->mainFrame()->activeView();
    // The second simulator's shots go to the server's history instead.
    QObject::disconnect(onServer, &CShotDialog1::shotReported, &theApp->history(), nullptr);
    history::OpenOptions serverOptions;
    serverOptions.path = writing->url();
    serverOptions.spoolPath = folder->filePath(QStringLiteral("station.sqlite"));
    serverHistory = std::make_unique<TrainingHistory>();
    serverHistory->setOpenOptions(serverOptions);
    serverHistory->attach(*onServer);
    if (!theApp->history().isReady() || !serverHistory->open() || !recorded->open() ||
        onFile == onServer) {
        std::fprintf(stderr, "app_clubhistory_bench: the histories cannot be opened\n");
        return 1;
    }
    onServer->OnFireShot();
    onFile->OnFireShot();
    if (!serverHistory->lastShotOf(*onServer) || !theApp->history().lastShotOf(*onFile) ||
        !serverHistory->history()->waitSent(30s)) {
        std::fprintf(stderr, "app_clubhistory_bench: the simulators' shots are not as meant\n");
        return 1;
    }
    QApplication::processEvents();

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    theApp.reset();
    serverHistory.reset();
    recorded.reset();
    writing.reset();
    reading.reset();
    folder.reset();
    if (!ran) {
        return 1;
    }
    constexpr double kQuarterFrame = 1e6 / 60.0 / 4.0;
    const double file = medians.microseconds("FireShotFileHistory");
    const double spooled = medians.microseconds("FireShotServerHistory");
    const double sent = medians.microseconds("FireShotUntilOnTheServer");
    if (file > 0.0 && spooled > 0.0) {
        quelvartest::printFigure(
            "a shot with its history spooled for a server", quelvartest::duration(spooled),
            quelvartest::duration(file) + ", the same shot, file history", spooled / file,
            "spool <= +4.2 ms", spooled - file <= kQuarterFrame);
    }
    if (file > 0.0 && sent > 0.0) {
        quelvartest::printFigure("a shot until the server has it", quelvartest::duration(sent),
                                 quelvartest::duration(file) + ", the same shot, file history",
                                 sent / file, "-", true);
    }
    const double window = medians.microseconds("OpenProgressWindowOnServer");
    const double plain = medians.microseconds("LibpqSelect");
    if (window > 0.0 && plain > 0.0) {
        quelvartest::printFigure("Progress window over 100 000 shots on a server",
                                 quelvartest::duration(window),
                                 quelvartest::duration(plain) + ", a plain SELECT through libpq",
                                 window / plain, "<= 3x", window <= 3.0 * plain);
    }
    return 0;
}
