#pragma once
// The command line: quelvar [--course FILE|CODE] [FILE], --help, --version,
// and the checks made before any window can exist (is there a display at
// all?).

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// What the command line asks for.
struct CCommandLineInfo {
    // A file to open in the first simulator window (its content is never
    // read), as decoded for display; empty for a new, untitled simulator.
    QString m_fileName;
    // The same name byte for byte as the system has it, which is what is
    // opened: a name that is no UTF-8 decodes with a loss, and the decoded
    // text would name another file. Empty: encode m_fileName.
    QByteArray m_encodedFileName;
    // --course: a course to run in the first simulator, a course file when a
    // path of that name exists, a course code otherwise; empty for none.
    QString m_course;
    // Its bytes as the system has them, as for the file. Empty: encode m_course.
    QByteArray m_encodedCourse;
};

// The program's options and arguments, for parsing and for --help.
void describeCommandLine(QCommandLineParser& parser);

// Whether the arguments ask for --help or --version, which need no display;
// Qt's own options (withoutQtOptions) may stand anywhere beside them.
bool asksForHelpOrVersion(const QStringList& arguments);

// Fills `info` from `arguments` (Qt's own options already taken out). False,
// with a one-line reason in `error`, for an unknown option, more than one
// file, or --course without its value.
bool ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info, QString* error);
// The same from the arguments' own bytes (the program's argv once Qt has
// taken its options out), keeping the file's name exactly as given.
bool ParseCommandLine(const QList<QByteArray>& arguments, CCommandLineInfo& info, QString* error);

// The arguments without the options that Qt's application object takes for
// itself (-platform NAME, -style NAME, -reverse and the rest), as
// QApplication::arguments() gives them once it exists; for reading the
// command line before there is one.
QStringList withoutQtOptions(const QStringList& arguments);

// Why no window can be shown, in one line; empty when a display (or a
// platform chosen with QT_QPA_PLATFORM or -platform) is there to try.
QString displayProblem(const QStringList& arguments, const QProcessEnvironment& environment);

// What to do about a missing display, for the end of the line that says so:
// the program is only of use where its window can be seen.
QString displayAdvice();

// The window platform plugin that Qt will try: the one named after the last
// -platform (or --platform) before "--", else QT_QPA_PLATFORM; empty when
// neither names one and Qt chooses.
QString namedPlatform(const QStringList& arguments, const QProcessEnvironment& environment);

// Why the window platform could not start, in one line: `platform` as
// namedPlatform gives it, `qtSaid` Qt's messages meanwhile (its fatal one
// last), `display` the DISPLAY variable. Names the plugin that failed: one
// that is not installed (with those installed that show a window), one that
// was found but could not start, or, for X11 and Qt's own choice, the
// display that cannot be opened (ending with displayAdvice).
QString platformFailure(const QString& platform, const QStringList& qtSaid, const QString& display);
