#pragma once
// Saving what a window shows (a score sheet, a range card) to a file the
// user names (asked with askSaveName, app/windows/savename.h): the message when a
// save fails, through platform::runModal, and the write itself, to a
// temporary file beside the name chosen that is renamed over it only once
// whole, so a save that fails never leaves half a file there.

#include <QByteArray>
#include <QString>

class QWidget;

// `bytes` as the file at `path`, written whole or not at all. False, with
// the reason in `error`, when it was not written; `path` is then as it was.
bool saveFileWhole(const QString& path, const QByteArray& bytes, QString* error);

// A message box over `parent`: "Cannot save <path>: <why>."
void tellSaveFailure(QWidget* parent, const QString& path, const QString& why);
// A message box over `parent`: "Nothing was printed: <why>."
void tellPrintFailure(QWidget* parent, const QString& why);

// A name for a file made of `text`: the characters a file name cannot hold
// (or that a shell would stumble over) become hyphens.
QString fileNameOf(const QString& text);
