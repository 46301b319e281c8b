#include "app/windows/shotreportpanel.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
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

// One of the report's texts. Once it has the size its box lays it out at,
// it keeps that size: a widget of a fixed size takes no change of its text
// to the layouts around it, so a new text that wraps into as many lines
// at its width is painted in its place and nothing else moves. A text
// that takes more lines or fewer gives it its new height, and its box and
// the column are laid out anew. Its width comes from the column: when the
// column's width changes (the panel narrowed, the scroll bar came or went)
// the column lets go of every text's size (letGo), and each takes the size
// its box gives it again at its next new text.
class ReportLabel : public QLabel {
public:
    using QLabel::QLabel;

    void showText(const QString& text) {
        if (text == this->text()) {
            return;
        }
        // Out of sight (the panel hidden, or the text) nothing is laid out:
        // the text is set as it is, and its size is the layout's again once
        // it shows.
        if (!isVisible()) {
            letGo();
            setText(text);
            return;
        }
        if (!isPinned()) {
            pinIfSettled();
        }
        setText(text);
        if (isPinned()) {
            const int lines = heightAt(width());
            if (lines != height()) {
                setFixedHeight(lines);
            }
        }
    }

    void letGo() {
        if (isPinned()) {
            setAutoFillBackground(false);
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // The label keeps the size hints it worked out while its width
            // was fixed, at that width; setting its indent drops them.
            setIndent(indent());
        }
    }

    // While it keeps its size the layouts get that size and no other
    // (they bound what a widget says by its least and greatest size), so
    // it is said at once rather than worked out from the text.
    QSize sizeHint() const override { return isPinned() ? size() : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override {
        return isPinned() ? size() : QLabel::minimumSizeHint();
    }
    int heightForWidth(int width) const override {
        return isPinned() ? height() : QLabel::heightForWidth(width);
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            letGo();
        }
    }

private:
    bool isPinned() const { return minimumSize() == maximumSize(); }

    // The height the text takes at `width`, as the label works it out when
    // it keeps no size of its own (its own answer is never less than the
    // size it keeps): asked of a hidden twin of the same font and form.
    int heightAt(int width) {
        if (m_twin == nullptr) {
            m_twin = new QLabel(this);
            m_twin->hide();
            m_twin->setWordWrap(wordWrap());
            m_twin->setTextFormat(textFormat());
            m_twin->setAlignment(alignment());
            m_twin->setIndent(indent());
            m_twin->setMargin(margin());
            // A label is one of text from its first text on, an empty one
            // included, as this one is by now.
            m_twin->setText(QStringLiteral(" "));
        }
        m_twin->setText(text());
        return m_twin->heightForWidth(width);
    }

    QLabel* m_twin = nullptr;

    // Kept only at the size its box's layout gives it: the layout's width,
    // and the height its text takes at that width.
    void pinIfSettled() {
        const QWidget* box = parentWidget();
        const QLayout* layout = box != nullptr ? box->layout() : nullptr;
        if (isHidden() || layout == nullptr || width() != layout->contentsRect().width() ||
            height() != heightForWidth(width())) {
            return;
        }
        setFixedSize(size());
        fillAsItsBox();
    }

    // Where its box paints one colour all over the text's place (the inside
    // of the box's frame, in the styles that fill it flat), the text paints
    // that colour beneath itself: the same pixels, and a new text then
    // paints the text alone, not the box beneath it as well.
    void fillAsItsBox() {
        QWidget* box = parentWidget();
        QImage beneath(size(), QImage::Format_ARGB32_Premultiplied);
        beneath.fill(Qt::transparent);
        box->render(&beneath, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        const QRgb colour = beneath.pixel(0, 0);
        if (qAlpha(colour) != 255) {
            return;
        }
        for (int y = 0; y < beneath.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(beneath.constScanLine(y));
            if (!std::all_of(line, line + beneath.width(),
                             [colour](QRgb pixel) { return pixel == colour; })) {
                return;
            }
        }
        QPalette flat = palette();
        flat.setColor(backgroundRole(), QColor::fromRgba(colour));
        setPalette(flat);
        setAutoFillBackground(true);
    }
};

// The panel's column of boxes inside its scrolling area. Once the area has
// sized it, it keeps that size: a widget of a fixed size takes no change
// inside it to the area, so a text that changes within its lines lays out
// its own box and nothing more, and neither the area with its scroll bar
// nor the dock is laid out or painted anew for it. When the column's
// height changes while it outgrows the area before and after, it takes
// its new height and the scroll bar its new range here, as the area would
// set them. Anything else that would have the area size it otherwise (the
// column outgrows the area or fits it anew, a box wants more width, the
// area itself changed its size, the column was shown again) lets go of the
// size kept, and the area sizes the column as ever.
class ReportColumn : public QWidget {
public:
    explicit ReportColumn(QScrollArea& area) : m_area(area) {}

