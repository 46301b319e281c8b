// The command line: how it is read, when a display is missing, and the real
// program's exits for each case (run as a separate process).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/commandline.h"

namespace {

// An X display that no server runs on this machine: neither its socket nor
// its lock file is there (the screenshots and the look of the program are
// made under an Xvfb of a number like this one, which may run meanwhile).
QString deadDisplayName() {
    for (int number = 97; number < 400; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
    return QStringLiteral(":97");
}

QStringList commandLine(std::initializer_list<const char*> rest) {
    QStringList arguments{QStringLiteral("quelvar")};
    for (const char* each : rest) {
        arguments << QString::fromUtf8(each);
    }
    return arguments;
}

TEST(CommandLineTest, ReadsAtMostOneFile) {
    struct Case {
        QStringList arguments;
        bool parses;
        const char* file;
        const char* errorPart;
    };
    const Case cases[] = {
        {commandLine({}), true, "", ""},
        {commandLine({"range.txt"}), true, "range.txt", ""},
        {commandLine({"--", "-dash.txt"}), true, "-dash.txt", ""},
        {commandLine({"a.txt", "b.txt"}), false, "", "at most one file"},
        {commandLine({"--bogus"}), false, "", "bogus"},
        // The pictures for the documentation are quelvar-screenshots' job.
        {commandLine({"--screenshot", "folder"}), false, "", "screenshot"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.join(QLatin1Char(' ')).toStdString());
        CCommandLineInfo info;
        QString error;
        EXPECT_EQ(ParseCommandLine(each.arguments, info, &error), each.parses);
        if (each.parses) {
            EXPECT_EQ(info.m_fileName, QString::fromUtf8(each.file));
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(each.errorPart))) << error.toStdString();
        }
    }
}

TEST(CommandLineTest, ReadsACourseToRun) {
    struct Case {
        QStringList arguments;
        bool parses;
        const char* course;
        const char* file;
        const char* errorPart;
    };
    const Case cases[] = {
        {commandLine({"--course", "QC1-03NQK8N-020-070-T0060-1"}), true,
         "QC1-03NQK8N-020-070-T0060-1", "", ""},
        {commandLine({"--course=drill.json", "range.txt"}), true, "drill.json", "range.txt", ""},
        {commandLine({"range.txt", "--course", "drill.json"}), true, "drill.json", "range.txt", ""},
        {commandLine({"--course", "a.json", "--course", "b.json"}), true, "b.json", "", ""},
        {commandLine({"--course"}), false, "", "", "course"},
        {commandLine({"--course="}), false, "", "",
         "--course names a course file or a course code"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.join(QLatin1Char(' ')).toStdString());
        CCommandLineInfo info;
        QString error;
        EXPECT_EQ(ParseCommandLine(each.arguments, info, &error), each.parses);
        if (each.parses) {
            EXPECT_EQ(info.m_course, QString::fromUtf8(each.course));
            EXPECT_EQ(info.m_encodedCourse, QByteArray(each.course));
            EXPECT_EQ(info.m_fileName, QString::fromUtf8(each.file));
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(each.errorPart))) << error.toStdString();
        }
    }
}

TEST(CommandLineTest, QtsOwnOptionsAreLeftOutAsTheApplicationLeavesThemOut) {
    struct Case {
        QStringList arguments;
        QStringList kept;
    };
    const Case cases[] = {
        {commandLine({}), commandLine({})},
        {commandLine({"file.txt"}), commandLine({"file.txt"})},
        {commandLine({"-platform", "offscreen", "--bogus"}), commandLine({"--bogus"})},
        {commandLine({"--platform", "offscreen", "file.txt"}), commandLine({"file.txt"})},
        {commandLine({"-style", "fusion", "-reverse", "file.txt"}), commandLine({"file.txt"})},
        {commandLine({"-style=fusion", "--stylesheet=a.qss"}), commandLine({})},
        {commandLine({"-qwindowgeometry", "400x300", "-qwindowtitle", "T", "-session", "s"}),
         commandLine({})},
        {commandLine({"-platformtheme", "gtk3", "-widgetcount", "-testability"}), commandLine({})},
        {commandLine({"-display", ":1", "-name", "n", "-geometry", "1x1"}), commandLine({})},
        {commandLine({"-qmljsdebugger=port:1234", "-plugin", "p"}), commandLine({})},
        // Not Qt's: left for the parser to refuse.
        {commandLine({"--bogus", "-x"}), commandLine({"--bogus", "-x"})},
        {commandLine({"-platform=offscreen"}), commandLine({"-platform=offscreen"})},
        // An option whose value is missing stays, as Qt leaves it.
        {commandLine({"-style"}), commandLine({"-style"})},
        // After "--" everything is a file, even what looks like Qt's.
        {commandLine({"--", "-style", "fusion"}), commandLine({"--", "-style", "fusion"})},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(withoutQtOptions(each.arguments), each.kept);
    }
}

