#pragma once
// Asking where to write a file, through the modal door as every question of
// the program is: the file dialog, then, for a file that is there already,
// whether to replace it. Every save of the program's own windows asks this
// way: the history's export, the Progress window's charts, the score
// sheet's and the range card's saves.

#include <QString>

class QWidget;

struct SaveQuestion {
    QString caption;    // the dialog's title: "Export History"
    QString filter;     // "CSV files (*.csv)"
    QString suffix;     // added to a name typed without one: "csv"
    QString suggested;  // the file offered first, a path or a bare name
};

// The file chosen, or empty when the dialog was cancelled or replacing the
// file found there was declined.
QString askSaveName(QWidget* parent, const SaveQuestion& question);

// Says in a box, run through the modal door, why a file was not written.
// `name` is the box's object name.
void reportWriteFailure(QWidget* parent, const QString& name, const QString& caption,
                        const QString& text);