    // Checks the size kept against the one the area would give now.
    void recheck() {
        if (!isPinned()) {
            return;
        }
        const QSize settled = settledSize();
        if (settled == size()) {
            return;
        }
        const int areaHeight = m_area.viewport()->height();
        if (settled.width() == width() && height() > areaHeight && settled.height() > areaHeight) {
            // The layout request this posts to the area is answered here.
            setFixedSize(settled);
            m_area.verticalScrollBar()->setRange(0, settled.height() - areaHeight);
            return;
        }
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    // The texts' widths follow the column's, and the column's the area's:
    // each takes the size its box gives it anew.
    void letGoOfTexts() {
        for (QLabel* label : findChildren<QLabel*>()) {
            if (auto* text = dynamic_cast<ReportLabel*>(label)) {
                text->letGo();
            }
        }
    }

    // Whether the area's layout request would change nothing: the column
    // keeps the size the area would give it and the scroll bars have the
    // ranges that go with it.
    bool isSettled() const {
        const QWidget* port = m_area.viewport();
        return isPinned() && size() == settledSize() &&
               m_area.verticalScrollBar()->maximum() == std::max(0, height() - port->height()) &&
               m_area.horizontalScrollBar()->maximum() == std::max(0, width() - port->width());
    }

protected:
    bool event(QEvent* event) override {
        // The column's layout has handled the request by now.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            recheck();
        }
        return handled;
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->oldSize().width() != width()) {
            letGoOfTexts();
        }
        // Kept only once it is the size the area settles on: a size in
        // between (the area tries one before its scroll bar comes) is let
        // go again by the next check.
        if (!isPinned() && size() == settledSize()) {
            setFixedSize(size());
        }
    }

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        recheck();
    }

private:
    bool isPinned() const { return minimumSize() == maximumSize(); }

    // The size the scrolling area gives a column that keeps none of its
    // own: the area's width, or the column's least if that is wider; and
    // the height its boxes take at that width, or the area's if that is
    // taller.
    QSize settledSize() const {
        const QWidget* port = m_area.viewport();
        const QLayout* column = layout();
        if (column == nullptr) {
            return {};
        }
        const QSize least = column->totalMinimumSize();
        const int width = std::max(port->width(), least.width());
        int height = std::max(port->height(), least.height());
        if (column->hasHeightForWidth()) {
            height = std::max(height, column->totalHeightForWidth(width));
        }
        return {width, height};
    }

    QScrollArea& m_area;
};

QLabel* addLabel(QLayout& layout, const char* name) {
    auto* label = new ReportLabel;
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
    if (auto* report = dynamic_cast<ReportLabel*>(&label)) {
        report->showText(text);
    } else if (label.text() != text) {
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

bool ShotReportPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_column != nullptr && watched == m_scroller->viewport()) {
        auto* column = static_cast<ReportColumn*>(m_column);
        if (event->type() == QEvent::Resize) {
            if (static_cast<QResizeEvent*>(event)->oldSize().width() !=
                m_scroller->viewport()->width()) {
                column->letGoOfTexts();
            }
            column->recheck();
        } else if (event->type() == QEvent::LayoutRequest && column->isSettled()) {
            // The area would lay out, and paint its scroll bar, to no change.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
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
    auto* content = new ReportColumn(*m_scroller);
    m_column = content;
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
    // The area's own size changes (the dock narrowed, its scroll bar came
    // or went) are checked against the size the column keeps.
    m_scroller->viewport()->installEventFilter(this);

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
