/*
 * Keeps a table of impacts and clicks per range in step with one simulator view and three number
 * fields. Its state is m_settings, m_span and the m_rows computed from them: followSettings takes
 * new settings from the view, readFields takes a new span, and both recompute m_rows before
 * showCard lays them out. showCard also runs by itself when the wind drill is switched, since that
 * changes what may be seen but not the rows. Saving and printing work from the same state, through
 * csv and printedTable.
 */
#include "app/windows/rangecardwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "app/simulator/shotdialog1.h"
#include "app/simulator/wholenumberfield.h"
#include "app/windows/filesaving.h"

namespace {

// The caption is the field's buddy, so the letter marked with & in its text moves the focus there.
// The widgets get their parent when the row's layout joins the window's.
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
    const std::optional<int> value = readWholeNumber(field, lowest, highest, words);
    if (!value) {
        *words = RangeCardWindow::tr("%1: %2").arg(name, *words);
    }
    return value;
}

// The order here is the order of the headings in printedTable, and showCard hides cells 1 and 4 by
// number: a column added or moved must change in all three places.
QStringList cellsOf(const training::RangeCardRow& row) {
    return {QString::number(row.range), QString::number(row.dx), QString::number(row.dy),
            QString::number(row.elevationClicks), QString::number(row.windageClicks)};
}

}  // namespace

RangeCardWindow::RangeCardWindow(CShotDialog1& view, QString simulator, PrinterChoice printer,
                                 QWidget* parent)
    : TableWindow(tr("Range Card"), std::move(printer), parent),
      m_view(&view),
      m_simulator(std::move(simulator)) {
    setObjectName(QStringLiteral("RangeCardWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Range Card - %1").arg(m_simulator));

    auto* column = new QVBoxLayout(this);
    m_settingsLabel = new QLabel;
    m_settingsLabel->setObjectName(QStringLiteral("settings"));
    m_settingsLabel->setTextFormat(Qt::PlainText);
    m_settingsLabel->setWordWrap(true);
    column->addWidget(m_settingsLabel);

    auto* fields = new QHBoxLayout;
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
    m_hiddenWord = new QLabel(
        tr("Wind Drill is on: the card's wind and windage are hidden until it is turned off."));
    m_hiddenWord->setObjectName(QStringLiteral("windHidden"));
    m_hiddenWord->setWordWrap(true);
    m_hiddenWord->hide();
    column->addWidget(m_hiddenWord);

    m_table = new QTableWidget(0, 5);
    m_table->setObjectName(QStringLiteral("cardTable"));
    // Asked for while m_settings and m_rows are still unfilled; only the headings are used here,
    // and the footer below, which depend on neither.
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
    m_cardButtons =
        addSaveAndPrintButtons(*buttons, tr("Print the card on the printer chosen in Print Setup"));
    buttons->addStretch(1);
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    column->addLayout(buttons);

    // Connected only after addField has put the starting span in the fields, so that filling them
    // does not call readFields on a half-built window.
    for (QLineEdit* field : {m_from, m_to, m_step}) {
        connect(field, &QLineEdit::textChanged, this, &RangeCardWindow::readFields);
    }
    connect(&view, &CShotDialog1::stateChanged, this, &RangeCardWindow::followSettings);
    connect(&view, &CShotDialog1::windDrillChanged, this, &RangeCardWindow::showCard);
    // The first card is computed here, as the signals tell only of later changes. showCard needs
    // the labels, the table and m_cardButtons, so it comes after all of them are made.
    m_settings = training::settingsOf(view.state());
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
    resize(520, 460);
}

RangeCardWindow::~RangeCardWindow() = default;

CShotDialog1* RangeCardWindow::view() const { return m_view; }

// m_view turns null when the simulator's view is destroyed, so it is tested before the session is
// asked; without a view the answer is false.
bool RangeCardWindow::windHidden() const { return m_view && m_view->session().windDrillOn(); }

// Called from readFields and from showCard, as each can change one of the two conditions while the
// other stays as it was.
void RangeCardWindow::enableCardButtons() {
    for (QPushButton* button : m_cardButtons) {
        button->setEnabled(m_fieldsRead && !windHidden());
    }
}

