#pragma once
// The program from its command line to its exit code.

#include <QString>

// The program's name, organisation and version, as --version shows them and
// the rest of Qt sees them; set before any application object is made.
void nameTheApplication();

// Handles --help and --version, refuses to start without a display (one
// line on stderr, exit code 2, unless the command line itself is wrong:
// that is named first, exit code 1), builds the application and runs it. A
// file named on the command line that cannot be opened ends the program with
// exit code 1 and a message naming the file, as does a bad command line; see
// reportStartupFailure.
int runQuelvar(int argc, char** argv);

// Whether a start-up failure is shown in a message box on the window platform
// named (Qt's platform name): on a real one, xcb or wayland, where the user may
// have started the program from a launcher or a file manager and has no
// terminal to read; not offscreen or on the like, where no test or tool may
// wait on a box.
bool showsStartupFailures(const QString& platformName);

// Ends a start-up that failed once the application exists: `message` as one
// line of ours on stderr, and where showsStartupFailures says so also in a
// message box, run modally. Returns the exit code, 1.
int reportStartupFailure(const QString& message, const QString& platformName);
