#pragma once
// The program from its command line to its exit code.

// The program's name, organisation and version, as --version shows them and
// the rest of Qt sees them; set before any application object is made.
void nameTheApplication();

// Handles --help and --version, refuses to start without a display (one
// line on stderr, exit code 2), builds the application and runs it. A file
// named on the command line that cannot be opened ends the program with one
// line on stderr naming the file and exit code 1, as does a bad command line.
int runQuelvar(int argc, char** argv);
