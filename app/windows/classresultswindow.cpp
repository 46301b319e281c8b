/*
 * Fills a table with shooters' results read from the training history on a worker thread, and
 * offers it for saving, printing and opening a shooter. A change of choice or of the history leads
 * to reload(), which stops the running load, refreshes the course codes and starts a thread; that
 * thread posts finishLoad() back to the window's thread, where the results are stored and shown.
 * The worker writes into its own Load, so it must be joined before that is read for its result or
 * freed.
 */
#include "app/windows/classresultswindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>
#include <utility>

#include "app/windows/backgroundread.h"
#include "app/windows/filesaving.h"
#include "app/windows/traininghistory.h"
#include "history/history.h"

namespace {

constexpr QSize kInitialSize(860, 460);
// How often the window looks at how far a load has come, when a load shows
// its progress, and how long after the last of a burst of shots it reads.
constexpr int kPollMs = 50;
constexpr int kIndicatorDelayMs = 250;
constexpr int kReloadDelayMs = 400;

struct PeriodChoice {
    const char* text;
    history::Period period;
};
// The period box lists these in this order, and period() and periodText() index the array with the
// box's row. Moving an entry may therefore mean changing kSevenDays, the row chosen at the start.
constexpr PeriodChoice kPeriods[] = {
    {QT_TRANSLATE_NOOP("ClassResultsWindow", "Today"), history::Period::Today},
    {QT_TRANSLATE_NOOP("ClassResultsWindow", "7 days"), history::Period::SevenDays},
    {QT_TRANSLATE_NOOP("ClassResultsWindow", "30 days"), history::Period::ThirtyDays},
    {QT_TRANSLATE_NOOP("ClassResultsWindow", "All"), history::Period::All},
};
constexpr int kSevenDays = 1;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Callers take the first row as the headings and the rest as the shooters, so the list must not be
// empty, even for results without a shooter.
QList<QStringList> textOf(const history::ClassResults& results) {
    QList<QStringList> rows;
    for (const std::vector<std::string>& row : history::classResultsTable(results)) {
        QStringList cells;
        for (const std::string& cell : row) {
            cells << fromUtf8(cell);
        }
        rows << cells;
    }
    return rows;
}

// Every column holds a figure but the shooter's name.
constexpr int kShooterColumn = 1;
QList<bool> rightAligned(qsizetype columns) {
    QList<bool> right;
    for (qsizetype column = 0; column < columns; ++column) {
        right << (column != kShooterColumn);
    }
    return right;
}

// The table's rows open on Enter as on a double-click.
class RowTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter &&
            currentRow() >= 0) {
            onEnter();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

}  // namespace

// One load of the results on its own thread; the window reads the counts
// while it runs and the result once the thread has ended.
struct ClassResultsWindow::Load : BackgroundRead<history::ClassLoad> {};

