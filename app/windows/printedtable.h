#pragma once
// What the score sheet and the range card put on paper and into PDF files:
// a table of text laid out on pages (a title, lines under it, the columns'
// names, the rows, lines after them).
//
// Every text is drawn as text, so a PDF's rows can be selected, searched and
// read back (pdftotext reads them one row a line). The table breaks onto as
// many pages as its rows need, with the columns' names again at the top of
// each.

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

struct PrintedTable {
    QString title;
    QStringList lines;         // under the title: what the table is of
    QStringList columns;       // the columns' names
    QList<bool> rightAligned;  // per column; numbers are, words are not
    QList<QStringList> rows;
    QStringList footer;  // after the rows: the totals, a legend
};

// Lays `table` out on `device`, a printer or a PDF writer, from its first
// page on. False, with the reason in `error`, when the device does not let
// itself be painted on.
bool paintTable(QPagedPaintDevice& device, const PrintedTable& table, QString* error);

// `table` printed on `printer` as it is set up (Print Setup's choice).
bool printTable(QPrinter& printer, const PrintedTable& table, QString* error);

// `table` as a PDF file at `path` (A4, the title as the document's title),
// through the one saving path (platform/files/savefile.h): a save that fails
// leaves `path` as it was, and says why in `error`.
bool saveTablePdf(const QString& path, const PrintedTable& table, QString* error);
