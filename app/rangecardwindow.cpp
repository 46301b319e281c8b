/*
 * Shows a table of where shots land and which clicks correct them over a span of ranges, and saves
 * or prints it. Two inputs feed it: the view's state, through followSettings, and the three number
 * fields, through readFields. Each recomputes the rows when its input has really changed and then
 * calls showCard. Settings, span and rows therefore have to change together, since the screen, the
 * CSV file, the PDF file and the printer all draw on them. While the fields do not read, the last
 * good card stays and its buttons are disabled.
 */
#include "app/rangecardwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "app/filesaving.h"
#include "app/savename.h"
#include "app/shotdialog1.h"
#include "training/rangeentry.h"

namespace {

// The new widgets get their parent when the row's layout joins the window's. The buddy link lets
// the letter marked with & in the label move the focus to the field.
QLineEdit* addField(QHBoxLayout& row, const QString& label, const char* name, int value) {
    auto* caption = new QLabel(label);
    auto* field = new QLineEdit(QString::number(value));
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    caption->setBuddy(field);
    row.addWidget(caption);
    row.addWidget(field);
    return field;
}

// A field as the dialogs' integer fields read it; none, with the field's
// name and the dialogs' words, when it does not read.
std::optional<std::int32_t> readField(const QLineEdit& field, const QString& name, int lowest,
                                      int highest, QString* words) {
    // Held in a named variable because the string_view below points into it.
    const QByteArray text = field.text().toUtf8();
    const training::IntegerEntry entry = training::readIntegerEntry(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), lowest, highest);
    switch (entry.refusal) {
    // The words are written only on a refusal, so a caller can start with an empty string and find
    // it still empty when all went well.
    case training::EntryRefusal::None: return entry.value;
    case training::EntryRefusal::NotInteger:
        *words = RangeCardWindow::tr("%1: Please enter an integer.").arg(name);
        break;
    case training::EntryRefusal::OutOfBounds:
        *words = RangeCardWindow::tr("%1: Please enter an integer between %2 and %3.")
                     .arg(name)
                     .arg(lowest)
                     .arg(highest);
        break;
    }
    return std::nullopt;
}

// The order must match the column heads in printedTable; the table on screen and the printed one
// both take their cells from here.
QStringList cellsOf(const training::RangeCardRow& row) {
    return {QString::number(row.range), QString::number(row.dx), QString::number(row.dy),
            QString::number(row.elevationClicks), QString::number(row.windageClicks)};
}

}  // namespace