ClassResultsWindow::ClassResultsWindow(TrainingHistory& history, PrinterChoice printer,
                                       QWidget* parent)
    : TableWindow(tr("Class Results"), std::move(printer), parent), m_history(history) {
    setObjectName(QStringLiteral("ClassResultsWindow"));
    setWindowTitle(tr("Class Results"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    column->addLayout(choices);
    m_byPeriod = new QRadioButton(tr("&Period:"));
    m_byPeriod->setObjectName(QStringLiteral("byPeriod"));
    m_byPeriod->setChecked(true);
    m_periodBox = new QComboBox;
    m_periodBox->setObjectName(QStringLiteral("period"));
    for (const PeriodChoice& choice : kPeriods) {
        m_periodBox->addItem(tr(choice.text));
    }
    // Set before the signals are connected below, so that filling and presetting the choices
    // starts no load; the constructor starts the first one itself at its end.
    m_periodBox->setCurrentIndex(kSevenDays);
    m_byCode = new QRadioButton(tr("Course &code:"));
    m_byCode->setObjectName(QStringLiteral("byCourseCode"));
    m_codeBox = new QComboBox;
    m_codeBox->setObjectName(QStringLiteral("courseCode"));
    m_codeBox->setMinimumContentsLength(28);
    m_indicator = new QProgressBar;
    m_indicator->setObjectName(QStringLiteral("loading"));
    m_indicator->setFormat(tr("Reading the history: %p %"));
    m_indicator->setTextVisible(true);
    QSizePolicy keepPlace = m_indicator->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_indicator->setSizePolicy(keepPlace);
    m_indicator->hide();
    choices->addWidget(m_byPeriod);
    choices->addWidget(m_periodBox);
    choices->addSpacing(12);
    choices->addWidget(m_byCode);
    choices->addWidget(m_codeBox);
    choices->addSpacing(12);
    choices->addWidget(m_indicator, 1);

    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_heading);

    auto* table = new RowTable(0, 0);
    table->onEnter = [this] { openSelectedRow(); };
    m_table = table;
    m_table->setObjectName(QStringLiteral("classTable"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setToolTip(tr("Double-click a shooter, or press Enter, to see their Progress"));
    column->addWidget(m_table, 1);

    m_footer = new QLabel;
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setWordWrap(true);
    column->addWidget(m_footer);

    auto* buttons = new QHBoxLayout;
    m_showProgress = new QPushButton(tr("Show Pr&ogress"));
    m_showProgress->setObjectName(QStringLiteral("showProgress"));
    m_showProgress->setEnabled(false);
    buttons->addWidget(m_showProgress);
    m_saveButtons = addSaveAndPrintButtons(
        *buttons, tr("Print the results on the printer chosen in Print Setup"));
    buttons->addStretch(1);
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(close);
    column->addLayout(buttons);

    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &ClassResultsWindow::showLoadProgress);
    m_reloadSoon = new QTimer(this);
    m_reloadSoon->setSingleShot(true);
    m_reloadSoon->setInterval(kReloadDelayMs);
    connect(m_reloadSoon, &QTimer::timeout, this, &ClassResultsWindow::reload);
    // Each change restarts the single-shot timer: with changes at 0, 100 and 300 ms the read
    // starts once, at 700 ms. The cast picks start() without an argument among its overloads.
    connect(&m_history, &TrainingHistory::changed, m_reloadSoon,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    // The two radio buttons share a parent and exclude each other, so a switch either way toggles
    // this one; connecting the other as well would load twice.
    connect(m_byPeriod, &QRadioButton::toggled, this, &ClassResultsWindow::reload);
    // Picking a period also picks the way by period. Checking the button then reaches reload()
    // through toggled, so either branch starts one load.
    connect(m_periodBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_byPeriod->isChecked()) {
            reload();
        } else {
            m_byPeriod->setChecked(true);
        }
    });
    connect(m_codeBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_byCode->isChecked()) {
            reload();
        } else {
            m_byCode->setChecked(true);
        }
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &ClassResultsWindow::openSelectedRow);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_showProgress->setEnabled(!m_table->selectedItems().isEmpty()); });
    connect(m_showProgress, &QPushButton::clicked, this, &ClassResultsWindow::openSelectedRow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    resize(kInitialSize);
    showResults();
    reload();
}

// The worker posts to `this` and writes to the Load, and a std::thread destroyed while joinable
// ends the program, so the read is halted first.
ClassResultsWindow::~ClassResultsWindow() { stopLoad(); }

