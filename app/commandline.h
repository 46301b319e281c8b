#pragma once
// The command line: quelvar [FILE], --help, --version, and the checks made
// before any window can exist (is there a display at all?).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// What the command line asks for.
struct CCommandLineInfo {
    // A file to open in the first simulator window (its content is never
    // read); empty for a new, untitled simulator.
    QString m_fileName;
};

// The program's options and arguments, for parsing and for --help.
void describeCommandLine(QCommandLineParser& parser);

// Whether the arguments ask for --help or --version, which need no display.
bool asksForHelpOrVersion(const QStringList& arguments);

// Fills `info` from `arguments` (Qt's own options already taken out). False,
// with a one-line reason in `error`, for an unknown option or more than one
// file.
bool ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info, QString* error);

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