QString RangeCardWindow::settingsLine() const {
    // The windage is left out along with the wind, since the clicks dialled against a wind would
    // give it away. The same line heads the printed card.
    if (windHidden()) {
        return tr("Zero %1 m, elevation %2 clicks; the wind and the windage are the Wind Drill's")
            .arg(m_settings.zeroRange)
            .arg(m_settings.elevation);
    }
    return tr("Zero %1 m, elevation %2 clicks, windage %3 clicks, wind %4 MPH at %5 degrees")
        .arg(m_settings.zeroRange)
        .arg(m_settings.elevation)
        .arg(m_settings.windage)
        .arg(static_cast<int>(m_settings.windSpeed))
        .arg(static_cast<int>(m_settings.windDirection));
}

void RangeCardWindow::followSettings() {
    if (!m_view) {
        return;
    }
    const training::ShotSettings now = training::settingsOf(m_view->state());
    // A signal that leaves the card's settings as they were does not rebuild the table.
    if (now == m_settings) {
        return;
    }
    m_settings = now;
    // Computed in full even while the wind is hidden, so that the end of the drill needs only
    // showCard.
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
}

void RangeCardWindow::readFields() {
    // The fields are read in order, and the first that does not read is
    // the one named.
    QString words;
    // Stays empty unless all three fields read and From is not beyond To, so one test below covers
    // each way of being refused.
    std::optional<training::RangeSpan> span;
    if (const auto from = readField(*m_from, tr("From (m)"), training::kNearestCardRange,
                                    training::kFarthestCardRange, &words)) {
        if (const auto to = readField(*m_to, tr("To (m)"), training::kNearestCardRange,
                                      training::kFarthestCardRange, &words)) {
            if (const auto step =
                    readField(*m_step, tr("Step (m)"), 1, training::kLongestCardStep, &words)) {
                // Equal ends are accepted. From 600 with To 500 is refused with "From (m): 600 is
                // beyond To (m), 500.", though each number is within its bounds.
                if (*from > *to) {
                    words = tr("From (m): %1 is beyond To (m), %2.").arg(*from).arg(*to);
                } else {
                    span = training::RangeSpan{*from, *to, *step};
                }
            }
        }
    }
    const bool reads = span.has_value();
    m_word->setText(words);
    m_word->setVisible(!reads);
    // Set before the return below: when From goes from 100 to an empty field and back to 100, the
    // span equals m_span and no card is computed, yet the buttons must be enabled again.
    m_fieldsRead = reads;
    enableCardButtons();
    if (!reads || *span == m_span) {
        return;
    }
    m_span = *span;
    m_rows = training::rangeCard(m_settings, m_span);
    showCard();
}

void RangeCardWindow::showCard() {
    m_settingsLabel->setText(settingsLine());
    // The columns that would tell the wind: where the shot lands across, and
    // the windage that cancels it.
    const bool hidden = windHidden();
    // Only the view hides these columns; their cells are still filled below, so they are up to
    // date when they show again.
    m_table->setColumnHidden(1, hidden);
    m_table->setColumnHidden(4, hidden);
    m_hiddenWord->setVisible(hidden);
    enableCardButtons();
    // A shorter card drops the surplus rows with their items; in the rows that stay, setItem
    // deletes the item it replaces.
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const QStringList cells = cellsOf(m_rows[static_cast<std::size_t>(row)]);
        for (int cell = 0; cell < cells.size(); ++cell) {
            auto* item = new QTableWidgetItem(cells[cell]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, cell, item);
        }
    }
    m_table->resizeColumnsToContents();
}

// Gives all five columns whatever the drill hides on screen; it is the disabled buttons that hold
// back saving and printing meanwhile. The window takes its own headings and legend from here, so
// screen and paper use the same words.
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

std::string RangeCardWindow::csv() const { return training::writeRangeCardCsv(m_rows); }

// The span is not part of the stem, so cards of one simulator over different ranges share it.
QString RangeCardWindow::fileStem() const {
    return fileNameOf(tr("Range card %1").arg(m_simulator));
}
