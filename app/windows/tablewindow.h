#pragma once
// What the score sheet's and the range card's windows share: a table of
// text beside the main window (not modal) that is saved as CSV and as PDF,
// and printed on the printer chosen in Print Setup. Each window gives its
// table, its CSV and its names; the saving and printing are done here.
//
// Saves go through the one saving path (platform/files/savefile.h): only
// onto a regular file or a new name, whole or not at all; one that fails
// leaves that name as it was, and a message box says why. An existing file
// is replaced only after asking.
// Every modal run (the file dialogs, the questions, the messages) goes
// through platform::runModal.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "app/windows/printedtable.h"

class QBoxLayout;
class QPrinter;
class QPushButton;

class TableWindow : public QWidget {
    Q_OBJECT
public:
    // The printer to print on, as Print Setup chose it (asking for one first
    // when none has been chosen); null when there is none to print on.
    using PrinterChoice = std::function<QPrinter*()>;

    // What is printed and put in the PDF.
    virtual PrintedTable printedTable() const = 0;

    // The buttons' work, without their dialogs: false, with the reason in
    // `error`, when nothing was written.
    bool saveCsv(const QString& path, QString* error) const;
    bool savePdf(const QString& path, QString* error) const;
    bool print(QPrinter& printer, QString* error) const;

    // The buttons: each asks for what it needs through a modal run.
    void onSaveCsv();
    void onSavePdf();
    void onPrint();

protected:
    // A window of its own over `parent`, which owns it; `what` names the
    // table in the save dialogs' titles ("Save Score Sheet as CSV").
    TableWindow(QString what, PrinterChoice printer, QWidget* parent);

    // The Save CSV..., Save PDF... and Print buttons, added to `row` in that
    // order; `printTip` is Print's tooltip.
    QList<QPushButton*> addSaveAndPrintButtons(QBoxLayout& row, const QString& printTip);

    // The bytes of the CSV file.
    virtual std::string csv() const = 0;
    // The file name a save dialog offers first, without its suffix.
    virtual QString fileStem() const = 0;

private:
    using Writer = bool (TableWindow::*)(const QString& path, QString* error) const;
    // Asks for a file (the title names the table and `format`), writes it
    // with `write`, and says why when that fails.
    void saveAs(const QString& format, const QString& filter, const QString& suffix, Writer write);

    QString m_what;
    PrinterChoice m_printer;
};
