#include "app/shell/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace {

bool namesPlatform(const QStringList& arguments) {
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform") ||
            argument.startsWith(QLatin1String("-platform=")) ||
            argument.startsWith(QLatin1String("--platform="))) {
            return true;
        }
    }
    return false;
}

// The options Qt's application objects take out of the command line (the
// GUI application's, the widget application's and the X11 platform's), and
// whether the next argument is the option's value. Qt reads them with one
// dash or two.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"testability", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", false},
};

// The Qt option `argument` is, if it is one, and whether its value is in it
// ("-style=fusion", "-qmljsdebugger=port:1234").
const QtOption* qtOptionOf(const QString& argument, bool* valueInside) {
    if (!argument.startsWith(QLatin1Char('-'))) {
        return nullptr;
    }
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    *valueInside = equals >= 0;
    if (*valueInside) {
        name.truncate(equals);
    }
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.name)) {
            // Only these three take their value after an equals sign.
            const bool equalsAllowed = name == QLatin1String("style") ||
                                       name == QLatin1String("stylesheet") ||
                                       name == QLatin1String("qmljsdebugger");
            return *valueInside && !equalsAllowed ? nullptr : &option;
        }
    }
    return nullptr;
}

// The plugin a -platform argument names, as Qt reads it: the next argument
// (Qt takes no '=' form); null when the argument at `index` is no -platform.
std::optional<QString> platformOption(const QStringList& arguments, qsizetype& index) {
    const QString& argument = arguments[index];
    if (argument != QLatin1String("-platform") && argument != QLatin1String("--platform")) {
        return std::nullopt;
    }
    return ++index < arguments.size() ? arguments[index] : QString();
}

}  // namespace

QStringList withoutQtOptions(const QStringList& arguments) {
    // The program's name stays, and so does everything from "--" on.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--")) {
            kept << arguments.mid(index);
            break;
        }
        bool valueInside = false;
        const QtOption* option = qtOptionOf(argument, &valueInside);
        if (option == nullptr) {
            kept << argument;
        } else if (option->takesValue && !valueInside) {
            // Qt leaves an option whose value is missing where it is.
            if (index + 1 < arguments.size()) {
                ++index;
            } else {
                kept << argument;
            }
        }
    }
    return kept;
}

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "quelvar", "A trainer for long-range rifle shooting through a telescopic sight."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("course"),
        QCoreApplication::translate(
            "quelvar",
            "Shoot a course of fire in the first simulator: a course file (when a path of that "
            "name exists) or a course code, such as QC1-03NQK8N-020-070-T0060-1."),
        QStringLiteral("file|code")));
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate(
            "quelvar", "A file to open in a new simulator window; its content is not read."),
        QStringLiteral("[file]"));
}

bool asksForHelpOrVersion(const QStringList& arguments) {
    // Qt's own options come out first: "-platform offscreen --version" asks
    // for the version, "-platform --version" names a platform.
    const QStringList ours = withoutQtOptions(arguments);
    for (qsizetype index = 1; index < ours.size(); ++index) {
        const QString& argument = ours[index];
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help") ||
            argument == QLatin1String("-?") || argument == QLatin1String("--help-all") ||
            argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            return true;
        }
    }
    return false;
}

bool ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info, QString* error) {
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(arguments)) {
        if (error != nullptr) {
            *error = parser.errorText();
        }
        return false;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        if (error != nullptr) {
            *error = QCoreApplication::translate("quelvar", "name at most one file (%1 given)")
                         .arg(files.size());
        }
        return false;
    }
    info = CCommandLineInfo{};
    if (!files.isEmpty()) {
        info.m_fileName = files.constFirst();
        info.m_encodedFileName = QFile::encodeName(info.m_fileName);
    }
    if (parser.isSet(QStringLiteral("course"))) {
        info.m_course = parser.value(QStringLiteral("course"));
        if (info.m_course.isEmpty()) {
            if (error != nullptr) {
                *error = QCoreApplication::translate(
                    "quelvar", "--course names a course file or a course code, not nothing");
            }
            return false;
        }
        info.m_encodedCourse = QFile::encodeName(info.m_course);
    }
    return true;
}

bool ParseCommandLine(const QList<QByteArray>& arguments, CCommandLineInfo& info, QString* error) {
    // Read once as the user's text, for the messages, and once byte for byte
    // as Latin-1, which gives every byte of the file's name back. The
    // options are ASCII, so both readings split the arguments alike.
    QStringList shown;
    QStringList exact;
    for (const QByteArray& argument : arguments) {
        shown << QFile::decodeName(argument);
        exact << QString::fromLatin1(argument);
    }
    CCommandLineInfo bytes;
    if (!ParseCommandLine(shown, info, error) || !ParseCommandLine(exact, bytes, error)) {
        return false;
    }
    info.m_encodedFileName = bytes.m_fileName.toLatin1();
    info.m_encodedCourse = bytes.m_course.toLatin1();
    return true;
}

QString displayProblem(const QStringList& arguments, const QProcessEnvironment& environment) {
    if (namesPlatform(arguments) ||
        !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) {
        return {};
    }
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        return {};
    }
    return QCoreApplication::translate(
               "quelvar",
               "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set; ") +
           displayAdvice();
}

QString displayAdvice() {
    return QCoreApplication::translate(
        "quelvar", "run it where DISPLAY or WAYLAND_DISPLAY names a running display");
}

QString namedPlatform(const QStringList& arguments, const QProcessEnvironment& environment) {
    std::optional<QString> named;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == QLatin1String("--")) {
            break;
        }
        if (std::optional<QString> platform = platformOption(arguments, index)) {
            named = std::move(platform);
        }
    }
    return named ? *named : environment.value(QStringLiteral("QT_QPA_PLATFORM"));
}

QString platformFailure(const QString& platform, const QStringList& qtSaid,
                        const QString& display) {
    // Qt names the plugin it tried, and whether it was there at all.
    static const QRegularExpression tried(
        QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression installed(
        QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"));
    QString plugin = platform;
    bool missing = false;
    QString available;
    for (const QString& message : qtSaid) {
        if (const QRegularExpressionMatch match = tried.match(message); match.hasMatch()) {
            missing = match.captured(1) == QLatin1String("find");
            plugin = match.captured(2);
        }
        if (const QRegularExpressionMatch match = installed.match(message); match.hasMatch()) {
            // Only those that show the window to someone: on a platform
            // without a screen nobody could answer the About box.
            QStringList shown = match.captured(1).split(QStringLiteral(", "));
            shown.removeAll(QStringLiteral("offscreen"));
            shown.removeAll(QStringLiteral("minimal"));
            available = shown.join(QStringLiteral(", "));
        }
    }
    if (missing) {
        QString line =
            QCoreApplication::translate("quelvar", "there is no window platform plugin \"%1\"")
                .arg(plugin);
        if (!available.isEmpty()) {
            line +=
                QCoreApplication::translate("quelvar", "; those that can show the window are %1")
                    .arg(available);
        }
        return line;
    }
    if (plugin.isEmpty() || plugin == QLatin1String("xcb")) {
        return QCoreApplication::translate("quelvar", "the display%1 cannot be opened; %2")
            .arg(display.isEmpty() ? QString() : QStringLiteral(" ") + display, displayAdvice());
    }
    return QCoreApplication::translate(
               "quelvar", "the window platform plugin \"%1\" was found but could not start; %2")
        .arg(plugin, displayAdvice());
}
