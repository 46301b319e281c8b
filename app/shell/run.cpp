#include "app/shell/run.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/shell/commandline.h"
#include "app/shell/quelvarapp.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitNoDisplay = 2;

// The program's one voice on stderr: every line of ours there is
// "quelvar: " and the message.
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

// Qt's messages while the application object connects to the display. A
// platform that cannot start makes Qt end the process with a fatal message;
// that message, and the warnings before it, become one line of ours (exit
// code 2). When start-up goes well, release() passes the messages held back
// on as they came; the destructor does so if release() was not called.
class StartupMessages {
public:
    // `platform` is the plugin the command line or the environment named
    // (namedPlatform), for the line that says why it failed.
    explicit StartupMessages(QString platform) : m_platform(std::move(platform)) {
        s_holder = this;
        m_previous = qInstallMessageHandler(&StartupMessages::handle);
    }
    ~StartupMessages() {
        if (s_holder == this) {
            release();
        }
    }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // Puts the handler from before back and passes the held messages to it.
    void release() {
        qInstallMessageHandler(m_previous);
        s_holder = nullptr;
        const QList<HeldMessage> held = std::move(m_held);
        for (const HeldMessage& message : held) {
            switch (message.type) {
            case QtDebugMsg: qDebug("%s", qUtf8Printable(message.text)); break;
            case QtInfoMsg: qInfo("%s", qUtf8Printable(message.text)); break;
            case QtWarningMsg: qWarning("%s", qUtf8Printable(message.text)); break;
            default: qCritical("%s", qUtf8Printable(message.text)); break;
            }
        }
    }

private:
    struct HeldMessage {
        QtMsgType type;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (s_holder == nullptr) {
            if (type == QtFatalMsg) {
                sayError(QStringLiteral("cannot start: ") + message);
                std::_Exit(kExitNoDisplay);
            }
            return;
        }
        if (type == QtFatalMsg) {
            QStringList said;
            for (const HeldMessage& held : s_holder->m_held) {
                said << held.text;
            }
            said << message;
            sayError(QStringLiteral("cannot start: ") +
                     platformFailure(s_holder->m_platform, said, qEnvironmentVariable("DISPLAY")));
            std::_Exit(kExitNoDisplay);
        }
        const QString category =
            context.category != nullptr ? QString::fromLatin1(context.category) : QString();
        s_holder->m_held.append({type, category.isEmpty() || category == QLatin1String("default")
                                           ? message
                                           : category + QStringLiteral(": ") + message});
    }

    // Qt calls a plain function with no room for an object: it finds the
    // one holding the messages here.
    static inline StartupMessages* s_holder = nullptr;

    QString m_platform;
    QtMessageHandler m_previous = nullptr;
    QList<HeldMessage> m_held;
};

}  // namespace

bool showsStartupFailures(const QString& platformName) {
    return platformName == QLatin1String("xcb") ||
           platformName.startsWith(QLatin1String("wayland"));
}

int reportStartupFailure(const QString& message, const QString& platformName) {
    sayError(message);
    if (showsStartupFailures(platformName)) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("quelvar"), message, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("StartupFailed"));
        platform::runModal(box);
    }
    return kExitFailure;
}

void nameTheApplication() {
    const res::Version& version = res::versionInfo();
    QCoreApplication::setApplicationName(QStringLiteral("quelvar"));
    QCoreApplication::setOrganizationName(QStringLiteral("quelvar"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(version.major)
                                                .arg(version.minor)
                                                .arg(version.patch)
                                                .arg(version.build));
}

int runQuelvar(int argc, char** argv) {
    nameTheApplication();
    const QStringList rawArguments = argumentsOf(argc, argv);

    if (asksForHelpOrVersion(rawArguments)) {
        // Help and version need no display: a core application serves them.
        // It takes none of the options a widget application takes for
        // itself, which a normal start accepts: they are left out here as
        // that application would take them out.
        QCoreApplication core(argc, argv);
        const QStringList arguments = withoutQtOptions(core.arguments());
        QCommandLineParser parser;
        describeCommandLine(parser);
        if (!parser.parse(arguments)) {
            sayError(parser.errorText());
            return kExitFailure;
        }
        parser.process(arguments);
        return 0;
    }

    const QString noDisplay =
        displayProblem(rawArguments, QProcessEnvironment::systemEnvironment());
    if (!noDisplay.isEmpty()) {
        // The command line is read all the same, without Qt's own options,
        // so that a wrong one is named as it is where there is a display.
        CCommandLineInfo unused;
        QString error;
        if (!ParseCommandLine(withoutQtOptions(rawArguments), unused, &error)) {
            sayError(error);
            return kExitFailure;
        }
        sayError(QStringLiteral("cannot start: ") + noDisplay);
        return kExitNoDisplay;
    }

    StartupMessages startupMessages(
        namedPlatform(rawArguments, QProcessEnvironment::systemEnvironment()));
    QApplication application(argc, argv);
    startupMessages.release();

    // Qt has taken its own options out of argv; what is left is read from
    // its bytes, so a file whose name is no UTF-8 is still the file opened.
    QList<QByteArray> arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QByteArray(argv[index]);
    }
    CCommandLineInfo info;
    QString error;
    if (!ParseCommandLine(arguments, info, &error)) {
        return reportStartupFailure(error, QGuiApplication::platformName());
    }

    CQuelvarApp theApp;
    if (!theApp.InitInstance(info)) {
        return reportStartupFailure(theApp.startupError(), QGuiApplication::platformName());
    }
    return application.exec();
}