TEST(CommandLineTest, TheFileNameKeepsItsOwnBytes) {
    struct Case {
        const char* what;
        QList<QByteArray> arguments;
        bool parses;
        QByteArray encoded;  // the name that is opened
        QString shown;       // the name as displayed
    };
    const Case cases[] = {
        {"ASCII", {"quelvar", "range.txt"}, true, "range.txt", QStringLiteral("range.txt")},
        {"UTF-8",
         {"quelvar", "caf\xc3\xa9.txt"},
         true,
         "caf\xc3\xa9.txt",
         QStringLiteral("caf\u00e9.txt")},
        // Latin-1's e acute alone is no UTF-8: shown with a replacement
        // character, opened by its own byte.
        {"no UTF-8",
         {"quelvar", "caf\xe9.txt"},
         true,
         "caf\xe9.txt",
         QStringLiteral("caf\ufffd.txt")},
        {"no UTF-8 after --", {"quelvar", "--", "-\xff"}, true, "-\xff", QStringLiteral("-\ufffd")},
        {"no file", {"quelvar"}, true, "", QString()},
        {"two files", {"quelvar", "a\xff", "b"}, false, "", QString()},
        {"an unknown option", {"quelvar", "--b\xffgus"}, false, "", QString()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CCommandLineInfo info;
        QString error;
        EXPECT_EQ(ParseCommandLine(each.arguments, info, &error), each.parses);
        EXPECT_EQ(error.isEmpty(), each.parses) << error.toStdString();
        if (each.parses) {
            EXPECT_EQ(info.m_encodedFileName, each.encoded);
            EXPECT_EQ(info.m_fileName, each.shown);
        }
    }
}

TEST(CommandLineTest, HelpAndVersionAreRecognisedBeforeAnythingElse) {
    struct Case {
        QStringList arguments;
        bool asks;
    };
    const Case cases[] = {
        {commandLine({"--help"}), true},
        {commandLine({"-h"}), true},
        {commandLine({"--version"}), true},
        {commandLine({"-v"}), true},
        {commandLine({"file.txt", "--help-all"}), true},
        {commandLine({"file.txt"}), false},
        {commandLine({"--", "--help"}), false},
        {commandLine({}), false},
        // Qt's own options may stand on either side.
        {commandLine({"-platform", "offscreen", "--version"}), true},
        {commandLine({"--help", "-platform", "offscreen"}), true},
        {commandLine({"-style", "Fusion", "--version"}), true},
        {commandLine({"-style=Fusion", "-h"}), true},
        {commandLine({"-reverse", "-v"}), true},
        // Here --version is the platform's name, as Qt reads it.
        {commandLine({"-platform", "--version"}), false},
        {commandLine({"-style", "--help"}), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(asksForHelpOrVersion(each.arguments), each.asks);
    }
}

TEST(CommandLineTest, ADisplayIsNeededUnlessAPlatformIsNamed) {
    struct Case {
        const char* what;
        QStringList arguments;
        std::vector<std::pair<const char*, const char*>> variables;
        bool problem;
    };
    const Case cases[] = {
        {"nothing set", commandLine({}), {}, true},
        {"X11", commandLine({}), {{"DISPLAY", ":0"}}, false},
        {"Wayland", commandLine({}), {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"platform variable", commandLine({}), {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"platform option", commandLine({"-platform", "offscreen"}), {}, false},
        {"empty DISPLAY", commandLine({}), {{"DISPLAY", ""}}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QProcessEnvironment environment;
        for (const auto& [name, value] : each.variables) {
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        }
        const QString problem = displayProblem(each.arguments, environment);
        EXPECT_EQ(!problem.isEmpty(), each.problem) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QLatin1Char('\n')));
        if (each.problem) {
            // It says where to run the program, never to run it without a
            // screen: with nobody to answer the About box it would wait for ever.
            EXPECT_TRUE(problem.endsWith(
                QStringLiteral("run it where DISPLAY or WAYLAND_DISPLAY names a running display")))
                << problem.toStdString();
            EXPECT_FALSE(problem.contains(QStringLiteral("offscreen"))) << problem.toStdString();
        }
    }
}

TEST(CommandLineTest, ThePlatformTriedIsTheOneNamedLast) {
    struct Case {
        const char* what;
        QStringList arguments;
        const char* variable;  // QT_QPA_PLATFORM; null: unset
        const char* platform;
    };
    const Case cases[] = {
        {"nothing named", commandLine({}), nullptr, ""},
        {"the variable", commandLine({}), "offscreen", "offscreen"},
        {"the option", commandLine({"-platform", "bogus"}), nullptr, "bogus"},
        {"the option with two dashes", commandLine({"--platform", "bogus"}), nullptr, "bogus"},
        {"the option over the variable", commandLine({"-platform", "bogus"}), "offscreen", "bogus"},
        {"the last option", commandLine({"-platform", "xcb", "-platform", "vnc"}), nullptr, "vnc"},
        {"no value", commandLine({"-platform"}), "offscreen", ""},
        {"after --, a file", commandLine({"--", "-platform", "bogus"}), nullptr, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QProcessEnvironment environment;
        if (each.variable != nullptr) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               QString::fromLatin1(each.variable));
        }
        EXPECT_EQ(namedPlatform(each.arguments, environment), QString::fromLatin1(each.platform));
    }
}

TEST(CommandLineTest, APlatformThatFailsIsNamed) {
    const QString notFound =
        QStringLiteral("qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"");
    const QString notLoaded = QStringLiteral(
        "qt.qpa.plugin: Could not load the Qt platform plugin \"%1\" in \"\" even though it was "
        "found.");
    const QString fatal = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "minimal, offscreen, vnc, xcb.\n");
    const QString advice =
        QStringLiteral("run it where DISPLAY or WAYLAND_DISPLAY names a running display");
    struct Case {
        const char* what;
        QString platform;
        QStringList qtSaid;
        QString display;
        QString line;
    };
    const Case cases[] = {
        {"not installed",
         QStringLiteral("bogus"),
         {notFound, fatal},
         QString(),
         // The plugins without a screen are not offered: nobody could
         // answer the About box there.
         QStringLiteral("there is no window platform plugin \"bogus\"; those that can show "
                        "the window are vnc, xcb")},
        {"not installed, no list",
         QStringLiteral("bogus"),
         {notFound},
         QString(),
         QStringLiteral("there is no window platform plugin \"bogus\"")},
        {"X11 on no display",
         QStringLiteral("xcb"),
         {notLoaded.arg(QLatin1String("xcb")), fatal},
         QStringLiteral(":97"),
         QStringLiteral("the display :97 cannot be opened; ") + advice},
        {"Qt's choice on no display",
         QString(),
         {fatal},
         QString(),
         QStringLiteral("the display cannot be opened; ") + advice},
        {"another plugin that cannot start",
         QStringLiteral("wayland"),
         {notLoaded.arg(QLatin1String("wayland")), fatal},
         QString(),
         QStringLiteral("the window platform plugin \"wayland\" was found but could not start; ") +
             advice},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(platformFailure(each.platform, each.qtSaid, each.display), each.line);
    }
}

// The program itself, as the build made it.
QString programPath() { return QStringLiteral(QUELVAR_PROGRAM); }

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// The documentation's screenshot tool, which runs the real application.
QString screenshotToolPath() { return QStringLiteral(QUELVAR_SCREENSHOTS); }

ProgramRun runProgram(const QStringList& arguments, const QProcessEnvironment& environment,
                      const QString& program = programPath()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        return run;
    }
    // A window left open, or a dialog waiting for an answer, never finishes.
    run.finished = process.waitForFinished(15000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Our own lines on stderr (Qt's own warnings left out).
QStringList ourLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("quelvar: "))) {
            lines << line;
        }
    }
    return lines;
}

