#include "app/windows/shotreportpanel.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "app/simulator/courserunner.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/hitchances.h"
#include "app/windows/rangeflagpicture.h"
#include "app/windows/shotpicture.h"
#include "app/windows/traininghistory.h"
#include "history/progress.h"
#include "training/reportwords.h"
#include "training/session.h"

namespace {

QString fromWords(const std::string& words) {
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

QString fromWords(std::string_view words) {
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// A drill's field: the range estimate's or the wind call's. Every key that
// types or moves the cursor stays with it, the Training keys among them (the
// arrows, F, G, N, with or without Shift, Page Up and Page Down, and the
// arrows with Ctrl, with or without Shift, which move and select by words),
// so none of them aims, turns a turret or fires while it has the focus;
// other keys with Ctrl or Alt still reach the window's commands. Tab goes to
// the other drill's field while that one shows.
class RangeField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void setPartner(QLineEdit* partner) { m_partner = partner; }

protected:
    bool focusNextPrevChild(bool next) override {
        if (m_partner != nullptr && m_partner->isVisibleTo(window())) {
            m_partner->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            m_partner->selectAll();
            return true;
        }
        return QLineEdit::focusNextPrevChild(next);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers commandModifiers =
                Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                               key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
            const bool wordKey = arrow && (modifiers == Qt::ControlModifier ||
                                           modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
            if ((key->modifiers() & commandModifiers) == 0 || wordKey) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

private:
    QLineEdit* m_partner = nullptr;
};

QLabel* addLabel(QLayout& layout, const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout.addWidget(label);
    return label;
}

QGroupBox* addBox(QLayout& layout, const QString& title, const char* name) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    box->setLayout(new QVBoxLayout);
    layout.addWidget(box);
    return box;
}

void setTextOf(QLabel& label, const QString& text) {
    if (label.text() != text) {
        label.setText(text);
    }
}

// `text` with a chance to break the line after each slash, so that a long
// path wraps inside the panel's width instead of widening its contents.
QString wrappable(QString text) {
    return text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

// Why the drill holds the coming shot back: no estimate, or the dialogs'
// words for the one typed.
QString refusalOf(const training::Session& session) {
    if (session.estimateText().empty()) {
        return ShotReportPanel::tr("Enter your range estimate for this shot first.");
    }
    return fromWords(session.estimate().message());
}

}  // namespace

ShotReportPanel::ShotReportPanel(QWidget* parent) : QDockWidget(tr("Shot Report"), parent) {
    setObjectName(QStringLiteral("ShotReportPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFixedWidth(kWidth);

    // However tall the texts grow, the panel scrolls them rather than grow.
    m_scroller = new QScrollArea;
    m_scroller->setObjectName(QStringLiteral("reportArea"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_scroller);
}

void ShotReportPanel::paintEvent(QPaintEvent* event) {
    QDockWidget::paintEvent(event);
    // The panel's frame is painted with the rest of the window the first
    // time it shows, the scope among it; the texts come right after. The
    // panel's place is taken already, so they move nothing.
    if (m_settings == nullptr && !m_contentsDue) {
        m_contentsDue = true;
        QTimer::singleShot(0, this, &ShotReportPanel::createContents);
    }
}

void ShotReportPanel::createContents() {
    if (m_settings != nullptr) {
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);

    m_noticeBox = addBox(*column, tr("History"), "historyBox");
    m_noticeLabel = addLabel(*m_noticeBox->layout(), "historyNotice");
    m_noticeLabel->setText(wrappable(m_notice));
    m_noticeBox->setVisible(!m_notice.isEmpty());
    m_courseBox = addBox(*column, tr("Course"), "courseBox");
    m_courseName = addLabel(*m_courseBox->layout(), "courseName");
    m_courseProblem = addLabel(*m_courseBox->layout(), "courseProblem");
    m_countdown = addLabel(*m_courseBox->layout(), "countdown");
    QFont large = m_countdown->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_countdown->setFont(large);
    m_courseWord = addLabel(*m_courseBox->layout(), "courseWord");

    m_shooterBox = addBox(*column, tr("Shooter"), "shooterBox");
    m_shooter = addLabel(*m_shooterBox->layout(), "shooter");

    QGroupBox* settingsBox = addBox(*column, tr("Settings"), "settingsBox");
    m_settings = addLabel(*settingsBox->layout(), "settings");

    m_drillBox = addBox(*column, tr("Ranging Drill"), "drillBox");
    auto* entryRow = new QHBoxLayout;
    auto* prompt = new QLabel(tr("Range (m):"));
    prompt->setObjectName(QStringLiteral("estimatePrompt"));
    m_estimateField = new RangeField;
    m_estimateField->setObjectName(QStringLiteral("rangeEstimate"));
    m_estimateField->setPlaceholderText(tr("100 to 1000"));
    m_estimateField->setToolTip(tr("Your range estimate for the coming shot, in whole metres"));
    prompt->setBuddy(m_estimateField);
    entryRow->addWidget(prompt);
    entryRow->addWidget(m_estimateField, 1);
    static_cast<QVBoxLayout*>(m_drillBox->layout())->addLayout(entryRow);
    m_drillWord = addLabel(*m_drillBox->layout(), "drillWord");
    m_drillWord->hide();
    createWindDrill(*column);

    m_shotBox = addBox(*column, tr("Last Shot"), "shotBox");
    m_verdict = addLabel(*m_shotBox->layout(), "verdict");
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    createShotPicture(*m_shotBox->layout());
    m_shot = addLabel(*m_shotBox->layout(), "shot");
    m_chance = addLabel(*m_shotBox->layout(), "chance");
    m_chance->hide();

    m_groupBox = addBox(*column, tr("Shot Group"), "groupBox");
    m_group = addLabel(*m_groupBox->layout(), "group");

    m_scoreBox = addBox(*column, tr("Score"), "scoreBox");
    m_score = addLabel(*m_scoreBox->layout(), "score");
    column->addStretch(1);
    m_scroller->setWidget(content);

    connect(m_estimateField, &QLineEdit::textEdited, this, [this](const QString& text) {
        say(QString());
        if (m_view) {
            m_view->setEstimateText(text);
        }
    });
    connect(m_estimateField, &QLineEdit::returnPressed, this, &ShotReportPanel::checkEstimate);
    showSession();
}

CShotDialog1* ShotReportPanel::followed() const { return m_view; }

void ShotReportPanel::follow(CShotDialog1* view) {
    if (view == m_view) {
        return;
    }
    if (m_view) {
        m_view->disconnect(this);
        m_view->courseRunner().disconnect(this);
    }
    m_view = view;
    if (m_drillWord != nullptr) {
        say(QString());
        sayOfWind(QString());
    }
    if (view != nullptr) {
        connect(view, &CShotDialog1::stateChanged, this, &ShotReportPanel::showSettings);
        // The Correction follows the clicks and the zero as they are turned.
        connect(view, &CShotDialog1::stateChanged, this, &ShotReportPanel::showShotWords);
        connect(view, &CShotDialog1::reportChanged, this, &ShotReportPanel::showSession);
        connect(view, &CShotDialog1::estimateWanted, this, &ShotReportPanel::askForEstimate);
        connect(view, &CShotDialog1::windCallWanted, this, &ShotReportPanel::askForWindCall);
        connect(&view->courseRunner(), &CourseRunner::phaseChanged, this,
                &ShotReportPanel::showCourse);
        connect(&view->courseRunner(), &CourseRunner::countdownChanged, this,
                &ShotReportPanel::showCountdown);
        connect(&view->courseRunner(), &CourseRunner::courseStarted, this, [this] {
            // The countdown has to be in view.
            if (isHidden()) {
                show();
            }
        });
    }
    showSession();
}

void ShotReportPanel::showNotice(const QString& notice) {
    m_notice = notice;
    if (m_noticeLabel != nullptr) {
        setTextOf(*m_noticeLabel, wrappable(notice));
        m_noticeBox->setVisible(!notice.isEmpty());
    }
}

void ShotReportPanel::showSettings() {
    if (m_settings == nullptr) {
        return;
    }
    if (!m_view) {
        setTextOf(*m_settings, tr("No simulator is open."));
        return;
    }
    // With the wind drill on, the wind is the flag's to tell.
    setTextOf(*m_settings, fromWords(training::settingsWords(training::settingsOf(m_view->state()),
                                                             !m_view->session().windDrillOn())));
    showWindDrill();
}

void ShotReportPanel::showSession() {
    if (m_settings == nullptr) {
        return;
    }
    showSettings();
    showCourse();
    showShooter();
    const bool open = !m_view.isNull();
    m_shotBox->setVisible(open);
    m_scoreBox->setVisible(open);
    if (!open) {
        m_drillBox->hide();
        m_windBox->hide();
        m_groupBox->hide();
        return;
    }
    const training::Session& session = m_view->session();

    // The field shows the estimate typed for this simulator's coming shot;
    // a shot has used it up.
    const QString typed = fromWords(session.estimateText());
    if (m_estimateField->text() != typed) {
        m_estimateField->setText(typed);
        say(QString());
    }
    m_drillBox->setVisible(session.drillOn());

    if (const auto& report = session.lastShot()) {
        setTextOf(*m_verdict, fromWords(training::verdictWords(report->shot)));
    } else {
        setTextOf(*m_verdict, QString());
    }
    m_verdict->setVisible(session.lastShot().has_value());
    showShotWords();
    showShotPicture();
    showChance();

    if (const auto& group = session.group()) {
        setTextOf(*m_group, fromWords(training::groupWords(*group)));
        const bool fresh = m_groupBox->isHidden();
        m_groupBox->show();
        // Shot Group asked for these figures: in view they come, below a
        // last shot's report that may fill the panel's height.
        if (fresh) {
            QTimer::singleShot(0, this, [this] {
                if (m_groupBox->isVisible()) {
                    m_scroller->ensureWidgetVisible(m_groupBox, 0, 0);
                }
            });
        }
    } else {
        m_groupBox->hide();
    }
    setTextOf(*m_score, fromWords(training::scoreWords(session.score(), session.drillOn(),
                                                       session.windDrillOn())));
}

void ShotReportPanel::showShotWords() {
    if (m_shot == nullptr || !m_view) {
        return;
    }
    const training::Session& session = m_view->session();
    if (const auto& report = session.lastShot()) {
        setTextOf(*m_shot, fromWords(training::shotWords(*report, session.score(),
                                                         training::settingsOf(m_view->state()))));
    } else {
        setTextOf(*m_shot, tr("Fire to see where the shot went, and why."));
    }
}

// ---------------------------------------------------------------------------
// The magnified picture of the last shot

void ShotReportPanel::createShotPicture(QLayout& layout) {
    m_shotPicture = new ShotPictureView;
    layout.addWidget(m_shotPicture);
    layout.setAlignment(m_shotPicture, Qt::AlignHCenter);
    m_shotPicture->hide();
}

void ShotReportPanel::setShotPictureShown(bool shown) {
    m_shotPictureShown = shown;
    showShotPicture();
}

void ShotReportPanel::showShotPicture() {
    if (m_shotPicture == nullptr) {
        return;
    }
    const training::ShotReport* report =
        m_view && m_view->session().lastShot() ? &*m_view->session().lastShot() : nullptr;
    const bool shown = m_shotPictureShown && report != nullptr && m_view->shotPicture().has_value();
    if (shown) {
        const std::optional<CShotDialog1::ShotPicture>& picture = m_view->shotPicture();
        const bool aimInside =
            ShotPictureView::shownArea(picture->impact, picture->aim).contains(picture->aim);
        m_shotPicture->showShot(picture, fromWords(training::shotPictureName(*report)),
                                fromWords(training::shotPictureDescription(*report, aimInside)));
    }
    m_shotPicture->setVisible(shown);
}

void ShotReportPanel::showCourse() {
    if (m_courseBox == nullptr) {
        return;
    }
    const CourseRunner* course = m_view ? &m_view->courseRunner() : nullptr;
    if (course == nullptr || !course->isRunning()) {
        m_courseBox->hide();
        return;
    }
    const courses::CourseRun& run = *course->run();
    setTextOf(*m_courseName, QString::fromStdString(run.course().name));
    const int number = run.problemIndex() + 1;
    const int problems = static_cast<int>(run.course().problems.size());
    int hits = 0;
    for (const courses::ProblemResult& result : run.results()) {
        hits += result.hit ? 1 : 0;
    }
    setTextOf(*m_courseProblem, tr("Problem %1 of %2\nHits so far: %3 of %4")
                                    .arg(number)
                                    .arg(problems)
                                    .arg(hits)
                                    .arg(run.results().size()));
    QString word;
    if (course->phase() == CourseRunner::Phase::Aiming) {
        const training::Session& session = m_view->session();
        if (session.windDrillOn()) {
            word = session.drillOn() ? tr("Judge the range, enter it, call the wind, aim and fire.")
                                     : tr("Judge the range, call the wind, aim and fire.");
        } else {
            word = session.drillOn() ? tr("Judge the range, enter it, aim and fire.")
                                     : tr("Judge the range, aim and fire.");
        }
    } else {
        const courses::ProblemResult& result = run.results().back();
        word = result.outOfTime ? tr("Out of time: a miss.")
                                : (result.hit ? tr("A hit.") : tr("A miss."));
        word += QLatin1Char(' ');
        word += run.isLastProblem() ? tr("Next Problem (Ctrl+Return) shows the score sheet.")
                                    : tr("Next Problem (Ctrl+Return) goes on.");
    }
    setTextOf(*m_courseWord, word);
    m_courseBox->show();
    showCountdown();
}

void ShotReportPanel::showCountdown() {
    if (m_countdown == nullptr) {
        return;
    }
    const CourseRunner* course = m_view ? &m_view->courseRunner() : nullptr;
    const std::optional<std::chrono::milliseconds> left =
        course != nullptr ? course->timeLeft() : std::nullopt;
    if (!left) {
        m_countdown->hide();
        return;
    }
    // Whole seconds, rounded up: the limit shows as it is at the start, and
    // 0:00 only once the time is up.
    const long long seconds = (left->count() + 999) / 1000;
    setTextOf(*m_countdown,
              tr("Time left: %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
    m_countdown->show();
}

// ---------------------------------------------------------------------------
// The shooter

void ShotReportPanel::setHistory(TrainingHistory* history) {
    if (m_history != nullptr) {
        m_history->disconnect(this);
    }
    m_history = history;
    if (history != nullptr) {
        connect(history, &TrainingHistory::shootersChanged, this, &ShotReportPanel::showShooter);
    }
    showShooter();
}

void ShotReportPanel::showShooter() {
    if (m_shooterBox == nullptr) {
        return;
    }
    // The box stays in its place whatever it says: one that came or went
    // would lay the panel out anew, and a shot's impact view, which the
    // history's opening can follow, would be drawn over.
    const auto shooter =
        m_history != nullptr && m_view ? m_history->shooterOf(*m_view) : std::nullopt;
    if (!shooter) {
        setTextOf(*m_shooter, m_history != nullptr && m_history->isDisabled()
                                  ? tr("No one: this run keeps no training history.")
                                  : QString());
        return;
    }
    QString text = fromWords(shooter->name);
    const auto next = m_history->currentShooter();
    if (next && next->id != shooter->id) {
        text += QLatin1Char('\n') +
                tr("New simulator windows shoot for %1.").arg(fromWords(next->name));
    }
    setTextOf(*m_shooter, text);
}

// ---------------------------------------------------------------------------

void ShotReportPanel::say(const QString& words) {
    setTextOf(*m_drillWord, words);
    m_drillWord->setVisible(!words.isEmpty());
}

void ShotReportPanel::askForEstimate() {
    if (!m_view) {
        return;
    }
    // The field has to be there to take the estimate.
    createContents();
    if (isHidden()) {
        show();
    }
    say(refusalOf(m_view->session()));
    m_drillBox->show();
    m_estimateField->setFocus(Qt::OtherFocusReason);
    m_estimateField->selectAll();
}

void ShotReportPanel::checkEstimate() {
    if (!m_view) {
        return;
    }
    const training::RangeEntry entry = m_view->session().estimate();
    if (entry.refusal != training::EntryRefusal::None) {
        // As a dialog refuses a field: the words, the text kept, the focus
        // left in the field.
        say(refusalOf(m_view->session()));
        m_estimateField->selectAll();
        return;
    }
    say(tr("%1 m for the coming shot.").arg(entry.metres));
    m_view->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// The wind drill

namespace {

// Why the wind drill holds the coming shot back: no call, or what is wrong
// with the one typed, in the dialogs' words.
QString windRefusalOf(const training::Session& session) {
    const training::WindCallEntry entry = session.windCall();
    if (entry.refusal == training::CallRefusal::Missing) {
        return ShotReportPanel::tr("Enter your wind call for this shot first, as in 10 at 9.");
    }
    return fromWords(entry.message());
}

}  // namespace

void ShotReportPanel::createWindDrill(QLayout& column) {
    m_windBox = addBox(column, tr("Wind Drill"), "windDrillBox");
    auto* flagRow = new QHBoxLayout;
    m_flag = new RangeFlagPicture;
    flagRow->addWidget(m_flag);
    flagRow->addStretch(1);
    static_cast<QVBoxLayout*>(m_windBox->layout())->addLayout(flagRow);
    auto* entryRow = new QHBoxLayout;
    auto* prompt = new QLabel(tr("Wind call:"));
    prompt->setObjectName(QStringLiteral("windCallPrompt"));
    auto* field = new RangeField;
    m_windCallField = field;
    m_windCallField->setObjectName(QStringLiteral("windCall"));
    m_windCallField->setPlaceholderText(tr("10 at 9"));
    m_windCallField->setToolTip(
        tr("Your call of the wind for the coming shot: its speed in whole MPH and the hour it "
           "comes from, as in 10 at 9"));
    prompt->setBuddy(m_windCallField);
    entryRow->addWidget(prompt);
    entryRow->addWidget(m_windCallField, 1);
    static_cast<QVBoxLayout*>(m_windBox->layout())->addLayout(entryRow);
    m_windWord = addLabel(*m_windBox->layout(), "windWord");
    m_windWord->hide();
    // Tab goes between the two drills' fields.
    field->setPartner(m_estimateField);
    static_cast<RangeField*>(m_estimateField)->setPartner(m_windCallField);

    connect(m_windCallField, &QLineEdit::textEdited, this, [this](const QString& text) {
        sayOfWind(QString());
        if (m_view) {
            m_view->setWindCallText(text);
        }
    });
    connect(m_windCallField, &QLineEdit::returnPressed, this, &ShotReportPanel::checkWindCall);
}

void ShotReportPanel::showWindDrill() {
    if (m_windBox == nullptr) {
        return;
    }
    if (!m_view || !m_view->session().windDrillOn()) {
        m_windBox->hide();
        return;
    }
    const training::Session& session = m_view->session();
    const QString typed = fromWords(session.windCallText());
    if (m_windCallField->text() != typed) {
        m_windCallField->setText(typed);
        sayOfWind(QString());
    }
    const CSimulatorState& state = m_view->state();
    m_flag->showWind(state.m_dWindSpeed, state.m_dWindDir);
    m_windBox->show();
}

void ShotReportPanel::sayOfWind(const QString& words) {
    setTextOf(*m_windWord, words);
    m_windWord->setVisible(!words.isEmpty());
}

void ShotReportPanel::askForWindCall() {
    if (!m_view) {
        return;
    }
    createContents();
    if (isHidden()) {
        show();
    }
    showWindDrill();
    sayOfWind(windRefusalOf(m_view->session()));
    m_windBox->show();
    m_windCallField->setFocus(Qt::OtherFocusReason);
    m_windCallField->selectAll();
}

void ShotReportPanel::checkWindCall() {
    if (!m_view) {
        return;
    }
    const training::WindCallEntry entry = m_view->session().windCall();
    if (entry.refusal != training::CallRefusal::None) {
        // As a dialog refuses a field: the words, the text kept, the focus
        // left in the field.
        sayOfWind(windRefusalOf(m_view->session()));
        m_windCallField->selectAll();
        return;
    }
    sayOfWind(tr("%1 MPH from %2 o'clock for the coming shot.")
                  .arg(entry.call.speed)
                  .arg(entry.call.clock));
    m_view->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// The coach's chance

void ShotReportPanel::setHitChances(HitChances* chances) {
    if (m_chances != nullptr) {
        m_chances->disconnect(this);
    }
    m_chances = chances;
    if (chances != nullptr) {
        connect(chances, &HitChances::updated, this, &ShotReportPanel::showChance);
        // The last shot may reach the history after its report (through the
        // station's spool): its chance is then asked for again.
        connect(chances, &HitChances::outdated, this, &ShotReportPanel::showChance);
    }
    showChance();
}

void ShotReportPanel::showChance() {
    if (m_chance == nullptr) {
        return;
    }
    const training::ShotReport* report =
        m_view && m_view->session().lastShot() ? &*m_view->session().lastShot() : nullptr;
    const std::optional<int> band =
        report != nullptr ? history::bandOf(report->shot.range) : std::nullopt;
    if (m_chances == nullptr || !band || (!report->estimate && !report->windCall)) {
        m_chance->hide();
        return;
    }
    // Only what was worked out before: nothing is computed here. The
    // chances are those of the shooter the simulator shoots for.
    std::optional<std::int64_t> shooter;
    if (m_history != nullptr) {
        if (const auto record = m_history->shooterOf(*m_view)) {
            shooter = record->id;
        }
    }
    const HitChances::Figures* figures = m_chances->figures({history::Period::All, shooter});
    QString words;
    if (figures == nullptr) {
        words = tr("Expected: working out your chance here from your history...");
    } else if (figures->bands.size() == static_cast<std::size_t>(history::kBands)) {
        // The picture shot at is still the simulator's: a new situation
        // takes the last shot's report with it.
        words = fromWords(training::chanceWords(figures->bands[static_cast<std::size_t>(*band)],
                                                m_view->state().m_bmpTarget,
                                                m_chances->settings().smallestSample));
    }
    setTextOf(*m_chance, words);
    m_chance->setVisible(!words.isEmpty());
}