RangeCardWindow::RangeCardWindow(CShotDialog1& view, QString simulator, PrinterChoice printer,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_view(&view),
      m_simulator(std::move(simulator)),
      m_printer(std::move(printer)) {
    setObjectName(QStringLiteral("RangeCardWindow"));
    // Closing deletes the window, so it has to be created with new and not be used after it is
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Range Card - %1").arg(m_simulator));

    auto* column = new QVBoxLayout(this);
    m_settingsLabel = new QLabel;
    m_settingsLabel->setObjectName(QStringLiteral("settings"));
    m_settingsLabel->setTextFormat(Qt::PlainText);
    m_settingsLabel->setWordWrap(true);
    column->addWidget(m_settingsLabel);

    auto* fields = new QHBoxLayout;
    // The fields start from the span's initial values. Their textChanged signals are connected
    // further down, so filling them here does not run readFields before the rest of the window
    // exists.
    m_from = addField(*fields, tr("&From (m):"), "from", m_span.from);
    m_to = addField(*fields, tr("&To (m):"), "to", m_span.to);
    m_step = addField(*fields, tr("&Step (m):"), "step", m_span.step);
    fields->addStretch(1);
    column->addLayout(fields);
    m_word = new QLabel;
    m_word->setObjectName(QStringLiteral("cardWord"));
    m_word->setTextFormat(Qt::PlainText);
    m_word->hide();
    column->addWidget(m_word);

    m_table = new QTableWidget(0, 5);
    m_table->setObjectName(QStringLiteral("cardTable"));
    // Taken from printedTable so that screen and paper use the same heads. No rows or settings
    // have been read yet, but only the heads and, below, the footer are used.
    m_table->setHorizontalHeaderLabels(printedTable().columns);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(m_table, 1);
    auto* legend = new QLabel(printedTable().footer.join(QLatin1Char('\n')));
    legend->setObjectName(QStringLiteral("legend"));
    legend->setWordWrap(true);
    column->addWidget(legend);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text, auto handler) {
        auto* made = new QPushButton(text);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QPushButton::clicked, this, handler);
        buttons->addWidget(made);
        return made;
    };
    // The buttons gathered in m_cardButtons are those readFields disables while there is no valid
    // span. Close is left out, so it stays usable.
    m_cardButtons << button("saveCsv", tr("Save &CSV..."), &RangeCardWindow::onSaveCsv);
    m_cardButtons << button("savePdf", tr("Save &PDF..."), &RangeCardWindow::onSavePdf);
    QPushButton* printButton = button("print", tr("P&rint"), &RangeCardWindow::onPrint);
    printButton->setToolTip(tr("Print the card on the printer chosen in Print Setup"));
    m_cardButtons << printButton;
    buttons->addStretch(1);
    button("close", tr("Close"), &QWidget::close);
    column->addLayout(buttons);

    for (QLineEdit* field : {m_from, m_to, m_step}) {
        connect(field, &QLineEdit::textChanged, this, &RangeCardWindow::readFields);
    }
    connect(&view, &CShotDialog1::stateChanged, this, &RangeCardWindow::followSettings);
    // The first card is made here because followSettings runs only when the view reports a change.
    m_settings = training::settingsOf(view.state());
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
    resize(520, 460);
}

RangeCardWindow::~RangeCardWindow() = default;

// Serves the label above the table and the head of the printed card, so the two agree.
QString RangeCardWindow::settingsLine() const {
    return tr("Zero %1 m, elevation %2 clicks, windage %3 clicks, wind %4 MPH at %5 degrees")
        .arg(m_settings.zeroRange)
        .arg(m_settings.elevation)
        .arg(m_settings.windage)
        .arg(static_cast<int>(m_settings.windSpeed))
        .arg(static_cast<int>(m_settings.windDirection));
}

void RangeCardWindow::followSettings() {
    // Without a view the card keeps its last settings and rows, and can still be saved or printed.
    if (!m_view) {
        return;
    }
    const training::ShotSettings now = training::settingsOf(m_view->state());
    // A report of change that leaves the shot settings equal would give the same rows, so the
    // table is not rebuilt.
    if (now == m_settings) {
        return;
    }
    m_settings = now;
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
}

void RangeCardWindow::readFields() {
    // The fields are read in order, and the first that does not read is
    // the one named.
    QString words;
    std::optional<training::RangeSpan> span;
    // Nested so that a field is read only when those before it did; words then holds the first
    // refusal and is not overwritten by a later one.
    if (const auto from = readField(*m_from, tr("From (m)"), training::kNearestCardRange,
                                    training::kFarthestCardRange, &words)) {
        if (const auto to = readField(*m_to, tr("To (m)"), training::kNearestCardRange,
                                      training::kFarthestCardRange, &words)) {
            if (const auto step =
                    readField(*m_step, tr("Step (m)"), 1, training::kLongestCardStep, &words)) {
                // Each field may be within its bounds and the pair still be wrong: From 300 with
                // To 200 is refused, while equal values pass.
                if (*from > *to) {
                    words = tr("From (m): %1 is beyond To (m), %2.").arg(*from).arg(*to);
                } else {
                    span = training::RangeSpan{*from, *to, *step};
                }
            }
        }
    }
    const bool reads = span.has_value();
    // With a valid span words is empty, so this also clears the message of an earlier refusal.
    m_word->setText(words);
    m_word->setVisible(!reads);
    for (QPushButton* button : m_cardButtons) {
        button->setEnabled(reads);
    }
    // Comes after the buttons are updated. When 100 is changed to 10x and back to 100, the first
    // edit disables them, and the second enables them again and returns here, as the span is the
    // one already shown.
    if (!reads || *span == m_span) {
        return;
    }
    // Reached only with a valid span that differs, so m_span never holds a half-typed entry.
    m_span = *span;
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
}

