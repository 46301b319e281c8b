#pragma once
// Saving what a window shows (a score sheet, a range card) to a file the
// user names: the save dialog, the question before a file is replaced, the
// message when a save fails, all through platform::runModal; and the write
// itself, to a temporary file beside the name chosen that is renamed over it
// only once whole, so a save that fails never leaves half a file there.

#include <QByteArray>
#include <QString>

class QWidget;

// A file name for saving, chosen in a save dialog over `parent` that offers
// `suggested` first and adds the filter's suffix to a name without one; then,
// when the file exists, a question whether to replace it. Empty when the user
// cancelled either.
QString chooseSavePath(QWidget* parent, const QString& title, const QString& filter,
                       const QString& suggested);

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
