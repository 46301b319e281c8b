/*
 * Turns a shooter's weak-spot figures into a practice course kept in a file, and starts that
 * course in a simulator window. WeakSpotPractice::run notes the window and goes on at once, or
 * waits until HitChances signals that the figures are current. proceed then checks that a plan can
 * be drawn, picks a free file name and shows WeakSpotsDialog, which previews the plan and, when
 * accepted, plans again with the time limit typed and writes the file. One seed, settled once in
 * proceed, goes into each of these plans. When no plan can be drawn, an ordinary new course is
 * offered instead.
 */
#include "app/windows/weakspots.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <random>
#include <string>
#include <utility>

#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/simulator/shotdialog1.h"
#include "app/simulator/wholenumberfield.h"
#include "app/windows/hitchances.h"
#include "app/windows/traininghistory.h"
#include "courses/coursefile.h"
#include "platform/files/savefile.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/modal.h"

namespace {

// The length is passed along, so the text is not cut at a null character and an empty string is
// fine.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes a value that is already in percent, not a fraction: 37.5 gives "37.5 %".
QString percentText(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" %"); }

// The table of the bands: how each weighs and how many problems it gets.
QTableWidget* bandTable(const courses::WeakSpotPlan& plan) {
    // The order here must match the order of `cells` below, since both are placed by column index.
    const QStringList headers = {
        WeakSpotsDialog::tr("Band (m)"), WeakSpotsDialog::tr("Shots"),
        WeakSpotsDialog::tr("Hit rate"), WeakSpotsDialog::tr("Ranging error"),
        WeakSpotsDialog::tr("Weight"),   WeakSpotsDialog::tr("Problems")};
    // Made without a parent: the caller has to put it into a layout, which then gives it its
    // owner.
    auto* table = new QTableWidget(static_cast<int>(plan.bands.size()), headers.size());
    table->setObjectName(QStringLiteral("bands"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < table->rowCount(); ++row) {
        const courses::WeakSpotBand& band = plan.bands[static_cast<std::size_t>(row)];
        // The dash keeps a band without shots from dividing by zero, and 100.0 makes the sum a
        // floating-point one: 3 hits of 8 shots show as 37.5 %, not 37 %.
        const QString hits =
            band.shots > 0 ? percentText(100.0 * band.hits / band.shots) : QStringLiteral("-");
        // Without estimates a figure of 0.0 % would read as perfect ranging, so a dash stands
        // there.
        const QString ranging =
            band.estimates > 0 ? percentText(band.meanAbsolutePercentError) : QStringLiteral("-");
        // A band that is not counted still has a weight in the plan; "(mean)" marks it as not
        // coming from the band's own figures.
        const QString weight = band.counted
                                   ? QString::number(band.weight, 'f', 2)
                                   : WeakSpotsDialog::tr("%1 (mean)").arg(band.weight, 0, 'f', 2);
        const QStringList cells = {QStringLiteral("%1-%2").arg(band.from).arg(band.to),
                                   QString::number(band.shots),
                                   hits,
                                   ranging,
                                   weight,
                                   QString::number(band.problems)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            // plan.weakest is an index into plan.bands, and rows follow the same order, so it can
            // be compared with the row directly.
            if (static_cast<std::size_t>(row) == plan.weakest) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table->setItem(row, column, item);
        }
    }
    // Has to come after the cells are filled and the weakest row is bold, because bold text is
    // wider and the fixed size below is summed from these widths and heights.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // Every cell in view, without scrolling.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame is drawn on both sides, hence twice its width; the height below counts it the same
    // way.
    int width = 2 * table->frameWidth();
    for (int column = 0; column < table->columnCount(); ++column) {
        width += table->columnWidth(column);
    }
    // The size hint is used because the table has not been shown or laid out yet, so the header's
    // actual height is not settled.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row) {
        height += table->rowHeight(row);
    }
    table->setFixedSize(width, height);
    return table;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog

WeakSpotsDialog::WeakSpotsDialog(std::vector<courses::WeakSpotFigures> figures, std::uint32_t seed,
                                 const QString& name, const QString& path, QWidget* parent)
    : QDialog(parent), m_figures(std::move(figures)), m_seed(seed), m_name(name), m_path(path) {
    setObjectName(QStringLiteral("WeakSpotsDialog"));
    setWindowTitle(tr("Practice Weak Spots"));
    // This plan is only for the preview and has no time limit; accept() makes the one that is
    // written. Without a plan the dialog still opens, with 0 in the introduction and no table.
    const std::optional<courses::WeakSpotPlan> plan =
        courses::planWeakSpots(m_figures, {m_seed, courses::kWeakSpotProblems, {}});
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(
        tr("A course of %1 problems, drawn more often in the bands of the range where your "
           "hits were fewest or your ranging furthest off, and at the pictures you missed most "
           "there. The weakest band, in bold, gets %2 of them: at least twice its share of an "
           "even draw over the bands.")
            .arg(courses::kWeakSpotProblems)
            .arg(plan ? plan->bands[plan->weakest].problems : 0));
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    if (plan) {
        column->addWidget(bandTable(*plan));
    }
    auto* grid = new QGridLayout;
    auto* caption = new QLabel(tr("&Time limit (s):"));
    m_timeLimit = new QLineEdit;
    m_timeLimit->setObjectName(QStringLiteral("timeLimit"));
    m_timeLimit->setPlaceholderText(tr("1 to 3600; empty: none"));
    // Makes the caption's Alt+T shortcut move the focus to the field.
    caption->setBuddy(m_timeLimit);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_timeLimit, 0, 1);
    column->addLayout(grid);
    auto* where = new QLabel(
        tr("Kept as %1, which Start Course... opens again.").arg(QDir::toNativeSeparators(m_path)));
    where->setObjectName(QStringLiteral("where"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(where);

    column->addWidget(platform::acceptAndCancel(*this, tr("Start")));
    m_timeLimit->setFocus();
}

// Tells why the dialog cannot be accepted. `field` is the input to correct, focused with its text
// selected so that typing replaces it; null when no input is to blame.
void WeakSpotsDialog::refuse(const QString& why, QLineEdit* field) {
    QMessageBox box(QMessageBox::Warning, tr("Practice Weak Spots"), why, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("WeakSpotsRefused"));
    platform::runModal(box);
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

// Each failure returns before QDialog::accept(), so the dialog stays open and the user can correct
// the entry, try again or cancel.
void WeakSpotsDialog::accept() {
    std::optional<int> limit;
    // Blanks alone count as empty, which means no time limit; anything else has to be a whole
    // number within the limits or is refused.
    if (!m_timeLimit->text().trimmed().isEmpty()) {
        QString words;
        limit = readWholeNumber(*m_timeLimit, courses::courselimits::kMinTimeLimit,
                                courses::courselimits::kMaxTimeLimit, &words);
        if (!limit) {
            refuse(tr("Time limit (s): %1").arg(words), m_timeLimit);
            return;
        }
    }
    std::string why;
    // Planned from the same figures and seed as the preview, now with the time limit.
    const std::optional<courses::WeakSpotPlan> plan =
        courses::planWeakSpots(m_figures, {m_seed, courses::kWeakSpotProblems, limit}, &why);
    const courses::CourseFile file{m_name.toStdString(),
                                   plan ? plan->problems : std::vector<courses::Problem>()};
    const std::optional<std::string> text =
        plan ? courses::writeCourseFile(file) : std::optional<std::string>();
    if (!text) {
        // Without a plan the reason is the planner's; with one, the file's contents were refused.
        // The dereference relies on courseFileFault naming a fault whenever writeCourseFile gives
        // no text.
        refuse(tr("The course cannot be made: %1.")
                   .arg(fromUtf8(plan ? *courses::courseFileFault(file) : why)),
               nullptr);
        return;
    }
    QString error;
    // The folder is made first, and when that fails saveFile is not called, so `error` stays empty
    // and the message below speaks of the folder.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) ||
        !platform::saveFile(m_path, QByteArray::fromStdString(*text), &error)) {
        refuse(tr("The course could not be written to %1: %2.")
                   .arg(QDir::toNativeSeparators(m_path),
                        error.isEmpty() ? tr("its folder cannot be made") : error),
               nullptr);
        return;
    }
    // Set only once the file is saved, so a path in m_written means that there is a course to read
    // back.
    m_written = m_path;
    QDialog::accept();
}

// ---------------------------------------------------------------------------
// The command

bool weakSpotCourseName(const QString& folder, const QString& day, QString* path, QString* name) {
    const QString course = fromUtf8(courses::weakSpotCourseName(day.toStdString()));
    // Tries up to 999 names and takes the first free one. With the plain name and number 2 taken,
    // the file ends in "-3.json" and the course's name in " (3)", so the two stay matched. On
    // failure `path` and `name` are left untouched.
    for (int number = 1; number < 1000; ++number) {
        const QString file = number == 1
                                 ? QStringLiteral("weak-spots-%1.json").arg(day)
                                 : QStringLiteral("weak-spots-%1-%2.json").arg(day).arg(number);
        const QString candidate = QDir(folder).filePath(file);
        // exists() follows links and is false for one whose target is gone, so links are tested
        // separately to keep such a name from counting as free.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            *path = candidate;
            *name = number == 1 ? course : QStringLiteral("%1 (%2)").arg(course).arg(number);
            return true;
        }
    }
    return false;
}

// A signal is acted on only while a window waits and the figures are current for that window's
// key, so updates for other keys are ignored. Should two signals queue proceed() twice, the second
// call finds m_pending cleared and does nothing.
WeakSpotPractice::WeakSpotPractice(HitChances& chances, TrainingHistory& history,
                                   QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_chances(chances), m_history(history), m_dialogParent(dialogParent) {
    connect(&m_chances, &HitChances::updated, this, [this] {
        if (m_pending && m_chances.isCurrent(keyOf(*m_pending))) {
            // Out of the signal first: the dialogs run an event loop of their own.
            QTimer::singleShot(0, this, &WeakSpotPractice::proceed);
        }
    });
}

// Built anew at each use from the window's own shooter, who may differ from the one shooting now.
// Before that shooter is known, the key holds none.
HitChances::Key WeakSpotPractice::keyOf(const CShotDialog1& view) const {
    const std::optional<history::ShooterRecord> shooter = m_history.shooterOf(view);
    return {history::Period::All, shooter ? std::optional(shooter->id) : std::nullopt};
}

void WeakSpotPractice::run(CShotDialog1& view) {
    // Only one request is kept: asking again, from this window or another, replaces the one still
    // waiting.
    m_pending = &view;
    if (m_chances.isCurrent(keyOf(view))) {
        proceed();
        return;
    }
    // The pointer returned is not used here; the figures are fetched again in proceed() once
    // `updated` says they are current.
    m_chances.figures(keyOf(view));
    emit said(tr("Reading the training history for your weak spots..."));
}

void WeakSpotPractice::proceed() {
    CShotDialog1* view = m_pending;
    // Cleared before any dialog opens, since signals still arrive while one runs and would
    // otherwise start this request a second time.
    m_pending = nullptr;
    // The window may have started a course while the history was being read, and that course is
    // not to be disturbed.
    if (view == nullptr || view->courseRunner().isRunning()) {
        return;
    }
    // The empty text takes back the "Reading..." message from run().
    emit said(QString());
    const HitChances::Figures* figures = m_chances.figures(keyOf(*view));
    if (figures == nullptr) {
        return;
    }
    // Drawn once per request unless m_seed fixes it, and handed to the dialog too, so the plan
    // checked here and the plan shown there start from the same draw.
    const std::uint32_t seed = m_seed ? *m_seed : std::random_device()();
    std::string why;
    // Only whether a plan can be made matters here, and why not; the plan itself is dropped. If
    // the figures carry a problem of their own, that is told instead of the planner's reason.
    if (!courses::planWeakSpots(figures->weakSpots, {seed, courses::kWeakSpotProblems, {}}, &why)) {
        offerNewCourse(*view, figures->problem.isEmpty()
                                  ? tr("There is too little training history for a course of "
                                       "your weak spots yet: %1.")
                                        .arg(fromUtf8(why))
                                  : tr("There is no training history to find your weak spots "
                                       "in: %1.")
                                        .arg(figures->problem));
        return;
    }
    QString path;
    QString name;
    const QString folder = madeCoursesFolder();
    // The name is settled before the dialog opens because the dialog shows the path. The ISO form
    // of the day has only digits and hyphens, so it fits in a file name.
    if (folder.isEmpty() ||
        !weakSpotCourseName(folder, QDate::currentDate().toString(Qt::ISODate), &path, &name)) {
        QMessageBox box(QMessageBox::Warning, tr("Practice Weak Spots"),
                        tr("There is no place for the course's file in your data folder."),
                        QMessageBox::Ok, m_dialogParent);
        box.setObjectName(QStringLiteral("WeakSpotsRefused"));
        platform::runModal(box);
        return;
    }
    // The constructor takes the figures by value, so the dialog keeps its own set while it is
    // open, even if HitChances reads new ones meanwhile.
    WeakSpotsDialog dialog(figures->weakSpots, seed, name, path, m_dialogParent);
    if (platform::runModal(dialog) != platform::kIdOk || dialog.written().isEmpty() || !view) {
        return;
    }
    // Started from its file, as Start Course starts one.
    QString error;
    std::optional<CourseSource> course = readCourseFileAt(dialog.written(), &error);
    if (!course) {
        QMessageBox box(QMessageBox::Warning, tr("Practice Weak Spots"),
                        tr("The course cannot start: %1").arg(error), QMessageBox::Ok,
                        m_dialogParent);
        box.setObjectName(QStringLiteral("CourseRefused"));
        platform::runModal(box);
        return;
    }
    view->startCourse(std::move(*course));
}

void WeakSpotPractice::offerNewCourse(CShotDialog1& view, const QString& why) {
    QMessageBox question(QMessageBox::Information, tr("Practice Weak Spots"),
                         why + QStringLiteral("\n\n") + tr("Draw a normal new course instead?"),
                         QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    question.setObjectName(QStringLiteral("TooLittleHistory"));
    // Enter accepts the offer. The answer is read from the button clicked, so closing the box
    // without choosing Yes starts nothing.
    question.setDefaultButton(QMessageBox::Yes);
    platform::runModal(question);
    if (question.clickedButton() == question.button(QMessageBox::Yes)) {
        view.openStartCourse(true);
    }
}
