#include "app/shell/scopesetting.h"

#include <QFile>
#include <QSettings>
#include <QVariant>

#include "app/shell/recentfilelist.h"

namespace scopesetting {
namespace {

const QString kKey = QStringLiteral("Scope/FitToWindow");

QSettings programSettings() {
    return QSettings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                     QString::fromLatin1(RecentFileList::kSettingsApplication));
}

// Whether Qt's reader may be given the settings file: Qt would write an
// unreadable file's junk back beside the value.
bool settingsReadable() {
    QFile file(RecentFileList::settingsFileName());
    if (!file.exists()) {
        return true;
    }
    return file.open(QIODevice::ReadOnly) && RecentFileList::isReadableSettingsText(file.readAll());
}

}  // namespace

bool readFitToWindow() {
    if (!settingsReadable()) {
        return true;
    }
    QSettings settings = programSettings();
    if (settings.status() != QSettings::NoError) {
        return true;
    }
    const QVariant value = settings.value(kKey);
    // Qt's text form of a bool, as it writes one; anything else is not a
    // choice the program made.
    const QString text = value.toString();
    if (text == QLatin1String("false")) {
        return false;
    }
    return true;
}

void writeFitToWindow(bool fit) {
    if (!settingsReadable()) {
        return;
    }
    QSettings settings = programSettings();
    settings.setValue(kKey, fit);
    settings.sync();
}

}  // namespace scopesetting