void ClassResultsWindow::closeEvent(QCloseEvent* event) {
    stopLoad();
    // Closing deletes the window later, from the event loop, so a pending delayed reload could
    // still start a new thread in between.
    m_reloadSoon->stop();
    TableWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The choice

history::Period ClassResultsWindow::period() const {
    // A box without a selection gives -1, which the clamp turns into 0, Today, so the index fits
    // kPeriods.
    const int index =
        std::clamp(m_periodBox->currentIndex(), 0, static_cast<int>(std::size(kPeriods)) - 1);
    return kPeriods[index].period;
}

// None means that the period decides. query(), choiceWords() and fileStem() all branch on this, so
// one rule settles what is read, how it is headed and what the saved file is called.
std::optional<std::string> ClassResultsWindow::courseCode() const {
    if (!m_byCode->isChecked() || m_codeBox->currentIndex() < 0) {
        return std::nullopt;
    }
    return m_codeBox->currentText().toStdString();
}

bool ClassResultsWindow::chooseCourseCode(const std::string& code) {
    showCourseCodes();
    const int index = m_codeBox->findText(fromUtf8(code));
    if (index < 0) {
        return false;
    }
    m_codeBox->setCurrentIndex(index);
    // setCurrentIndex() emits nothing when the code was already the current one, so the load is
    // asked for here too. If it did emit, this second reload() stops the first and starts over.
    if (m_byCode->isChecked()) {
        reload();
    } else {
        m_byCode->setChecked(true);
    }
    return true;
}

history::ClassQuery ClassResultsWindow::query() const {
    history::ClassQuery query;
    if (const auto code = courseCode()) {
        query.courseCode = code;
        return query;
    }
    const history::ShotQuery period =
        history::periodQuery(this->period(), std::nullopt, QDateTime::currentDateTime());
    query.from = period.from;
    query.to = period.to;
    return query;
}

QString ClassResultsWindow::periodText() const {
    const int index =
        std::clamp(m_periodBox->currentIndex(), 0, static_cast<int>(std::size(kPeriods)) - 1);
    return tr(kPeriods[index].text);
}

QString ClassResultsWindow::choiceWords() const {
    if (const auto code = courseCode()) {
        return tr("Course code: %1").arg(fromUtf8(*code));
    }
    return tr("Period: %1").arg(periodText());
}

QString ClassResultsWindow::noHistory() const {
    return tr("There is no training history in this run: %1").arg(m_history.reason());
}

void ClassResultsWindow::showCourseCodes() {
    const QString chosen = m_codeBox->currentText();
    QStringList codes;
    for (const std::string& code : m_history.courseCodes()) {
        codes << fromUtf8(code);
    }
    QStringList shown;
    for (int index = 0; index < m_codeBox->count(); ++index) {
        shown << m_codeBox->itemText(index);
    }
    // Rebuilt only when the list differs, and silently, since the box's signal can call reload(),
    // which calls this method. The former choice is found again by its text; one that has gone
    // gives -1, raised to 0, the first code.
    if (codes != shown) {
        const QSignalBlocker quiet(m_codeBox);
        m_codeBox->clear();
        m_codeBox->addItems(codes);
        m_codeBox->setCurrentIndex(std::max(0, static_cast<int>(codes.indexOf(chosen))));
    }
    m_byCode->setEnabled(!codes.isEmpty());
    m_codeBox->setEnabled(!codes.isEmpty());
    // With no code left to choose, the choice falls back to the period. Unblocked, the toggle
    // would call reload() from inside the reload() that came here.
    if (codes.isEmpty() && m_byCode->isChecked()) {
        const QSignalBlocker quiet(m_byPeriod);
        m_byPeriod->setChecked(true);
    }
}

// ---------------------------------------------------------------------------
// Loading

void ClassResultsWindow::reload() {
    stopLoad();
    m_reloadSoon->stop();
    // As the Progress window: a history no longer written is read all the
    // same, as far as its file can be.
    m_history.open();
    // Comes before query(), since it may change the chosen code or fall back to the period.
    showCourseCodes();
    if (m_history.path().isEmpty()) {
        m_results = {};
        m_problem = noHistory();
        showResults();
        emit loaded();
        return;
    }
    auto load = std::make_unique<Load>();
    load->generation = ++m_generation;
    Load* running = load.get();
    const QString path = m_history.path();
    const history::ClassQuery asked = query();
    const int generation = load->generation;
    // The thread gets copies of the path, the query and the number, and a plain pointer to the
    // Load, whose address stays the same when the unique_ptr moves into m_load. Its finishLoad()
    // is queued for the window's thread, which is busy here, so it cannot run before m_load is
    // set.
    running->worker = std::thread([this, running, path, asked, generation] {
        running->result = history::loadClassResults(
            path, asked, [running](std::int64_t read, std::int64_t total) {
                return running->tell(read, total);
            });
        // Handed to the window's thread; a window gone by then joined this
        // thread first, and the call is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, generation] { finishLoad(generation); }, Qt::QueuedConnection);
    });
    m_load = std::move(load);
    m_loadClock.start();
    m_poll->start();
}

// Blocks until the worker ends: it learns of the stop at its next progress call, or finishes the
// read before that. The results shown stay as they are, and loaded() is not emitted.
void ClassResultsWindow::stopLoad() {
    if (!m_load) {
        return;
    }
    m_load->halt();
    m_load.reset();
    m_poll->stop();
    m_indicator->hide();
}

void ClassResultsWindow::showLoadProgress() {
    // A load done within 250 ms shows no bar. After that, 300 of 1200 rows read sets the bar to
    // 250 of 1000, shown as 25 %.
    if (!m_load || m_loadClock.elapsed() < kIndicatorDelayMs) {
        return;
    }
    m_load->showOn(*m_indicator);
}

void ClassResultsWindow::finishLoad(int generation) {
    // If load 4 posted its call just before reload() started load 5, that call still arrives here
    // with 4 and must not take load 5's unfinished result.
    if (!m_load || m_load->generation != generation) {
        return;  // a load stopped for a newer one
    }
    // Posting the call was the worker's last act, so the join is short. It must come before the
    // result is moved out, and before reset(), which would otherwise destroy a joinable thread.
    m_load->worker.join();
    history::ClassLoad result = std::move(m_load->result);
    m_load.reset();
    m_poll->stop();
    m_indicator->hide();
    m_results = std::move(result.results);
    if (result.complete) {
        m_problem.clear();
    } else if (!m_history.isReady()) {
        m_problem = noHistory();
    } else {
        m_problem = tr("The history could not be read: %1").arg(result.error);
    }
    showResults();
    emit loaded();
}

// ---------------------------------------------------------------------------
// The table

void ClassResultsWindow::showResults() {
    const QList<QStringList> rows = textOf(m_results);
    const QStringList& header = rows.constFirst();
    const QList<bool> right = rightAligned(header.size());
    m_table->clear();
    m_table->setColumnCount(static_cast<int>(header.size()));
    m_table->setRowCount(static_cast<int>(rows.size() - 1));
    m_table->setHorizontalHeaderLabels(header);
    // Text row 0 is the headings, so text row 1 goes to table row 0: three shooters make four text
    // rows and a row count of 3. openSelectedRow() counts on the table keeping the order of
    // m_results.rows.
    for (int row = 1; row < rows.size(); ++row) {
        for (int cell = 0; cell < rows[row].size(); ++cell) {
            auto* item = new QTableWidgetItem(rows[row][cell]);
            item->setTextAlignment(right.value(cell) ? Qt::AlignRight | Qt::AlignVCenter
                                                     : Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(row - 1, cell, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_showProgress->setEnabled(false);

    m_heading->setText(choiceWords());
    // The footer is taken from the printed form, so that the window and the paper say the same. A
    // problem's words take its place, and the save buttons are then disabled.
    const PrintedTable printed = printedTable();
    m_footer->setText(m_problem.isEmpty() ? printed.footer.join(QLatin1Char('\n')) : m_problem);
    for (QPushButton* save : m_saveButtons) {
        save->setEnabled(m_problem.isEmpty());
    }
}

void ClassResultsWindow::openSelectedRow() {
    const int row = m_table->currentRow();
    // Double-click, Enter and the button all come here; a table without a current cell gives -1,
    // and the upper bound guards the index into the results.
    if (row < 0 || row >= static_cast<int>(m_results.rows.size())) {
        return;
    }
    emit progressWanted(m_results.rows[static_cast<std::size_t>(row)].shooter.id);
}

PrintedTable ClassResultsWindow::printedTable() const {
    const QList<QStringList> rows = textOf(m_results);
    PrintedTable table;
    table.title = tr("Class Results");
    table.lines << choiceWords();
    // The time of this call, so a sheet bears the time it was made up, not that of the read.
    table.lines << tr("Made: %1")
                       .arg(QDateTime::currentDateTime().toString(
                           QStringLiteral("yyyy-MM-dd HH:mm")));
    table.columns = rows.constFirst();
    table.rightAligned = rightAligned(table.columns.size());
    table.rows = rows.mid(1);
    if (m_results.rows.empty()) {
        table.footer << tr("No shooter has shot in this choice.");
    } else {
        table.footer << tr(
            "Ranked by hits, then by the mean absolute ranging error of the "
            "estimates.");
    }
    if (m_results.skipped == 1) {
        table.footer << tr("1 damaged row was left out.");
    } else if (m_results.skipped > 1) {
        table.footer << tr("%1 damaged rows were left out.").arg(m_results.skipped);
    }
    return table;
}

std::string ClassResultsWindow::csv() const { return history::classResultsCsv(m_results); }

QString ClassResultsWindow::fileStem() const {
    if (const auto code = courseCode()) {
        return fileNameOf(tr("Class results %1").arg(fromUtf8(*code)));
    }
    return fileNameOf(tr("Class results %1").arg(periodText()));
}
