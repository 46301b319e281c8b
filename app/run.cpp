/*
 * Takes the program from its raw arguments to an exit code, trying the cheap exits first: help and
 * version, then a missing display. Only then is a QApplication built, inside a guard that swaps
 * Qt's message handler while the constructor runs. The handler and the guard share two file-level
 * pointers, so only one guard may be under construction at a time.
 */
#include "app/run.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/commandline.h"
#include "app/quelvarapp.h"
#include "res/resourcetable.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitNoDisplay = 2;

void sayError(const QString& message) {
    const std::string line = "quelvar: " + message.toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    return arguments;
}

// While the application object connects to the display, a platform that
// cannot start makes Qt end the process with a fatal message. That message,
// and the warnings before it, become one line of ours; when start-up goes
// well the warnings held back are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
// A Qt message handler is a plain function with no object of its own, so it finds the list through
// this pointer, which is null except while a GuardedApplication is being built.
QList<HeldMessage>* heldMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg) {
        const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
        const QString display = qEnvironmentVariable("DISPLAY");
        if (!platform.isEmpty()) {
            sayError(QStringLiteral("cannot start: the window platform \"%1\" is not available")
                         .arg(platform));
        } else {
            // With DISPLAY set to :5 the line says "the display :5"; when it is empty, the name
            // and its space drop out.
            sayError(QStringLiteral("cannot start: the display%1 cannot be opened; %2")
                         .arg(display.isEmpty() ? QString() : QStringLiteral(" ") + display,
                              DisplayAdvice()));
        }
        // Ends at once, without destructors or exit handlers, because the application object is
        // only half built; returning would let Qt abort the process.
        std::_Exit(kExitNoDisplay);
    }
    if (heldMessages != nullptr) {
        const QString category = context.category != nullptr ? QString::fromLatin1(context.category)
                                                             : QString();
        // The replay logs under the default category, so any other category is kept as a prefix in
        // the text.
        heldMessages->append(
            {type, category.isEmpty() || category == QLatin1String("default")
                       ? message
                       : category + QStringLiteral(": ") + message});
    }
}

class GuardedApplication {
public:
    GuardedApplication(int& argc, char** argv) : m_application(guard(argc), argv) {
        // The old handler must be back before the replay, or the messages would not reach it.
        qInstallMessageHandler(previousHandler);
        const QList<HeldMessage> held = std::move(m_held);
        heldMessages = nullptr;
        for (const HeldMessage& message : held) {
            switch (message.type) {
            case QtDebugMsg: qDebug("%s", qUtf8Printable(message.text)); break;
            case QtInfoMsg: qInfo("%s", qUtf8Printable(message.text)); break;
            case QtWarningMsg: qWarning("%s", qUtf8Printable(message.text)); break;
            default: qCritical("%s", qUtf8Printable(message.text)); break;
            }
        }
    }
    QApplication& Application() { return m_application; }

private:
    // Runs while m_application's arguments are evaluated, so the handler is in place before
    // QApplication's constructor starts. It returns the caller's own argc because QApplication
    // keeps a reference to it.
    int& guard(int& argc) {
        heldMessages = &m_held;
        previousHandler = qInstallMessageHandler(startupMessageHandler);
        return argc;
    }

    // Must stay declared before m_application: members are built in this order, and guard hands
    // out this list's address.
    QList<HeldMessage> m_held;
    QApplication m_application;
};

}  // namespace

void nameTheApplication() {
    const res::Version& version = res::VersionInfo();
    QCoreApplication::setApplicationName(QStringLiteral("quelvar"));
    QCoreApplication::setOrganizationName(QStringLiteral("quelvar"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(version.major)
                                                .arg(version.minor)
                                                .arg(version.patch)
                                                .arg(version.build));
}

int RunQuelvar(int argc, char** argv) {
    nameTheApplication();
    const QStringList rawArguments = argumentsOf(argc, argv);

    if (AsksForHelpOrVersion(rawArguments)) {
        // Help and version need no display: a core application serves them.
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(core);
        return 0;
    }

    const QString noDisplay =
        DisplayProblem(rawArguments, QProcessEnvironment::systemEnvironment());
    if (!noDisplay.isEmpty()) {
        sayError(QStringLiteral("cannot start: ") + noDisplay);
        return kExitNoDisplay;
    }

    GuardedApplication guarded(argc, argv);
    QApplication& application = guarded.Application();

    CCommandLineInfo info;
    QString error;
    // These arguments no longer hold the options QApplication took for itself, such as -platform.
    if (!ParseCommandLine(application.arguments(), info, &error)) {
        sayError(error);
        return kExitFailure;
    }

    // Declared after the guard, so it is destroyed first, while QApplication still exists.
    CQuelvarApp theApp;
    if (!theApp.InitInstance(info)) {
        sayError(theApp.StartupError());
        return kExitFailure;
    }
    return application.exec();
}