TEST(CommandLineTest, TheProgramSaysWhyItCannotStart) {
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << programPath().toStdString();
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing.txt"));
    // Opening it for reading would wait for a writer for ever.
    const QString pipe = QDir(folder.path()).filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.remove(QStringLiteral("DISPLAY"));
    offscreen.remove(QStringLiteral("WAYLAND_DISPLAY"));
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment noDisplay = offscreen;
    noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString dead = deadDisplayName();
    QProcessEnvironment deadDisplay = noDisplay;
    deadDisplay.insert(QStringLiteral("DISPLAY"), dead);

    QProcessEnvironment bogusPlatform = noDisplay;
    bogusPlatform.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("bogus"));

    struct Case {
        const char* what;
        QStringList arguments;
        QProcessEnvironment environment;
        int exitCode;
        const char* outPart;   // on stdout
        QString errPart;       // in our one line on stderr; empty: no line of ours
        bool advised = false;  // the line ends saying where to run the program
    };
    const QString advice =
        QStringLiteral("; run it where DISPLAY or WAYLAND_DISPLAY names a running display");
    const Case cases[] = {
        {"--help", {QStringLiteral("--help")}, noDisplay, 0, "[file]", QString()},
        {"--help names --course",
         {QStringLiteral("--help")},
         noDisplay,
         0,
         "--course <file|code>",
         QString()},
        {"--version", {QStringLiteral("--version")}, noDisplay, 0, "quelvar 1.0.0.1", QString()},
        {"no display",
         {},
         noDisplay,
         2,
         "",
         QStringLiteral("no display to show the window on"),
         true},
        {"a display that is not there",
         {},
         deadDisplay,
         2,
         "",
         QStringLiteral("display %1 cannot be opened").arg(dead),
         true},
        {"X11 named, on a display that is not there",
         {QStringLiteral("-platform"), QStringLiteral("xcb")},
         deadDisplay,
         2,
         "",
         QStringLiteral("display %1 cannot be opened").arg(dead),
         true},
        // The plugin that failed is named, with those that are there.
        {"a platform option naming no plugin",
         {QStringLiteral("-platform"), QStringLiteral("bogus")},
         noDisplay,
         2,
         "",
         QStringLiteral(
             "there is no window platform plugin \"bogus\"; those that can show the window are ")},
        {"the option over the environment",
         {QStringLiteral("--platform"), QStringLiteral("bogus")},
         offscreen,
         2,
         "",
         QStringLiteral("there is no window platform plugin \"bogus\"")},
        {"the environment naming no plugin",
         {},
         bogusPlatform,
         2,
         "",
         QStringLiteral("there is no window platform plugin \"bogus\"")},
        {"a missing file", {missing}, offscreen, 1, "", missing},
        {"a folder", {folder.path()}, offscreen, 1, "", QStringLiteral("not a regular file")},
        {"a named pipe", {pipe}, offscreen, 1, "", QStringLiteral(": not a regular file")},
        {"an unknown option",
         {QStringLiteral("--bogus")},
         offscreen,
         1,
         "",
         QStringLiteral("bogus")},
        {"two files", {missing, missing}, offscreen, 1, "", QStringLiteral("at most one file")},
        // A course that cannot be read starts nothing, as such a file.
        {"a course code that does not check out",
         {QStringLiteral("--course"), QStringLiteral("QC1-03NQK8N-020-070-T0060-2")},
         offscreen,
         1,
         "",
         QStringLiteral("cannot start the course: course code \"QC1-03NQK8N-020-070-T0060-2\": "
                        "the course code does not check out")},
        {"a course file that is a folder",
         {QStringLiteral("--course"), folder.path()},
         offscreen,
         1,
         "",
         QStringLiteral("cannot start the course: ") + folder.path() +
             QStringLiteral(": not a regular file")},
        {"a course file that is a named pipe",
         {QStringLiteral("--course"), pipe},
         offscreen,
         1,
         "",
         QStringLiteral(": not a regular file")},
        {"--course without its value",
         {QStringLiteral("--course")},
         offscreen,
         1,
         "",
         QStringLiteral("course")},
        // Without a display a wrong command line is named first, as it is
        // with one; Qt's own options are no wrong ones.
        {"an unknown option without a display",
         {QStringLiteral("--bogus")},
         noDisplay,
         1,
         "",
         QStringLiteral("bogus")},
        {"a platform and an unknown option without a display",
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
         noDisplay,
         1,
         "",
         QStringLiteral("bogus")},
        {"Qt's own options without a display",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse")},
         noDisplay,
         2,
         "",
         QStringLiteral("no display to show the window on"),
         true},
        {"a missing file without a display",
         {missing},
         noDisplay,
         2,
         "",
         QStringLiteral("no display to show the window on"),
         true},
        // Offscreen, a file that cannot be opened is told on stderr alone:
        // no box waits for an answer (the run would not finish).
        {"a missing file named with the platform",
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), missing},
         noDisplay,
         1,
         "",
         missing},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const ProgramRun run = runProgram(each.arguments, each.environment);
        ASSERT_TRUE(run.finished) << "still running: a window or dialog was left open";
        EXPECT_EQ(run.exitCode, each.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(each.outPart))) << run.out.toStdString();
        const QStringList ours = ourLines(run.err);
        if (each.errPart.isEmpty()) {
            EXPECT_TRUE(ours.isEmpty()) << run.err.toStdString();
        } else {
            ASSERT_EQ(ours.size(), 1) << run.err.toStdString();
            EXPECT_TRUE(ours[0].contains(each.errPart)) << ours[0].toStdString();
            // Without a display the line ends saying where to run it.
            EXPECT_EQ(ours[0].endsWith(advice), each.advised) << ours[0].toStdString();
            EXPECT_FALSE(ours[0].contains(QStringLiteral("offscreen"))) << ours[0].toStdString();
        }
        // Qt's abort message never shows.
        EXPECT_FALSE(run.err.contains(QStringLiteral("Aborted"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("could not be initialized")))
            << run.err.toStdString();
    }
}

