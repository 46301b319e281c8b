/*
 * Warns the user about a failed save or print, and makes file names out of free text. Both
 * warnings take their title from the parent's window, get an object name and run through
 * platform::runModal. fileNameOf stands apart and touches no file.
 */
#include "app/windows/filesaving.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include "platform/widgets/modal.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FileSaving", text); }

QString titleOf(QWidget* parent) {
    return parent != nullptr ? parent->window()->windowTitle() : QStringLiteral("quelvar");
}

}  // namespace

void tellSaveFailure(QWidget* parent, const QString& path, const QString& why) {
    // Path and reason go into one arg() call, so a "%2" inside the path stays as it is.
    QMessageBox box(QMessageBox::Warning, titleOf(parent),
                    tr("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), why),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("SaveFailed"));
    platform::runModal(box);
}

void tellPrintFailure(QWidget* parent, const QString& why) {
    QMessageBox box(QMessageBox::Warning, titleOf(parent), tr("Nothing was printed: %1.").arg(why),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("PrintFailed"));
    platform::runModal(box);
}

QString fileNameOf(const QString& text) {
    QString name;
    for (const QChar c : text.trimmed()) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char('.') ||
                           c == QLatin1Char('(') || c == QLatin1Char(')');
        name += plain ? c : QLatin1Char('-');
    }
    // Leading dots would hide the file on Unix: "..Hill 3/4" becomes "Hill 3-4". Text of nothing
    // but dots, or nothing but spaces, ends as "course".
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    return name.isEmpty() ? QStringLiteral("course") : name;
}
