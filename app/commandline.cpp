/*
 * Reads the command line from plain string lists, so that it can be judged before an application
 * object exists. withoutQtOptions removes what Qt would take for itself, because ParseCommandLine
 * refuses options it does not know. displayProblem looks for a usable display in the arguments and
 * in an environment handed to it. The hand-written scans start at index 1, past the program's
 * name, and stop at "--", after which nothing is an option.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Needs the arguments as given, since withoutQtOptions drops "-platform" and its value. Only the
// presence of the option counts; its value is not examined.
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
    // Written without dashes; qtOptionOf strips one or two before it compares.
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
    // Returns before valueInside is written, so the caller has to initialise it.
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
            // A known name with a value attached in a form not allowed here is no match:
            // "-title=x" gives the name "title" and a value inside, so the result is null and
            // withoutQtOptions keeps the argument.
            return *valueInside && !equalsAllowed ? nullptr : &option;
        }
    }
    return nullptr;
}

}  // namespace

QStringList withoutQtOptions(const QStringList& arguments) {
    // The program's name stays, and so does everything from "--" on.
    QStringList kept = arguments.mid(0, 1);
    // For example, "quelvar -style fusion a.txt" becomes "quelvar a.txt": the option is dropped,
    // its value is skipped, and the file name is kept.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--")) {
            // The "--" itself is kept too, so that the parser run later still sees where the
            // options end.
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
                // Steps over the value, which would otherwise be kept and taken for a file name.
                ++index;
            } else {
                kept << argument;
            }
        }
    }
    return kept;
}

// ParseCommandLine sets up its parser here; an option added here is accepted there without further
// change.
void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "quelvar", "A trainer for long-range rifle shooting through a telescopic sight."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate(
            "quelvar", "A file to open in a new simulator window; its content is not read."),
        QStringLiteral("[file]"));
}

// Compares whole arguments with fixed spellings and uses no parser, so a spelling added to
// describeCommandLine for help or version has to be added here as well.
bool asksForHelpOrVersion(const QStringList& arguments) {
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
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
    // parse() only reports a problem, where process() would print a message and end the program.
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
    // Reset only after every check has passed: a refused command line leaves the caller's info as
    // it was, and an accepted one without a file clears an earlier name.
    info = CCommandLineInfo{};
    if (!files.isEmpty()) {
        info.m_fileName = files.constFirst();
    }
    return true;
}

// A platform named by option or variable settles the matter first, since it may need no display. A
// variable that is set but empty counts as unset, so DISPLAY="" without WAYLAND_DISPLAY gives the
// message. Whether the named display answers is not tried.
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

// A sentence fragment without capital or full stop, because displayProblem appends it after a
// semicolon.
QString displayAdvice() {
    return QCoreApplication::translate(
        "quelvar", "run it where DISPLAY or WAYLAND_DISPLAY names a running display");
}
