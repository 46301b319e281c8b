/*
 * Shows a training history as three charts and a text of totals, for the period, picture and
 * shooter chosen in the combo boxes. A new choice or a changed history leads to reload(), which
 * ends the load under way, reads the file on a worker thread and has finishLoad() queued back to
 * the window's thread. That takes the figures over, draws the totals and the band chart, and
 * leaves the other two charts to timer turns. A generation number ties each queued finish to its
 * load. The expected hit rates come by a way of their own, from HitChances, and touch only the
 * band chart and its note.
 */
#include "app/windows/progresswindow.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>
#include <utility>

#include "app/windows/backgroundread.h"
#include "app/windows/hitchances.h"
#include "app/windows/savename.h"
#include "app/windows/traininghistory.h"
#include "history/history.h"
#include "platform/files/savefile.h"

namespace {

constexpr QSize kInitialSize(980, 720);
constexpr QSize kChartMinimum(420, 280);
// How often the window looks at how far a load has come.
constexpr int kPollMs = 50;
// A burst of shots reads the history once, this long after the last.
constexpr int kReloadDelayMs = 400;

// The rows stand in the combo box's order, since period() uses the box's index to look one up. The
// text is only marked for translation here; the constructor's tr() translates it.
struct PeriodChoice {
    const char* text;
    history::Period period;
};
constexpr PeriodChoice kPeriods[] = {
    {QT_TRANSLATE_NOOP("ProgressWindow", "Today"), history::Period::Today},
    {QT_TRANSLATE_NOOP("ProgressWindow", "7 days"), history::Period::SevenDays},
    {QT_TRANSLATE_NOOP("ProgressWindow", "30 days"), history::Period::ThirtyDays},
    {QT_TRANSLATE_NOOP("ProgressWindow", "All"), history::Period::All},
};
// The index of All in kPeriods: the choice at the start and the upper bound of the clamp in
// period(). All has to stay last, as a row added behind it, index 4, would be clamped to 3 and
// read as All.
constexpr int kAllPeriods = 3;

struct PictureChoice {
    const char* text;
    std::optional<TargetPicture> picture;
};
const PictureChoice kPictures[] = {
    {QT_TRANSLATE_NOOP("ProgressWindow", "All pictures"), std::nullopt},
    {QT_TRANSLATE_NOOP("ProgressWindow", "Standing soldier"), TargetPicture::SoldierStanding},
    {QT_TRANSLATE_NOOP("ProgressWindow", "Kneeling rifleman"), TargetPicture::SoldierKneeling},
    {QT_TRANSLATE_NOOP("ProgressWindow", "Hostage"), TargetPicture::Hostage},
};

// Set and read on the window's thread only; each load takes its own copy.
ProgressWindow::LoadHook& installedLoadHook() {
    // Made at the first call and empty until setLoadHook() fills it, so the worker tests it before
    // calling it.
    static ProgressWindow::LoadHook hook;
    return hook;
}

}  // namespace

// One load of the figures on its own thread. The window reads the counts
// while it runs and the result once the thread has ended.
struct ProgressWindow::Load : BackgroundRead<history::ProgressLoad> {
    // Copied in before the thread starts, so a later setLoadHook() does not reach a load that is
    // already running.
    LoadHook hook;
};

// Gives back the hook it replaces, so that a caller can put it back afterwards.
ProgressWindow::LoadHook ProgressWindow::setLoadHook(LoadHook hook) {
    return std::exchange(installedLoadHook(), std::move(hook));
}

