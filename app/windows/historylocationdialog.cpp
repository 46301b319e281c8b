/*
 * Shows where the training history is kept in this run and lets the user choose where the next
 * start keeps it. The constructor builds the window from the history's state at that moment and
 * keeps no reference to it. Browse and Default change only the text of the location field, which
 * can also be typed in. Nothing is kept until accept() has checked that text and
 * TrainingHistory::chooseLocation has taken it; otherwise refuse() explains and the dialog stays
 * open.
 */
#include "app/windows/historylocationdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/windows/traininghistory.h"
#include "history/history.h"
#include "history/serverurl.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/modal.h"

namespace {

// The label has no parent yet: the layout it is added to hands it to the dialog, which then
// deletes it. Selectable text lets the user copy a path or a reason.
QLabel* wrappedLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

HistoryLocationDialog::HistoryLocationDialog(TrainingHistory& history, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("HistoryLocation"));
    setWindowTitle(tr("History Location"));
    auto* column = new QVBoxLayout(this);

    const QString now = QDir::toNativeSeparators(history.path());
    QString current = history.isOpened() ? tr("The training history is kept in %1.").arg(now)
                                         : tr("The training history will be kept in %1.").arg(now);
    // A disabled history gives its reason and says nothing of waiting shots. Otherwise the count
    // is added only when it is known and above zero, with its own wording for 1.
    if (history.isDisabled()) {
        current +=
            QLatin1Char(' ') + tr("It cannot be used in this run: %1.").arg(history.reason());
    } else if (const auto waiting = history.waitingShots(); waiting && *waiting > 0) {
        current += QLatin1Char(' ') +
                   (*waiting == 1 ? tr("1 shot of this station waits to be sent.")
                                  : tr("%1 shots of this station wait to be sent.").arg(*waiting));
    }
    column->addWidget(wrappedLabel(current, "current"));

    if (TrainingHistory::environmentNamesLocation()) {
        auto* note = wrappedLabel(
            tr("QUELVAR_HISTORY is set (to %1): it names the history at every start while it "
               "is set, whatever is chosen here.")
                .arg(QDir::toNativeSeparators(history::defaultPath())),
            "environment");
        QFont bold = note->font();
        bold.setBold(true);
        note->setFont(bold);
        column->addWidget(note);
    }

    auto* grid = new QGridLayout;
    column->addLayout(grid);
    auto* caption = new QLabel(tr("From the next start, &keep it in:"));
    m_location = new QLineEdit;
    m_location->setObjectName(QStringLiteral("location"));
    m_location->setPlaceholderText(tr("the default file"));
    // This is the choice kept for the next start, which can differ from the path named in the
    // label above. Empty stands for the default.
    m_location->setText(TrainingHistory::chosenLocation());
    caption->setBuddy(m_location);
    auto* browse = new QPushButton(tr("&Browse..."));
    browse->setObjectName(QStringLiteral("browse"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the field could press
    // Browse instead of OK.
    browse->setAutoDefault(false);
    auto* byDefault = new QPushButton(tr("&Default"));
    byDefault->setObjectName(QStringLiteral("default"));
    byDefault->setAutoDefault(false);
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(m_location, 1, 0);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(byDefault, 1, 2);
    grid->setColumnStretch(0, 1);
    // The column is sized by a sample server URL, so one of that length can be read without
    // scrolling.
    const QFontMetrics metrics = m_location->fontMetrics();
    grid->setColumnMinimumWidth(
        0, metrics.horizontalAdvance(
               QStringLiteral("postgresql://station@club.example:5432/history?sslmode=require")));

    // Stays empty when the default is a server or the environment variable decides; the hint then
    // has no "Empty:" sentence.
    const QString defaultFile =
        QDir::toNativeSeparators(history::isServerLocation(history::defaultPath()) ||
                                         TrainingHistory::environmentNamesLocation()
                                     ? QString()
                                     : history::defaultPath());
    QString hint =
        tr("A file's name, or a club's server as postgresql://USER@HOST[:PORT]/DATABASE, "
           "with parameters such as ?sslmode=require after it. The server's password is "
           "never asked for here: it comes from ~/.pgpass or PGPASSWORD.");
    if (!defaultFile.isEmpty()) hint += QLatin1Char(' ') + tr("Empty: %1.").arg(defaultFile);
    column->addWidget(wrappedLabel(hint, "hint"));

    column->addWidget(platform::acceptAndCancel(*this, tr("OK")));
    connect(browse, &QPushButton::clicked, this, &HistoryLocationDialog::browse);
    // Clearing the field is all it takes to choose the default, as accept() passes empty text on
    // without the URL and folder checks.
    connect(byDefault, &QPushButton::clicked, m_location, &QLineEdit::clear);
    m_location->setFocus();
}

HistoryLocationDialog::~HistoryLocationDialog() = default;

void HistoryLocationDialog::browse() {
    QFileDialog dialog(this, tr("History File"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The file is only named here, not written, so an existing history can be picked without a
    // question about overwriting it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("History files (*.sqlite);;All Files (*)"));
    dialog.setDefaultSuffix(QStringLiteral("sqlite"));
    const QString now = m_location->text().trimmed();
    // A server URL is not a file name, so the file dialog then opens with nothing preselected.
    if (!now.isEmpty() && !history::isServerLocation(now)) dialog.selectFile(now);
    // Cancelling leaves the field as it was. The emptiness check protects constFirst(), which
    // needs at least one entry.
    if (platform::runModal(dialog) != platform::kIdOk || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_location->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void HistoryLocationDialog::refuse(const QString& why) {
    QMessageBox box(QMessageBox::Warning, tr("History Location"),
                    tr("This location cannot be used: %1.").arg(why), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("LocationRefused"));
    platform::runModal(box);
    m_location->setFocus();
}

void HistoryLocationDialog::accept() {
    const QString location = m_location->text().trimmed();
    if (history::isServerLocation(location)) {
        const history::ServerUrlReading reading = history::readServerUrl(location.toStdString());
        if (!reading.url) {
            refuse(QString::fromStdString(reading.refusal));
            return;
        }
    } else if (!location.isEmpty()) {
        const QFileInfo file(QDir::fromNativeSeparators(location));
        // A file that does not exist yet passes, since isDir() is true only for an existing
        // folder.
        if (file.isDir()) {
            refuse(tr("%1 is a folder").arg(location));
            return;
        }
    }
    QString error;
    if (!TrainingHistory::chooseLocation(location, &error)) {
        refuse(error);
        return;
    }
    // Set only once the choice is kept, so a refused location never shows up in chosen().
    // QDialog::accept() comes last because it closes the dialog.
    m_chosen = location;
    QDialog::accept();
}