// The options a normal start leaves to Qt are left to it beside --help and
// --version too: the text is the one without them, and the exit status 0.
TEST(CommandLineTest, HelpAndVersionTakeQtsOwnOptions) {
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << programPath().toStdString();
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove(QStringLiteral("DISPLAY"));
    noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
    noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const ProgramRun help = runProgram({QStringLiteral("--help")}, noDisplay);
    const ProgramRun version = runProgram({QStringLiteral("--version")}, noDisplay);
    ASSERT_EQ(help.exitCode, 0);
    ASSERT_TRUE(help.out.contains(QStringLiteral("--course <file|code>")))
        << help.out.toStdString();
    ASSERT_EQ(version.exitCode, 0);
    ASSERT_EQ(version.out, QStringLiteral("quelvar 1.0.0.1\n"));

    const QStringList qtOptions[] = {
        {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        {QStringLiteral("--platform"), QStringLiteral("offscreen")},
        {QStringLiteral("-style"), QStringLiteral("Fusion")},
        {QStringLiteral("-style=Fusion")},
        {QStringLiteral("-stylesheet"), QStringLiteral("missing.qss")},
        {QStringLiteral("-reverse")},
        {QStringLiteral("-qwindowgeometry"), QStringLiteral("640x480+10+10")},
        {QStringLiteral("-display"), QStringLiteral(":97")},
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
         QStringLiteral("Fusion"), QStringLiteral("-nograb")},
    };
    for (const QStringList& options : qtOptions) {
        for (const ProgramRun* usual : {&help, &version}) {
            const QString asked =
                usual == &help ? QStringLiteral("--help") : QStringLiteral("--version");
            for (const bool optionsFirst : {true, false}) {
                const QStringList arguments =
                    optionsFirst ? options + QStringList{asked} : QStringList{asked} + options;
                SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
                const ProgramRun run = runProgram(arguments, noDisplay);
                ASSERT_TRUE(run.finished);
                EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
                EXPECT_EQ(run.out, usual->out);
                EXPECT_TRUE(ourLines(run.err).isEmpty()) << run.err.toStdString();
            }
        }
    }
}

