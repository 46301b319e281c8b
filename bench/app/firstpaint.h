#pragma once
// What the start-up programs share: the moments of their steps and of the
// first paint of a watched widget, on the system's monotonic clock, as the
// harness reads them.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

namespace quelvartest {

inline long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Prints "phase <name> <ns>": the moment a start-up reaches one of its
// steps, which the harness lays beside the same step of the baselines.
inline void printPhase(const char* name) {
    std::printf("phase %s %lld\n", name, monotonicNanoseconds());
}

// The resident set of this process in kB (VmRSS), or -1.
inline long residentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

// Calls `painted` once, right after the first paint of a widget that
// `watched` accepts has been handled.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<bool(QObject*)> watched, std::function<void()> painted)
        : m_watched(std::move(watched)), m_painted(std::move(painted)) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint && m_watched(object)) {
            m_done = true;
            // After this paint has been handled.
            QMetaObject::invokeMethod(
                this, [this] { m_painted(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(object, event);
    }

private:
    std::function<bool(QObject*)> m_watched;
    std::function<void()> m_painted;
    bool m_done = false;
};

}  // namespace quelvartest
