/*
 * Turns a subclass's table into CSV bytes, a PDF or a printout. A button's slot asks for the path
 * or the printer, then calls the matching public method, which fetches the content afresh from the
 * subclass and returns false with a reason on failure. The slots show that reason in a message, so
 * the public methods can be called without dialogs.
 */
#include "app/windows/tablewindow.h"

#include <QBoxLayout>
#include <QByteArray>
#include <QPushButton>

#include <utility>

#include "app/windows/filesaving.h"
#include "app/windows/savename.h"
#include "platform/files/savefile.h"

// Qt::Window keeps this a separate top-level window although it has a parent; without the flag it
// would be drawn inside the parent.
TableWindow::TableWindow(QString what, PrinterChoice printer, QWidget* parent)
    : QWidget(parent, Qt::Window), m_what(std::move(what)), m_printer(std::move(printer)) {}

bool TableWindow::saveCsv(const QString& path, QString* error) const {
    const std::string bytes = csv();
    return platform::saveFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                              error);
}

bool TableWindow::savePdf(const QString& path, QString* error) const {
    return saveTablePdf(path, printedTable(), error);
}

bool TableWindow::print(QPrinter& printer, QString* error) const {
    return printTable(printer, printedTable(), error);
}

QList<QPushButton*> TableWindow::addSaveAndPrintButtons(QBoxLayout& row, const QString& printTip) {
    const auto button = [&](const char* name, const QString& text, void (TableWindow::*handler)()) {
        auto* made = new QPushButton(text);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QPushButton::clicked, this, handler);
        row.addWidget(made);
        return made;
    };
    // A braced list is evaluated from left to right, so the buttons enter the row in this order
    // and the last one is Print, which gets the tooltip.
    QList<QPushButton*> made{button("saveCsv", tr("Save &CSV..."), &TableWindow::onSaveCsv),
                             button("savePdf", tr("Save &PDF..."), &TableWindow::onSavePdf),
                             button("print", tr("P&rint"), &TableWindow::onPrint)};
    made.constLast()->setToolTip(printTip);
    return made;
}

void TableWindow::saveAs(const QString& format, const QString& filter, const QString& suffix,
                         Writer write) {
    const QString path = askSaveName(this, {tr("Save %1 as %2").arg(m_what, format), filter, suffix,
                                            fileStem() + QLatin1Char('.') + suffix});
    QString error;
    // An empty path means that no name was chosen, and then nothing is written or reported.
    if (!path.isEmpty() && !(this->*write)(path, &error)) {
        tellSaveFailure(this, path, error);
    }
}

void TableWindow::onSaveCsv() {
    saveAs(QStringLiteral("CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"),
           &TableWindow::saveCsv);
}

void TableWindow::onSavePdf() {
    saveAs(QStringLiteral("PDF"), tr("PDF files (*.pdf)"), QStringLiteral("pdf"),
           &TableWindow::savePdf);
}

void TableWindow::onPrint() {
    // An empty std::function throws when called, so a missing printer choice is treated like one
    // that returns null: nothing is printed and no message appears.
    QPrinter* printer = m_printer ? m_printer() : nullptr;
    if (printer == nullptr) {
        return;
    }
    QString error;
    if (!print(*printer, &error)) {
        tellPrintFailure(this, error);
    }
}