ProgressWindow::ProgressWindow(TrainingHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(tr("Progress"));
    // Closing destroys the window, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    // On a screen smaller than the charts' least size the window can still
    // be smaller: its content scrolls.
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("contentScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    outer->addWidget(scroller);
    auto* column = new QVBoxLayout(content);
    // The window's own margins, as its layout had them before it scrolled.
    column->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                               style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                               style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                               style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    auto* choices = new QHBoxLayout;
    column->addLayout(choices);

    auto* periodPrompt = new QLabel(tr("&Period:"));
    m_periodBox = new QComboBox;
    m_periodBox->setObjectName(QStringLiteral("period"));
    for (const PeriodChoice& choice : kPeriods) {
        m_periodBox->addItem(tr(choice.text));
    }
    m_periodBox->setCurrentIndex(kAllPeriods);
    periodPrompt->setBuddy(m_periodBox);
    auto* picturePrompt = new QLabel(tr("P&icture:"));
    m_pictureBox = new QComboBox;
    m_pictureBox->setObjectName(QStringLiteral("picture"));
    for (const PictureChoice& choice : kPictures) {
        m_pictureBox->addItem(tr(choice.text));
    }
    picturePrompt->setBuddy(m_pictureBox);
    auto* shooterPrompt = new QLabel(tr("S&hooter:"));
    m_shooterBox = new QComboBox;
    m_shooterBox->setObjectName(QStringLiteral("shooter"));
    m_shooterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    shooterPrompt->setBuddy(m_shooterBox);
    m_indicator = new QProgressBar;
    m_indicator->setObjectName(QStringLiteral("loading"));
    m_indicator->setFormat(tr("Reading the history: %p %"));
    m_indicator->setTextVisible(true);
    // Its place is kept while it is hidden, so nothing moves when it shows.
    QSizePolicy keepPlace = m_indicator->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_indicator->setSizePolicy(keepPlace);
    m_indicator->hide();
    choices->addWidget(periodPrompt);
    choices->addWidget(m_periodBox);
    choices->addSpacing(12);
    choices->addWidget(picturePrompt);
    choices->addWidget(m_pictureBox);
    choices->addSpacing(12);
    choices->addWidget(shooterPrompt);
    choices->addWidget(m_shooterBox);
    choices->addSpacing(12);
    choices->addWidget(m_indicator, 1);

    auto* grid = new QGridLayout;
    column->addLayout(grid, 1);
    // Takes the newest save button, so it has to follow the addChart() call that made the view,
    // before the next addChart() adds another.
    const auto place = [&](QChartView* view, int row, int column) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(view, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_saveButtons.back());
        cell->addLayout(buttons);
        grid->addLayout(cell, row, column);
    };
    m_bandChart = addChart("bandChart", "saveBandChart", QStringLiteral("hit-rate-by-range.png"));
    place(m_bandChart, 0, 0);
    m_dayChart = addChart("dayChart", "saveDayChart", QStringLiteral("ranging-error-by-day.png"));
    place(m_dayChart, 0, 1);
    m_impactChart = addChart("impactChart", "saveImpactChart", QStringLiteral("impacts.png"));
    place(m_impactChart, 1, 0);

    auto* totalsBox = new QVBoxLayout;
    auto* totalsTitle = new QLabel(tr("Totals"));
    QFont bold = totalsTitle->font();
    bold.setBold(true);
    totalsTitle->setFont(bold);
    m_totals = new QLabel;
    m_totals->setObjectName(QStringLiteral("totals"));
    m_totals->setWordWrap(true);
    m_totals->setTextFormat(Qt::PlainText);
    m_totals->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_expectedNote = new QLabel;
    m_expectedNote->setObjectName(QStringLiteral("expectedNote"));
    m_expectedNote->setWordWrap(true);
    m_expectedNote->setTextFormat(Qt::PlainText);
    m_expectedNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_expectedNote->hide();
    totalsBox->addWidget(totalsTitle);
    totalsBox->addWidget(m_totals);
    totalsBox->addWidget(m_expectedNote, 1);
    grid->addLayout(totalsBox, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    // The scroll area becomes the content's parent here, and QScrollArea wants the widget's layout
    // to be in place before this call.
    scroller->setWidget(content);

    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &ProgressWindow::showLoadProgress);
    m_chartStep = new QTimer(this);
    m_chartStep->setSingleShot(true);
    // A wait of 0 ms lets the event loop deal with what is already queued before the next chart
    // step runs.
    m_chartStep->setInterval(0);
    connect(m_chartStep, &QTimer::timeout, this, &ProgressWindow::showNextChart);
    m_reloadSoon = new QTimer(this);
    m_reloadSoon->setSingleShot(true);
    m_reloadSoon->setInterval(kReloadDelayMs);
    connect(m_reloadSoon, &QTimer::timeout, this, &ProgressWindow::reload);
    // Starting a running timer begins its wait anew: shots at 0, 300 and 600 ms give one reload,
    // at 1000 ms. The cast picks the overload of start() that takes no interval.
    connect(&m_history, &TrainingHistory::changed, m_reloadSoon,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    // Connected only after the boxes have their rows and first choices, so that filling them
    // starts no reload.
    connect(m_periodBox, &QComboBox::currentIndexChanged, this, &ProgressWindow::reload);
    connect(m_pictureBox, &QComboBox::currentIndexChanged, this, &ProgressWindow::reload);
    m_history.open();
    const auto current = m_history.currentShooter();
    // The window opens on the history's current shooter, or on "All shooters" when there is none.
    showShooters(current ? std::optional(current->id) : std::nullopt);
    connect(m_shooterBox, &QComboBox::currentIndexChanged, this, &ProgressWindow::reload);
    // A new list keeps the choice by its id, as rows may have moved.
    connect(&m_history, &TrainingHistory::shootersChanged, this,
            [this] { showShooters(shooter()); });

    resize(kInitialSize);
    // The read starts first and goes on while the window is made and shown.
    reload();
    // Draws the figures as they stand, so the views are not left blank during the read. The load's
    // result cannot have come in between: finishLoad() is queued and waits for the event loop.
    showFigures();
}

// The worker calls into this object, so it has to be ended before any member or the QObject base
// goes.
ProgressWindow::~ProgressWindow() { stopLoad(); }

// Makes a view and its save button. The button goes to the end of m_saveButtons, where place()
// picks it up and showTotals() later enables or disables it. Neither has a parent until place()
// puts it into the grid's layouts.
QChartView* ProgressWindow::addChart(const char* name, const char* saveName,
                                     const QString& fileName) {
    auto* view = new QChartView(ProgressCharts::emptyChart().release());
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(kChartMinimum);
    auto* save = new QPushButton(tr("Save as PNG..."));
    save->setObjectName(QString::fromLatin1(saveName));
    connect(save, &QPushButton::clicked, this,
            [this, view, fileName] { saveChart(*view, fileName); });
    m_saveButtons << save;
    return view;
}

// A box without a current row has index -1, which the clamp turns into 0, Today.
history::Period ProgressWindow::period() const {
    const int index = std::clamp(m_periodBox->currentIndex(), 0, kAllPeriods);
    return kPeriods[index].period;
}

// The index is held to 0 to 3 for the four rows; -1, no row, becomes 0 and so means all pictures.
std::optional<TargetPicture> ProgressWindow::picture() const {
    const int index =
        std::clamp(m_pictureBox->currentIndex(), 0, static_cast<int>(std::size(kPictures)) - 1);
    return kPictures[index].picture;
}

// The "All shooters" row is added without data, so its invalid variant is what tells it from a
// shooter's row with an id.
std::optional<std::int64_t> ProgressWindow::shooter() const {
    const QVariant chosen = m_shooterBox->currentData();
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen.toLongLong();
}

// showShooters() keeps the box's signals quiet, so the reload has to be asked for here.
void ProgressWindow::showShooter(std::optional<std::int64_t> shooter) {
    showShooters(shooter);
    reload();
}

// Fills the box anew and selects the row whose id is `chosen`. The first row added to an empty box
// becomes the current one, so no id, or one no longer in the list, leaves "All shooters" selected.
void ProgressWindow::showShooters(std::optional<std::int64_t> chosen) {
    // Without this, clearing and refilling would change the current index and start reloads for
    // choices nobody made.
    const QSignalBlocker quiet(m_shooterBox);
    m_shooterBox->clear();
    m_shooterBox->addItem(tr("All shooters"));
    for (const history::ShooterRecord& one : m_history.shooters()) {
        m_shooterBox->addItem(
            QString::fromUtf8(one.name.data(), static_cast<qsizetype>(one.name.size())),
            QVariant::fromValue<qlonglong>(one.id));
        // The row just added is the last one: the second shooter stands in row 2, as row 0 is "All
        // shooters".
        if (chosen && one.id == *chosen) {
            m_shooterBox->setCurrentIndex(m_shooterBox->count() - 1);
        }
    }
}

// The deletion that follows a close comes later, from the event loop, so the read and a waiting
// reload are stopped now rather than in the destructor.
void ProgressWindow::closeEvent(QCloseEvent* event) {
    stopLoad();
    m_reloadSoon->stop();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Loading

void ProgressWindow::setHitChances(HitChances* chances) {
    // The former source's signals are cut first, so its updates no longer redraw this window. Null
    // is allowed and leaves the window without expected rates.
    if (m_chances != nullptr) {
        m_chances->disconnect(this);
    }
    m_chances = chances;
    if (chances != nullptr) {
        connect(chances, &HitChances::updated, this, [this] {
            // An update may belong to a period or shooter that is no longer chosen; only one for
            // the present choice is drawn.
            if (m_chances->isCurrent(chanceKey())) {
                showChances();
            }
        });
    }
    showChances();
}

// The picture is no part of the key: one set of figures serves every picture, and showChances()
// passes the picture on when it draws.
HitChances::Key ProgressWindow::chanceKey() const { return {period(), shooter()}; }

// Null without a source, while it has no figures for the present choice, or when they do not hold
// exactly one entry a band. The pointer leads into the source's own figures, so it is for use at
// once, not for keeping.
const std::vector<training::BandChance>* ProgressWindow::chances() const {
    if (m_chances == nullptr || m_chances->figures(chanceKey()) == nullptr) {
        return nullptr;
    }
    const HitChances::Figures& figures = *m_chances->figures(chanceKey());
    return figures.bands.size() == static_cast<std::size_t>(history::kBands) ? &figures.bands
                                                                             : nullptr;
}

// Starts a load for the present choices, after ending the one before, so at most one worker runs
// at a time. It takes the place of a delayed reload that is still waiting.
void ProgressWindow::reload() {
    stopLoad();
    m_reloadSoon->stop();
    if (m_chances != nullptr) {
        // Worked out beside the figures' load, on a thread of their own.
        m_chances->figures(chanceKey());
    }
    // A history that cannot be written in this run (a full disk) is read all
    // the same, as far as its file can be.
    m_history.open();
    // With no file to read, the figures are emptied and the reason is shown. loaded() is then
    // emitted before reload() returns, not later from the event loop.
    if (m_history.path().isEmpty()) {
        m_figures = {};
        m_problem = noHistory();
        showFigures();
        emit loaded();
        return;
    }
    auto load = std::make_unique<Load>();
    // A running number must not be 0, which m_charting uses for "nothing to draw".
    load->generation = ++m_generation;
    load->hook = installedLoadHook();
    Load* running = load.get();
    // Path, query and generation are settled here and copied into the worker, which must not touch
    // the history object or the combo boxes of the window's thread.
    const QString path = m_history.path();
    history::ShotQuery query =
        history::periodQuery(period(), picture(), QDateTime::currentDateTime());
    query.shooter = shooter();
    const int generation = load->generation;
    // The bare pointer holds because the Load is freed only after its worker has ended, in
    // stopLoad() or finishLoad(). The result needs no lock for the same reason: it is read after
    // the join.
    running->worker = std::thread([this, running, path, query, generation] {
        running->result =
            history::loadProgress(path, query, [running](std::int64_t read, std::int64_t total) {
                running->tell(read, total);
                // A test's hook holds the read here, with its progress shown.
                if (running->hook) {
                    running->hook(read, total);
                }
                // False, once a stop is asked for, tells loadProgress() to give up the read.
                return !running->stop.load();
            });
        // Handed to the window's own thread; a window gone by then joined
        // this thread first, and the call is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, generation] { finishLoad(generation); }, Qt::QueuedConnection);
    });
    m_load = std::move(load);
    m_loadClock.start();
    m_poll->start();
}

// Ends the load and any charting left from the one before; harmless when there is neither. A load
// stopped here emits no loaded().
void ProgressWindow::stopLoad() {
    // The charting is dropped before the test for a load, since finishLoad() has already let go of
    // m_load when the charts are being drawn.
    m_charting = 0;
    m_chartStep->stop();
    m_nextChart.reset();
    if (!m_load) {
        return;
    }
    // The worker writes into the Load, so it has to be halted before the Load is freed.
    m_load->halt();
    m_load.reset();
    m_poll->stop();
    m_indicator->hide();
}

// Runs at each poll, but a read that ends within the delay never shows the bar, which would only
// flash.
void ProgressWindow::showLoadProgress() {
    if (!m_load || m_loadClock.elapsed() < kIndicatorDelayMs) {
        return;
    }
    m_load->showOn(*m_indicator);
}

void ProgressWindow::finishLoad(int generation) {
    // Load 4 may have queued its finish just before a new choice started load 5; that call then
    // finds generation 5 here and leaves it alone.
    if (!m_load || m_load->generation != generation) {
        return;  // a load that was stopped for a newer one
    }
    // The queued call is the worker's last act, so this wait is short. It is needed before the
    // result is read and before the Load, with its thread, is destroyed.
    m_load->worker.join();
    history::ProgressLoad result = std::move(m_load->result);
    m_load.reset();
    m_poll->stop();
    // The figures are taken over even from an incomplete read; m_problem then stands in place of
    // the totals.
    m_figures = std::move(result.figures);
    if (result.complete) {
        m_problem.clear();
    } else if (!m_history.isReady()) {
        m_problem = noHistory();
    } else {
        m_problem = tr("The history could not be read: %1").arg(result.error);
    }
    // Charted one chart an event-loop turn (a timer's, so that what waits,
    // input and paints, comes in between), so that a large history's charts
    // never hold the window a frame.
    m_charting = generation;
    m_chartsShown = 0;
    // The totals and the band chart are drawn in this turn. The timer brings the rest in three
    // more, and loaded() comes with the last.
    showTotals();
    showChances();
    m_chartStep->start();
}

// m_chartsShown counts steps, not charts: step 1 makes the day chart, step 2 lays it into its
// view, and step 3 draws the impacts and ends the work. Each of the first two starts the
// single-shot timer again.
void ProgressWindow::showNextChart() {
    if (m_charting == 0) {
        return;
    }
    // The day chart is made in one turn and laid into its view in the next:
    // over many days each is a good part of a frame.
    switch (++m_chartsShown) {
    case 1:
        m_nextChart = ProgressCharts::dayChart(m_figures, QDate::currentDate());
        m_chartStep->start();
        return;
    case 2:
        replaceChart(*m_dayChart, std::move(m_nextChart));
        m_chartStep->start();
        return;
    default: break;
    }
    showImpacts();
    // Cleared before loaded() is emitted, so a receiver that asks for a reload finds this charting
    // finished. The bar, if it was shown, stays up until now because finishLoad() leaves it alone.
    m_charting = 0;
    m_indicator->hide();
    emit loaded();
}

// ---------------------------------------------------------------------------
// The charts

void ProgressWindow::replaceChart(QChartView& view, std::unique_ptr<QChart> chart) {
    // setChart() gives the new chart to the view and the old one back to the caller, so the old
    // one has to be deleted here, after the exchange.
    QChart* old = view.chart();
    view.setChart(chart.release());
    delete old;
}

QString ProgressWindow::noHistory() const {
    return tr("There is no training history in this run: %1").arg(m_history.reason());
}

// Empty when there is nothing to say, so that showTotals() adds no paragraph. An unknown count is
// kept apart from 0: with a server, 0 is worth telling, as every shot has arrived; with a local
// file, both stay silent.
QString ProgressWindow::waitingWords() const {
    if (!m_history.isReady()) {
        return {};
    }
    const std::optional<std::int64_t> waiting = m_history.waitingShots();
    if (m_history.isOnServer()) {
        if (!waiting) {
            return {};
        }
        if (*waiting == 0) {
            return tr("Every shot of this station is on the server.");
        }
        return *waiting == 1 ? tr("1 shot of this station still waits to be sent to the server.")
                             : tr("%1 shots of this station still wait to be sent to the server.")
                                   .arg(*waiting);
    }
    if (!waiting || *waiting == 0) {
        return {};
    }
    return *waiting == 1 ? tr("1 shot waits to be written while another program holds the "
                              "history's file.")
                         : tr("%1 shots wait to be written while another program holds the "
                              "history's file.")
                               .arg(*waiting);
}

// Draws everything in one turn, for the calls that have no freshly loaded figures: the
// constructor's and that of a run without a history file.
void ProgressWindow::showFigures() {
    showTotals();
    showChances();
    showDays();
    showImpacts();
}

void ProgressWindow::showTotals() {
    // A problem takes the place of the totals rather than standing beside them, and it disables
    // the save buttons below.
    QString totals = m_problem.isEmpty() ? history::totalsText(m_figures.totals) : m_problem;
    // Figures can still be read from a history that is no longer written; the added words say why
    // they end where they do.
    if (m_problem.isEmpty() && m_history.isDisabled()) {
        totals += QStringLiteral("\n\n") +
                  tr("These are the shots kept before the history stopped being written: %1.")
                      .arg(m_history.reason());
    }
    if (const QString waiting = waitingWords(); !waiting.isEmpty()) {
        totals += QStringLiteral("\n\n") + waiting;
    }
    m_totals->setText(totals);
    for (QPushButton* save : m_saveButtons) {
        save->setEnabled(m_problem.isEmpty());
    }
}

void ProgressWindow::showDays() {
    replaceChart(*m_dayChart, ProgressCharts::dayChart(m_figures, QDate::currentDate()));
}

void ProgressWindow::showImpacts() {
    replaceChart(*m_impactChart, ProgressCharts::impactChart(m_figures));
}

// Builds the band chart whether or not there are expected rates, so it is also the way to draw the
// hit rates alone. A problem drops the expected bars, as the figures beside them would not hold.
void ProgressWindow::showChances() {
    const std::vector<training::BandChance>* shown = m_problem.isEmpty() ? chances() : nullptr;
    replaceChart(*m_bandChart, ProgressCharts::bandChart(m_figures, shown, picture()));
    // Without a source the note is hidden; with one it explains the rates or says that they are
    // being worked out. Under a problem it stays empty and is hidden by the last line.
    if (m_chances == nullptr) {
        m_expectedNote->hide();
        return;
    }
    QString note;
    if (shown != nullptr) {
        note = ProgressCharts::expectedText(*shown, picture()) + QStringLiteral("\n") +
               tr("That is what your own estimates of the period (and your wind calls, once "
                  "there are any) would hit, each shot aimed at the target's centre with the "
                  "zero and the range card's clicks for the range you would judge. A band "
                  "needs %1 estimates; \"-\" marks one that has fewer.")
                   .arg(m_chances->settings().smallestSample);
    } else if (m_problem.isEmpty()) {
        note = tr("Expected: working out the hit rates your own estimates would give...");
    }
    m_expectedNote->setText(note);
    m_expectedNote->setVisible(!note.isEmpty());
}

// ---------------------------------------------------------------------------
// Saving a chart

bool ProgressWindow::saveChartPicture(const QImage& picture, const QString& path, QString* error) {
    return platform::saveFile(
        path,
        [&picture](QIODevice& file, QString* why) {
            // The writer gets a device, not a file name, so it has no suffix to tell the format by
            // and needs it named.
            QImageWriter writer(&file, "png");
            if (!writer.write(picture)) {
                *why = writer.errorString();
                return false;
            }
            return true;
        },
        error);
}

// Asks for a name, then saves the view as it looks on the screen, at its present size. The picture
// is taken after the name is chosen, so it shows the chart the view holds by then.
void ProgressWindow::saveChart(QChartView& view, const QString& fileName) {
    const QString path = askSaveName(
        this, {tr("Save Chart"), tr("PNG images (*.png)"), QStringLiteral("png"), fileName});
    // No name means the question was cancelled, which is no failure and gets no message.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!saveChartPicture(view.grab().toImage(), path, &error)) {
        reportWriteFailure(this, QStringLiteral("SaveChartFailed"), tr("Save Chart"),
                           tr("The chart could not be saved as %1: %2.")
                               .arg(QDir::toNativeSeparators(path), error));
    }
}
