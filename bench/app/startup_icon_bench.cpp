// What handing the window system only the icon's two sizes at start-up
// saves: the real application started to its first painted scope, beside the
// same start with the main window given its icon at every size when it is
// made (app_startup_probe --whole-icon-at-start, as it was before), the two
// taking turns as separate processes, N starts each (default 15), medians
// compared.
//
//   app_startup_icon_bench [--runs N]
//
// Only a window system that keeps a window's icon asks for its sizes, so the
// starts run under X: on the display DISPLAY names when QT_QPA_PLATFORM is
// xcb, or else on an Xvfb server of their own. Without either, nothing is
// measured and the bench says so.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "bench/support/figures.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the spawn of `program` to its first painted scope.
std::optional<double> startOnce(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    const long long spawned = monotonicNanoseconds();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "first-paint") {
            return static_cast<double>(words[1].toLongLong() - spawned) / 1e6;
        }
    }
    return std::nullopt;
}

// An Xvfb server of the bench's own, on a display number no other has.
class OwnServer {
public:
    bool start() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty()) {
            return false;
        }
        for (int number = 150 + static_cast<int>(getpid() % 50); number < 250; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            m_display = QStringLiteral(":%1").arg(number);
            m_server.start(server, {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000)) {
                return false;
            }
            // Ready once its socket is there.
            for (int wait = 0; wait < 100; ++wait) {
                if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                    return true;
                }
                if (m_server.state() == QProcess::NotRunning) {
                    break;
                }
                QThread::msleep(50);
            }
            m_server.kill();
            m_server.waitForFinished(2000);
        }
        return false;
    }
    ~OwnServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000)) {
                m_server.kill();
                m_server.waitForFinished(2000);
            }
        }
    }
    const QString& display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--runs"));
    const int runs =
        option >= 0 && option + 1 < arguments.size() ? arguments[option + 1].toInt() : 15;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The probe writes its training history: into a scratch file, never the
    // user's, when scripts/bench has not named one.
    QTemporaryDir scratch;
    if (!environment.contains(QStringLiteral("QUELVAR_HISTORY"))) {
        environment.insert(QStringLiteral("QUELVAR_HISTORY"),
                           scratch.filePath(QStringLiteral("history.sqlite")));
    }
    OwnServer server;
    QString where;
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")) == QStringLiteral("xcb") &&
        !environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        where = QStringLiteral("X on ") + environment.value(QStringLiteral("DISPLAY"));
    } else if (server.start()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        where = QStringLiteral("Xvfb");
    } else {
        std::printf(
            "the window icon at start-up: no X display and no Xvfb to start one;"
            " only a window system that keeps the icon asks for its sizes, so"
            " nothing is measured\n");
        return 0;
    }

    const QString probe =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("app_startup_probe"));
    const QStringList whole = {QStringLiteral("--whole-icon-at-start")};
    // One start of each first, unmeasured, so both find the libraries cached.
    startOnce(probe, {}, environment);
    startOnce(probe, whole, environment);
    std::vector<double> twoSizes;
    std::vector<double> everySize;
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> ours = startOnce(probe, {}, environment);
        const std::optional<double> before = startOnce(probe, whole, environment);
        if (!ours || !before) {
            return 1;
        }
        twoSizes.push_back(*ours);
        everySize.push_back(*before);
    }
    using quelvartest::median;
    const double now = median(twoSizes);
    const double baseline = median(everySize);
    std::printf("start-up to the first painted scope under %s, median of %d starts each\n",
                qPrintable(where), runs);
    std::printf("  icon 128's two sizes until the first paint  %8.1f ms\n", now);
    std::printf("  every size handed at start                  %8.1f ms   saved %.1f ms\n",
                baseline, baseline - now);
    char text[32];
    const auto milliseconds = [&text](double value) {
        std::snprintf(text, sizeof text, "%.1f ms", value);
        return std::string(text);
    };
    quelvartest::printFigure("start-up under X, the icon's two sizes at start", milliseconds(now),
                             milliseconds(baseline) + ", the same with every size at start",
                             now / baseline, "< 1x", now < baseline);
    return 0;
}
