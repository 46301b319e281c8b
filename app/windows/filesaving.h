#pragma once
// Saving what a window shows (a score sheet, a range card) to a file the
// user names (asked with askSaveName, app/windows/savename.h): the messages when a
// save or a print fails, through platform::runModal, and the names offered.
// The writes themselves go through the one saving path,
// platform/files/savefile.h.

#include <QString>

class QWidget;

// A message box over `parent`: "Cannot save <path>: <why>."
void tellSaveFailure(QWidget* parent, const QString& path, const QString& why);
// A message box over `parent`: "Nothing was printed: <why>."
void tellPrintFailure(QWidget* parent, const QString& why);

// A name for a file made of `text`: the characters a file name cannot hold
// (or that a shell would stumble over) become hyphens.
QString fileNameOf(const QString& text);
