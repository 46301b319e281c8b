// The desktop entry and the metainfo agree with the program they describe:
// named by the application id the program gives Qt (a desktop matches a
// running window to its entry and icon by it), the application's name as
// the window class the entry names, the program's title as their name, the
// program's version as the release, the installed programs as what they
// provide. The files are named in QUELVAR_DESKTOP_ENTRY and
// QUELVAR_METAINFO (the one built from its template), the install tree's
// list in QUELVAR_INSTALL_TREE. The validators (desktop-file-validate,
// appstreamcli) check the formats; this checks what only the program knows.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string_view>

#include "app/shell/run.h"
#include "res/resourcetable.h"
#include "tests/support/printers.h"

namespace {

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString applicationId() { return fromTable(res::kApplicationId); }

// The main window's title, string 128.
QString programTitle() { return fromTable(res::loadString(IDR_MAINFRAME).value_or("")); }

QString programVersion() {
    const res::Version& version = res::versionInfo();
    return QString("%1.%2.%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.patch)
        .arg(version.build);
}

QString fileNamed(const char* variable) {
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty()) ADD_FAILURE() << variable << " is not set";
    return path;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// The programs the install tree puts in usr/bin.
QStringList installedPrograms() {
    QStringList programs;
    for (const QByteArray& line : contentOf(fileNamed("QUELVAR_INSTALL_TREE")).split('\n')) {
        const QString path = QString::fromUtf8(line).section('#', 0, 0).trimmed();
        if (path.startsWith("usr/bin/")) programs << path.mid(8);
    }
    programs.sort();
    return programs;
}

TEST(DesktopEntryTest, IsNamedByTheApplicationIdAndStartsTheProgram) {
    const QString path = fileNamed("QUELVAR_DESKTOP_ENTRY");
    EXPECT_EQ(QFileInfo(path).fileName(), applicationId() + ".desktop");

    QMap<QString, QString> keys;
    QString group;
    for (const QByteArray& raw : contentOf(path).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[')) {
            group = line;
        } else if (group == "[Desktop Entry]" && line.contains('=') && !line.startsWith('#')) {
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
        }
    }
    EXPECT_EQ(keys.value("Type"), "Application");
    EXPECT_EQ(keys.value("Icon"), applicationId()) << "the theme icon's name";
    EXPECT_EQ(keys.value("Name"), programTitle());
    // The program opens at most one file: %f, not %F.
    EXPECT_EQ(keys.value("Exec"), "quelvar %f");
    EXPECT_EQ(keys.value("TryExec"), "quelvar");
    EXPECT_TRUE(installedPrograms().contains("quelvar"));
    EXPECT_EQ(keys.value("Terminal"), "false");
    // On X11 a desktop matches a window to its entry by the window's class,
    // which Qt takes from the application's name.
    nameTheApplication();
    EXPECT_EQ(keys.value("StartupWMClass"), QCoreApplication::applicationName());
}

TEST(MetainfoTest, DescribesTheProgramUnderItsIdAndVersion) {
    QXmlStreamReader xml(contentOf(fileNamed("QUELVAR_METAINFO")));
    QMap<QString, QString> texts;  // element path -> text
    QStringList binaries, releases;
    QString componentType, launchableType, ratingType, developerId;
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            const QString at = path.join('/');
            if (at == "component") componentType = xml.attributes().value("type").toString();
            if (at == "component/developer") developerId = xml.attributes().value("id").toString();
            if (at == "component/launchable") {
                launchableType = xml.attributes().value("type").toString();
            }
            if (at == "component/content_rating") {
                ratingType = xml.attributes().value("type").toString();
            }
            if (at == "component/releases/release") {
                releases << xml.attributes().value("version").toString();
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString at = path.join('/');
            if (at == "component/provides/binary") binaries << xml.text().toString();
            texts[at] += xml.text().toString().simplified();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    EXPECT_EQ(componentType, "desktop-application");
    EXPECT_EQ(texts.value("component/id"), applicationId());
    EXPECT_EQ(launchableType, "desktop-id");
    EXPECT_EQ(texts.value("component/launchable"), applicationId() + ".desktop");
    EXPECT_EQ(texts.value("component/name"), programTitle());
    EXPECT_EQ(texts.value("component/project_license"), "GPL-3.0-or-later");
    EXPECT_EQ(texts.value("component/metadata_license"), "CC0-1.0");
    EXPECT_EQ(ratingType, "oars-1.1");
    // The developer in the current tag (the old <developer_name> is gone), its
    // id the domain part of the application id, its name the maintainer's.
    EXPECT_EQ(developerId + '.' + applicationId().section('.', -1), applicationId());
    EXPECT_EQ(texts.value("component/developer/name"), "quelvar developers");
    EXPECT_FALSE(texts.contains("component/developer_name"));
    EXPECT_FALSE(texts.value("component/description/p").isEmpty());
    // The newest release first, and it is the version the program reports.
    ASSERT_FALSE(releases.isEmpty());
    EXPECT_EQ(releases.first(), programVersion());
    binaries.sort();
    EXPECT_EQ(binaries, installedPrograms());
}

}  // namespace