void RangeCardWindow::showCard() {
    m_settingsLabel->setText(settingsLine());
    // Set before the cells are filled, because the table has no place for an item beyond its row
    // count. A smaller count also removes the surplus rows of a longer card.
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const QStringList cells = cellsOf(m_rows[static_cast<std::size_t>(row)]);
        for (int cell = 0; cell < cells.size(); ++cell) {
            auto* item = new QTableWidgetItem(cells[cell]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // leaks nothing.
            m_table->setItem(row, cell, item);
        }
    }
    // Measured last, when the new cells are in place.
    m_table->resizeColumnsToContents();
}

// Built afresh on each call from the current settings, span and rows, so a PDF or print matches
// the card as it stands at that moment.
PrintedTable RangeCardWindow::printedTable() const {
    PrintedTable table;
    table.title = tr("Range Card");
    table.lines << settingsLine()
                << tr("Ranges %1 to %2 m in steps of %3 m, from %4")
                       .arg(m_span.from)
                       .arg(m_span.to)
                       .arg(m_span.step)
                       .arg(m_simulator);
    table.columns << tr("Range (m)") << tr("dx (px)") << tr("dy (px)") << tr("Elevation (clicks)")
                  << tr("Windage (clicks)");
    // One entry for each column; it has to grow with the heads above and with cellsOf.
    table.rightAligned = {true, true, true, true, true};
    for (const training::RangeCardRow& row : m_rows) {
        table.rows << cellsOf(row);
    }
    table.footer
        << tr("dx, dy: where the shot lands from the point of aim, in view pixels, right and "
              "down")
        << tr("Elevation, Windage: the clicks to dial that put the shot nearest the point of aim");
    return table;
}

bool RangeCardWindow::saveCsv(const QString& path, QString* error) const {
    // Written from the rows themselves and not from printedTable, so changes to the title, lines
    // or footer there do not reach the CSV file.
    const std::string csv = training::writeRangeCardCsv(m_rows);
    return saveFileWhole(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), error);
}

bool RangeCardWindow::savePdf(const QString& path, QString* error) const {
    return saveTablePdf(path, printedTable(), error);
}

bool RangeCardWindow::print(QPrinter& printer, QString* error) const {
    return printTable(printer, printedTable(), error);
}

void RangeCardWindow::onSaveCsv() {
    const QString path = askSaveName(
        this, {tr("Save Range Card as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"),
               fileNameOf(tr("Range card %1").arg(m_simulator)) + QStringLiteral(".csv")});
    QString error;
    // An empty path ends the handler without a write or a message; the test must stand first so
    // that saveCsv is not called with it.
    if (!path.isEmpty() && !saveCsv(path, &error)) {
        tellSaveFailure(this, path, error);
    }
}

void RangeCardWindow::onSavePdf() {
    // The suffix is added after fileNameOf has done its work, so that only the title and the
    // simulator's name are altered.
    const QString path = askSaveName(
        this, {tr("Save Range Card as PDF"), tr("PDF files (*.pdf)"), QStringLiteral("pdf"),
               fileNameOf(tr("Range card %1").arg(m_simulator)) + QStringLiteral(".pdf")});
    QString error;
    if (!path.isEmpty() && !savePdf(path, &error)) {
        tellSaveFailure(this, path, error);
    }
}

void RangeCardWindow::onPrint() {
    // Asked for at each click, so a printer chosen after the window opened is the one used. The
    // pointer is only borrowed. With no chooser, or none chosen, nothing is printed and no message
    // appears.
    QPrinter* printer = m_printer ? m_printer() : nullptr;
    if (printer == nullptr) {
        return;
    }
    QString error;
    // The reason for a failure comes back in error and is shown over this window, which stays open
    // for another try.
    if (!print(*printer, &error)) {
        tellPrintFailure(this, error);
    }
}