TEST(CommandLineTest, AFileNamedInBytesThatAreNoUtf8IsTheFileTried) {
    QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path());
    // A folder and a named pipe, each named with Latin-1's e acute (no
    // UTF-8). Decoded, either name would be another that does not exist.
    ASSERT_EQ(::mkdir((base + "/caf\xe9").constData(), 0700), 0);
    ASSERT_EQ(::mkfifo((base + "/pip\xe9").constData(), 0600), 0);
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    struct Case {
        const char* what;
        const char* name;    // under the folder, as printf's format
        const char* reason;  // in our one line on stderr
    };
    const Case cases[] = {
        {"a folder", "caf\\351", "not a regular file"},
        {"a named pipe", "pip\\351", "not a regular file"},
        {"a missing file", "th\\351.txt", "No such file or directory"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // QProcess passes only text; the shell puts the bytes together.
        const ProgramRun run = runProgram(
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" \"$1/$(printf '%1')\"").arg(QLatin1String(each.name)),
             programPath(), folder.path()},
            offscreen, QStringLiteral("/bin/sh"));
        ASSERT_TRUE(run.finished) << "still running: a window or dialog was left open";
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        const QStringList ours = ourLines(run.err);
        ASSERT_EQ(ours.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(ours[0].contains(QLatin1String(each.reason))) << ours[0].toStdString();
        // The name as shown: decoded, with a replacement character.
        EXPECT_TRUE(ours[0].contains(QStringLiteral("\ufffd"))) << ours[0].toStdString();
    }
    // QTemporaryDir removes by decoded names, which name other files.
    ::rmdir((base + "/caf\xe9").constData());
    ::unlink((base + "/pip\xe9").constData());
}

