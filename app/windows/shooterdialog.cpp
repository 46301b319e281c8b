/*
 * Fills a list of shooters from the training history, adds typed names to it and hands back the
 * record picked, and asks separately for one shooter or all. In the dialog, the rows of the list
 * and m_shooters are refilled together, and chosen() turns the current row into a record by its
 * index. OK, a double click and Add share one path for a typed name, whose refusals leave the
 * dialog open. The caller reads the choice after the dialog is accepted; here it is only selected.
 */
#include "app/windows/shooterdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "app/windows/traininghistory.h"
#include "history/shooters.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/modal.h"

namespace {

// The byte count is passed along with the data, so the conversion does not depend on a terminating
// zero.
QString nameOf(const history::ShooterRecord& shooter) {
    return QString::fromUtf8(shooter.name.data(), static_cast<qsizetype>(shooter.name.size()));
}

}  // namespace

ShooterDialog::ShooterDialog(TrainingHistory& history,
                             std::optional<history::ShooterRecord> activeWindow, QWidget* parent)
    : QDialog(parent), m_history(history) {
    setObjectName(QStringLiteral("ShooterDialog"));
    setWindowTitle(tr("Shooter"));
    auto* column = new QVBoxLayout(this);

    const auto current = history.currentShooter();
    m_now = new QLabel(current ? tr("Shooting now: %1").arg(nameOf(*current))
                               : tr("No one is shooting yet."));
    m_now->setObjectName(QStringLiteral("shootingNow"));
    // Names are typed by users; without this, QLabel would guess the format and could render a
    // name that looks like markup as rich text.
    m_now->setTextFormat(Qt::PlainText);
    QFont bold = m_now->font();
    bold.setBold(true);
    m_now->setFont(bold);
    column->addWidget(m_now);
    // Compared by id, not by name. When no one is shooting yet, any shooter of the active window
    // is named.
    if (activeWindow && (!current || current->id != activeWindow->id)) {
        auto* active =
            new QLabel(tr("The active simulator window shoots for %1.").arg(nameOf(*activeWindow)));
        active->setObjectName(QStringLiteral("activeWindow"));
        active->setTextFormat(Qt::PlainText);
        column->addWidget(active);
    }

    auto* listPrompt = new QLabel(tr("&Shooters of the history:"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("shooterList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    listPrompt->setBuddy(m_list);
    column->addWidget(listPrompt);
    column->addWidget(m_list, 1);

    auto* addRow = new QHBoxLayout;
    auto* namePrompt = new QLabel(tr("&New shooter:"));
    m_newName = new QLineEdit;
    m_newName->setObjectName(QStringLiteral("newShooter"));
    m_newName->setPlaceholderText(tr("1 to %1 characters").arg(history::kShooterNameMaxLength));
    namePrompt->setBuddy(m_newName);
    auto* add = new QPushButton(tr("&Add"));
    add->setObjectName(QStringLiteral("addShooter"));
    // Push buttons in a QDialog are auto-default, so Add could otherwise become the button that
    // Enter presses.
    add->setAutoDefault(false);
    addRow->addWidget(namePrompt);
    addRow->addWidget(m_newName, 1);
    addRow->addWidget(add);
    column->addLayout(addRow);

    auto* note = new QLabel(
        tr("A change applies to the simulator windows opened after it; the windows open now go "
           "on shooting for the shooter they opened with."));
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(platform::acceptAndCancel(*this, tr("OK")));

    connect(add, &QPushButton::clicked, this, &ShooterDialog::addTypedName);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ShooterDialog::accept);
    showShooters(current ? std::optional(current->id) : std::nullopt);
    resize(380, 360);
}

// Row i of the list must stay m_shooters[i], since chosen() relies on it: change or sort neither
// alone. Each item's constructor appends it to the list, which owns it and deletes it on the next
// clear().
void ShooterDialog::showShooters(std::optional<std::int64_t> chosen) {
    m_shooters = m_history.shooters();
    m_list->clear();
    for (const history::ShooterRecord& shooter : m_shooters) {
        auto* item = new QListWidgetItem(nameOf(shooter), m_list);
        if (chosen && shooter.id == *chosen) {
            m_list->setCurrentItem(item);
        }
    }
}

std::optional<history::ShooterRecord> ShooterDialog::chosen() const {
    const int row = m_list->currentRow();
    // The current row is -1 when nothing is selected.
    if (row < 0 || row >= static_cast<int>(m_shooters.size())) {
        return std::nullopt;
    }
    return m_shooters[static_cast<std::size_t>(row)];
}

// Blocks until the message is closed, and only then moves the focus, so that typing replaces the
// selected text.
void ShooterDialog::refuse(const QString& message) {
    QMessageBox refusal(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, this);
    refusal.setObjectName(QStringLiteral("ShooterRefused"));
    platform::runModal(refusal);
    m_newName->setFocus(Qt::OtherFocusReason);
    m_newName->selectAll();
}

bool ShooterDialog::addTypedName() {
    const history::ShooterName read = history::readShooterName(m_newName->text());
    if (read.refusal != history::NameRefusal::None) {
        refuse(history::nameRefusalMessage(read.refusal));
        return false;
    }
    QString error;
    const auto added = m_history.addShooter(read.name, &error);
    if (!added) {
        refuse(tr("The shooter could not be added: %1").arg(error));
        return false;
    }
    // The rows are read anew so that the added shooter has one, then selected by id, which
    // replaces an earlier selection.
    showShooters(added->id);
    // Emptied only on success; text left here would make accept() add it again.
    m_newName->clear();
    return true;
}

void ShooterDialog::accept() {
    // Runs before the check of the selection because a successful add selects its shooter. Only a
    // wholly empty field is skipped: spaces alone still go to readShooterName.
    if (!m_newName->text().isEmpty() && !addTypedName()) {
        return;
    }
    if (!chosen()) {
        refuse(tr("Please choose a shooter, or add one."));
        return;
    }
    QDialog::accept();
}

std::optional<std::optional<history::ShooterRecord>> askWhichShooter(
    QWidget* parent, const QString& caption, const QString& prompt,
    const std::vector<history::ShooterRecord>& shooters, std::optional<std::int64_t> preselected) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChooseShooter"));
    dialog.setWindowTitle(caption);
    auto* column = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt);
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("shooterChoice"));
    choice->addItem(QDialog::tr("All shooters"));
    for (const history::ShooterRecord& shooter : shooters) {
        choice->addItem(nameOf(shooter));
        if (preselected && shooter.id == *preselected) {
            // Entry 0 is "All shooters", so shooters[i] sits at i + 1. With the second of three
            // preselected, count() is 3 at that moment and index 2 is set; below, index 2 gives
            // shooters[1] back. An id not found leaves entry 0 current.
            choice->setCurrentIndex(choice->count() - 1);
        }
    }
    label->setBuddy(choice);
    column->addWidget(label);
    column->addWidget(choice);
    column->addWidget(platform::acceptAndCancel(dialog, QDialog::tr("OK")));
    dialog.setMinimumWidth(320);
    if (platform::runModal(dialog) != platform::kIdOk) {
        return std::nullopt;
    }
    const int index = choice->currentIndex();
    if (index <= 0 || index > static_cast<int>(shooters.size())) {
        // The typed empty optional fills the outer one, meaning all shooters; std::nullopt here
        // would read as cancelled.
        return std::optional<history::ShooterRecord>();
    }
    return std::optional(shooters[static_cast<std::size_t>(index - 1)]);
}
