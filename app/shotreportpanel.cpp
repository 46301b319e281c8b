/*
 * Shows, in words, what one simulator view's session holds: settings, ranging drill, last shot,
 * shot group and score, stacked in a scrolling dock panel. The session itself stays in the view;
 * the panel keeps its widgets and a pointer to the view it follows, which its handlers test before
 * use. Data runs in a ring: text typed in the estimate field goes to the view, the view's signals
 * call the refresh methods, and those read the session anew and rewrite the labels. Following
 * another view, or none, drops the old connections first and then refreshes everything.
 */
#include "app/shotreportpanel.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

#include "app/shotdialog1.h"
#include "training/reportwords.h"
#include "training/session.h"

namespace {

QString fromWords(const std::string& words) {
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// The length goes along with the pointer because a string_view need not end in a zero.
QString fromWords(std::string_view words) {
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// The drill's range field. Every key that types or moves the cursor stays
// with it, the Training keys among them (the arrows, F, G, N, with or
// without Shift), so none of them aims or fires while it has the focus;
// keys with Ctrl or Alt still reach the window's commands.
class RangeField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride before it matches a key against the shortcuts. Accepting it makes
    // the key arrive as an ordinary key press instead, so Return still gives returnPressed.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers commandModifiers =
                Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            // Shift is not in the mask: F and Shift+F are both claimed here, while Ctrl+F goes on
            // to QLineEdit's own handling.
            if ((key->modifiers() & commandModifiers) == 0) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

// The layout must already be set on a widget: adding the label then gives it that widget as parent
// and owner.
QLabel* addLabel(QLayout& layout, const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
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

// A refresh that changes nothing leaves the label alone, and with it any text the user has
// selected to copy.
void setTextOf(QLabel& label, const QString& text) {
    if (label.text() != text) {
        label.setText(text);
    }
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
    // Without the floatable feature the panel can be closed or moved between the two sides, but
    // not pulled out as a window of its own.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFixedWidth(kWidth);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);

    QGroupBox* settingsBox = addBox(*column, tr("Settings"), "settingsBox");
    m_settings = addLabel(*settingsBox->layout(), "settings");

    m_drillBox = addBox(*column, tr("Ranging Drill"), "drillBox");
    QLabel* prompt = addLabel(*m_drillBox->layout(), "estimatePrompt");
    prompt->setText(tr("Your range estimate for the coming shot, in metres:"));
    m_estimateField = new RangeField;
    m_estimateField->setObjectName(QStringLiteral("rangeEstimate"));
    m_estimateField->setPlaceholderText(tr("100 to 1000"));
    prompt->setBuddy(m_estimateField);
    m_drillBox->layout()->addWidget(m_estimateField);
    m_drillWord = addLabel(*m_drillBox->layout(), "drillWord");

    m_shotBox = addBox(*column, tr("Last Shot"), "shotBox");
    m_verdict = addLabel(*m_shotBox->layout(), "verdict");
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_shot = addLabel(*m_shotBox->layout(), "shot");

    m_groupBox = addBox(*column, tr("Shot Group"), "groupBox");
    m_group = addLabel(*m_groupBox->layout(), "group");

    m_scoreBox = addBox(*column, tr("Score"), "scoreBox");
    m_score = addLabel(*m_scoreBox->layout(), "score");
    column->addStretch(1);

    // However tall the texts grow, the panel scrolls them rather than grow.
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("reportArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so the labels wrap to it; with no horizontal
    // scroll bar, wider content would be cut off.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content has its filled layout by now, as QScrollArea requires of a widget it is given.
    scroller->setWidget(content);
    setWidget(scroller);

    // textEdited comes from the user's typing only, not from setText, so the refresh in
    // showSession does not send its text back to the view. The word below the field spoke of the
    // former text and is cleared.
    connect(m_estimateField, &QLineEdit::textEdited, this, [this](const QString& text) {
        say(QString());
        if (m_view) {
            m_view->setEstimateText(text);
        }
    });
    connect(m_estimateField, &QLineEdit::returnPressed, this, &ShotReportPanel::checkEstimate);
    showSession();
}

void ShotReportPanel::follow(CShotDialog1* view) {
    // Connecting the same view again would run each refresh twice per signal.
    if (view == m_view) {
        return;
    }
    if (m_view) {
        m_view->disconnect(this);
    }
    m_view = view;
    // Cleared here because showSession clears it only when the field's text changes: two views
    // that both have an empty estimate would otherwise share one view's refusal.
    m_drillWord->clear();
    if (view != nullptr) {
        connect(view, &CShotDialog1::stateChanged, this, &ShotReportPanel::showSettings);
        connect(view, &CShotDialog1::reportChanged, this, &ShotReportPanel::showSession);
        connect(view, &CShotDialog1::estimateWanted, this, &ShotReportPanel::askForEstimate);
    }
    showSession();
}

void ShotReportPanel::showSettings() {
    if (!m_view) {
        setTextOf(*m_settings, tr("No simulator is open."));
        return;
    }
    setTextOf(*m_settings,
              fromWords(training::settingsWords(training::settingsOf(m_view->state()))));
}

void ShotReportPanel::showSession() {
    showSettings();
    const bool open = !m_view.isNull();
    m_shotBox->setVisible(open);
    m_scoreBox->setVisible(open);
    if (!open) {
        m_drillBox->hide();
        m_groupBox->hide();
        return;
    }
    const training::Session& session = m_view->session();

    // The field shows the estimate typed for this simulator's coming shot;
    // a shot has used it up.
    const QString typed = fromWords(session.estimateText());
    // setText would put the cursor at the end. While the session holds just what the field shows,
    // a digit typed in the middle leaves the cursor where it was.
    if (m_estimateField->text() != typed) {
        m_estimateField->setText(typed);
        say(QString());
    }
    m_drillBox->setVisible(session.drillOn());

    if (const auto& report = session.lastShot()) {
        setTextOf(*m_verdict, fromWords(training::verdictWords(report->shot.hit)));
        setTextOf(*m_shot, fromWords(training::shotWords(*report, session.score())));
    } else {
        setTextOf(*m_verdict, QString());
        setTextOf(*m_shot, tr("Fire to see where the shot went, and why."));
    }
    // Hidden without a shot, so that the empty bold line takes no room above the hint.
    m_verdict->setVisible(session.lastShot().has_value());

    if (const auto& group = session.group()) {
        setTextOf(*m_group, fromWords(training::groupWords(*group)));
        m_groupBox->show();
    } else {
        m_groupBox->hide();
    }
    setTextOf(*m_score, fromWords(training::scoreWords(session.score(), session.drillOn())));
}

void ShotReportPanel::say(const QString& words) { setTextOf(*m_drillWord, words); }

void ShotReportPanel::askForEstimate() {
    if (!m_view) {
        return;
    }
    say(refusalOf(m_view->session()));
    // The box comes first, since a field inside a hidden box cannot take the focus.
    m_drillBox->show();
    m_estimateField->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the next digit replaces it: typing 4 over a refused 50 gives 4,
    // not 504.
    m_estimateField->selectAll();
}

void ShotReportPanel::checkEstimate() {
    if (!m_view) {
        return;
    }
    // The session is asked rather than the field, as each edit has already been handed to the
    // view.
    const training::RangeEntry entry = m_view->session().estimate();
    if (entry.refusal != training::EntryRefusal::None) {
        // As a dialog refuses a field: the words, the text kept, the focus
        // left in the field.
        say(refusalOf(m_view->session()));
        m_estimateField->selectAll();
        return;
    }
    say(tr("%1 m for the coming shot.").arg(entry.metres));
    // Once the focus leaves the field, it no longer claims the plain keys, and they can aim and
    // fire again.
    m_view->setFocus(Qt::OtherFocusReason);
}
