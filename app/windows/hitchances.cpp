#include "app/windows/hitchances.h"

#include <QDateTime>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

#include "app/windows/traininghistory.h"
#include "history/history.h"

// One computation on its own thread: the history read, then the chances
// drawn band by band. The owner reads the result once the thread has ended.
struct HitChances::Job {
    int generation = 0;
    int revision = 0;
    Key key;
    std::optional<history::Time> from;
    std::atomic<bool> stop{false};
    Figures result;
    std::thread worker;
};

namespace {

std::optional<history::Time> firstMomentOf(history::Period period) {
    return history::periodQuery(period, std::nullopt, QDateTime::currentDateTime()).from;
}

// Each band's figures at each picture, as the weak-spot course takes them.
std::vector<courses::WeakSpotFigures> weakSpotFiguresOf(const history::ProgressFigures& figures) {
    std::vector<courses::WeakSpotFigures> rows;
    for (int band = 0; band < history::kBands; ++band) {
        for (std::size_t picture = 0; picture < training::kChancePictures.size(); ++picture) {
            const history::PictureFigures& own = figures.coach.pictures[band][picture];
            courses::WeakSpotFigures row;
            row.from = figures.bands[band].from;
            row.to = figures.bands[band].to;
            row.picture = training::kChancePictures[picture];
            row.shots = own.shots;
            row.hits = own.hits;
            row.estimates = own.estimates;
            row.meanAbsolutePercentError =
                own.estimates > 0 ? own.absolutePercentSum / own.estimates : 0.0;
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

HitChances::HitChances(TrainingHistory& history, QObject* parent)
    : QObject(parent), m_history(history) {
    m_startSoon = new QTimer(this);
    m_startSoon->setSingleShot(true);
    m_startSoon->setInterval(kComputeDelayMs);
    connect(m_startSoon, &QTimer::timeout, this, &HitChances::startNext);
    connect(&m_history, &TrainingHistory::changed, this, &HitChances::historyChanged);
    connect(&m_history, &TrainingHistory::readinessChanged, this, &HitChances::historyChanged);
}

HitChances::~HitChances() { stop(); }

void HitChances::setSettings(const training::ChanceSettings& settings) {
    m_settings = settings;
    historyChanged();
}

void HitChances::historyChanged() {
    ++m_revision;
    emit outdated();
}

bool HitChances::isCurrent(const Key& key) const {
    const auto kept = m_kept.find(key);
    return kept != m_kept.end() && kept->second.revision == m_revision &&
           kept->second.from == firstMomentOf(key.period);
}

const HitChances::Figures* HitChances::figures(const Key& key) {
    if (!isCurrent(key)) {
        want(key);
    }
    const auto kept = m_kept.find(key);
    return kept != m_kept.end() ? &kept->second.figures : nullptr;
}

void HitChances::want(const Key& key) {
    if (m_job && m_job->key == key && m_job->revision == m_revision &&
        m_job->from == firstMomentOf(key.period)) {
        return;  // under way already
    }
    if (std::find(m_wanted.begin(), m_wanted.end(), key) == m_wanted.end()) {
        m_wanted.push_back(key);
    }
    // Started from the event loop, never inside the call that asked.
    if (!m_job) {
        m_startSoon->start();
    }
}

void HitChances::startNext() {
    if (m_job) {
        return;
    }
    // A history that cannot be written in this run is read all the same, as
    // far as its file can be. Opened first: opening it is a change of its own.
    m_history.open();
    while (!m_wanted.empty() && isCurrent(m_wanted.front())) {
        m_wanted.pop_front();
    }
    if (m_wanted.empty()) {
        return;
    }
    const Key key = m_wanted.front();
    m_wanted.pop_front();
    auto job = std::make_unique<Job>();
    job->generation = ++m_generation;
    job->revision = m_revision;
    job->key = key;
    job->from = firstMomentOf(key.period);
    const QString path = m_history.path();
    if (path.isEmpty()) {
        Kept& kept = m_kept[key];
        kept = {job->revision, job->from, {}};
        kept.figures.problem = m_history.reason();
        emit updated();
        m_startSoon->start();
        return;
    }
    ++m_started;
    Job* running = job.get();
    const training::ChanceSettings settings = m_settings;
    history::ShotQuery query;
    query.from = job->from;
    query.shooter = key.shooter;
    const int generation = job->generation;
    running->worker = std::thread([this, running, path, query, settings, generation] {
        const history::ProgressLoad load = history::loadProgress(
            path, query, [running](std::int64_t, std::int64_t) { return !running->stop.load(); });
        Figures& result = running->result;
        if (!load.complete) {
            result.problem = load.error;
        }
        const std::vector<training::WindCallError> everyCall =
            training::everyWindCall(load.figures.coach.errors);
        for (const training::BandErrors& band : load.figures.coach.errors) {
            if (running->stop) break;
            result.bands.push_back(training::bandChance(band, settings, everyCall));
        }
        result.weakSpots = weakSpotFiguresOf(load.figures);
        // Handed to the owner's thread; an owner gone by then joined this
        // thread first, and the call is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
    });
    m_job = std::move(job);
}

void HitChances::finish(int generation) {
    if (!m_job || m_job->generation != generation) {
        return;
    }
    m_job->worker.join();
    std::unique_ptr<Job> done = std::move(m_job);
    Kept& kept = m_kept[done->key];
    kept.revision = done->revision;
    kept.from = done->from;
    kept.figures = std::move(done->result);
    // Changed again meanwhile: those who asked will want them anew.
    if (!isCurrent(done->key)) {
        want(done->key);
    }
    emit updated();
    if (!m_wanted.empty()) {
        m_startSoon->start();
    }
}

void HitChances::stop() {
    if (!m_job) {
        return;
    }
    m_job->stop = true;
    if (m_job->worker.joinable()) {
        m_job->worker.join();
    }
    m_job.reset();
}
