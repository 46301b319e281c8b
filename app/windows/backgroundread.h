#pragma once
// A read of the training history on a worker thread of its own, for a window
// that shows how far it has got and takes the result on its own thread (the
// Progress window, the Class Results). The window keeps one while it reads;
// `generation` tells the window's own call at the end of a read from that of
// a read it stopped for a newer one.

#include <QProgressBar>

#include <atomic>
#include <cstdint>
#include <thread>

template <class Result>
struct BackgroundRead {
    int generation = 0;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> read{0};
    std::atomic<std::int64_t> total{-1};  // unknown until the reader has counted
    Result result;
    std::thread worker;

    // What the reader's progress calls do, on the worker: keep how far it has
    // got, and say whether to go on.
    bool tell(std::int64_t readSoFar, std::int64_t of) {
        read = readSoFar;
        total = of;
        return !stop.load();
    }

    // Stops the read and waits for its thread.
    void halt() {
        stop = true;
        if (worker.joinable()) {
            worker.join();
        }
    }

    // How far the read has got, on `bar`: in thousandths, whatever the size of
    // the history, or busy while the rows are not counted yet.
    void showOn(QProgressBar& bar) const {
        const std::int64_t of = total;
        if (of > 0) {
            bar.setRange(0, 1000);
            bar.setValue(static_cast<int>(read * 1000 / of));
        } else {
            bar.setRange(0, 0);
        }
        bar.show();
    }
};