TEST(CommandLineTest, TheScreenshotToolWritesThePictures) {
    ASSERT_TRUE(QFileInfo(screenshotToolPath()).isExecutable())
        << screenshotToolPath().toStdString();
    QTemporaryDir folder;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun run = runProgram({folder.path()}, offscreen, screenshotToolPath());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* name : {"startup.png", "shot.png", "group.png", "report.png", "course.png",
                             "scoresheet.png", "progress.png", "classresults.png"}) {
        SCOPED_TRACE(name);
        const QFileInfo picture(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(picture.exists());
        EXPECT_GT(picture.size(), 1000);
    }
}

TEST(CommandLineTest, TheScreenshotToolNeedsOneFolderAndNoDesktop) {
    QTemporaryDir scratch;
    const QString pictures = QDir(scratch.path()).filePath(QStringLiteral("pictures"));
    const QString plainFile = QDir(scratch.path()).filePath(QStringLiteral("plain"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Nothing names a platform or a display: the tool goes offscreen itself.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        bare.remove(QString::fromLatin1(name));
    }

    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        const char* errPart;  // empty: the pictures are written
    };
    const Case cases[] = {
        {"a folder", {pictures}, 0, ""},
        {"no folder", {}, 2, "usage: quelvar-screenshots FOLDER"},
        {"two folders", {pictures, pictures}, 2, "usage: quelvar-screenshots FOLDER"},
        {"a folder inside a file",
         {QDir(plainFile).filePath(QStringLiteral("sub"))},
         1,
         "quelvar-screenshots: cannot make"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const ProgramRun run = runProgram(each.arguments, bare, screenshotToolPath());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, each.exitCode) << run.err.toStdString();
        if (*each.errPart == '\0') {
            EXPECT_GT(QFileInfo(QDir(pictures).filePath(QStringLiteral("group.png"))).size(), 1000);
        } else {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(each.errPart))) << run.err.toStdString();
        }
    }
}

TEST(CommandLineTest, OnADoubleDensityScreenTheScopeStaysCrisp) {
    QTemporaryDir folder;
    // A screen with room for the main window at twice its size.
    const QString screens = QDir(folder.path()).filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"screens": [{"name": "double", "x": 0, "y": 0, "width": 1600, "height": 1400}]})");
    file.close();
    QProcessEnvironment doubled = QProcessEnvironment::systemEnvironment();
    doubled.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + screens);
    doubled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const ProgramRun run = runProgram({folder.path()}, doubled, screenshotToolPath());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(QDir(folder.path()).filePath(QStringLiteral("startup.png")));
    ASSERT_FALSE(shot.isNull());
    // The view's origin: where its dark green frame (along x = 400 from
    // y = 0, and along y = 350 from x = 0) begins on the screen.
    const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
    int left = picture.width();
    int top = picture.height();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFFu) == 0x006432u) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_LT(left, picture.width());
    ASSERT_EQ(left % 2, 0);
    ASSERT_EQ(top % 2, 0);
    // Each image pixel of the scope (view pixels 70 to 330 across, 10 to
    // 270 down) shows as a whole 2 x 2 block: no smoothing blends neighbours.
    int blended = 0;
    for (int y = top + 2 * 10; y < top + 2 * 270; y += 2) {
        for (int x = left + 2 * 70; x < left + 2 * 330; x += 2) {
            const QRgb colour = picture.pixel(x, y);
            blended += picture.pixel(x + 1, y) != colour || picture.pixel(x, y + 1) != colour ||
                       picture.pixel(x + 1, y + 1) != colour;
        }
    }
    EXPECT_EQ(blended, 0);
}

}  // namespace
