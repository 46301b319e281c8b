// The history tests' shooter: fires shots into a history as the program
// does, one transaction each, and says so after each is written.
//
//   history_shooter PATH SIMULATOR COUNT [--spool=SPOOL]
//
// Shot k (from 1) is the test's made shot k fired by simulator SIMULATOR at
// kShooterEpoch + k ms; "reported k" follows its write on standard output.
// COUNT 0 fires until the process is killed. Exits 1 on bad arguments, 2 when
// the history cannot be opened and 3 when a shot is not written.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "history/history.h"
#include "tests/history/historytest.h"
#include "tests/history/shooter.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: history_shooter PATH SIMULATOR COUNT [--spool=SPOOL]\n");
        return 1;
    }
    const int simulator = std::atoi(argv[2]);
    const long count = std::atol(argv[3]);
    history::OpenOptions options;
    options.path = QString::fromLocal8Bit(argv[1]);
    if (argc == 5) options.spoolPath = QString::fromLocal8Bit(argv[4]).mid(8);
    const auto history = history::History::open(options);
    if (!history->isReady()) {
        std::printf("not ready: %s\n", qPrintable(history->reason()));
        return 2;
    }
    for (long k = 1; count == 0 || k <= count; ++k) {
        history::ShotRecord shot = quelvartest::madeShot(
            static_cast<int>(k % 100000), quelvartest::timeOf(quelvartest::kShooterEpoch + k));
        shot.simulator = simulator;
        if (!history->recordShot(shot)) {
            std::printf("failed %ld: %s\n", k, qPrintable(history->lastError()));
            return 3;
        }
        std::printf("reported %ld\n", k);
        std::fflush(stdout);
    }
    return 0;
}
