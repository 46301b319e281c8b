/*
 * Lays a text table out over pages and sends it to a printer or a PDF file. printTable and
 * saveTablePdf both go through paintTable, which opens a painter on the device and lets
 * TablePainter draw. TablePainter first picks a type size by measuring the columns, then draws
 * from top to bottom, with m_y recording how far down the page it has come. Failures come back as
 * false, with the reason in `error`.
 */
#include "app/windows/printedtable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

#include "platform/files/savefile.h"

namespace {

constexpr int kPointSize = 9;
constexpr int kSmallestPointSize = 5;
constexpr int kTitlePointSize = 13;
constexpr qreal kMarginMillimetres = 15.0;

// A null `error` is allowed: the caller then learns only that it failed.
void say(QString* error, const QString& words) {
    if (error != nullptr) {
        *error = words;
    }
}

// The table drawn page by page: `y` runs down the page in device pixels and
// a row that would pass the page's foot goes onto the next.
class TablePainter {
public:
    TablePainter(QPainter& painter, QPagedPaintDevice& device, const PrintedTable& table)
        : m_painter(painter), m_device(device), m_table(table) {
        // The largest type, down to a small one, at which every column fits
        // across the page.
        for (int size = kPointSize; size >= kSmallestPointSize; --size) {
            measure(size);
            if (columnsWidth() <= device.width()) {
                break;
            }
        }
    }

    void paint() {
        m_painter.setFont(m_titleFont);
        const QFontMetrics title(m_titleFont, &m_device);
        // drawText() takes the baseline, so the ascent puts the top of the title at the top of the
        // page.
        text(0, title.ascent(), m_table.title);
        m_y = title.lineSpacing();
        m_painter.setFont(m_font);
        for (const QString& line : m_table.lines) {
            room(1);
            text(0, m_y + m_line, line);
            m_y += m_line;
        }
        m_y += m_line / 2;
        heading();
        m_painter.setFont(m_font);
        for (const QStringList& row : m_table.rows) {
            // The page is turned before the row is drawn, so a row is not split. heading() leaves
            // the painter in bold, hence the plain font set again after it.
            if (!room(1)) {
                m_device.newPage();
                m_y = 0;
                heading();
                m_painter.setFont(m_font);
            }
            cells(row);
        }
        m_y += m_line / 2;
        for (const QString& line : m_table.footer) {
            // Footer lines that run over go onto a page without the columns' names.
            if (!room(1)) {
                m_device.newPage();
                m_y = 0;
            }
            text(0, m_y + m_line, line);
            m_y += m_line;
        }
    }

private:
    // The fonts at `pointSize` and the columns' widths in them: each column
    // as wide as its widest text.
    void measure(int pointSize) {
        m_font = QFont(QStringLiteral("DejaVu Sans"), pointSize);
        // Without ligatures: a PDF's "fi" drawn as one glyph is read back,
        // searched and copied as that one character, not as the two letters.
        m_font.setStyleStrategy(QFont::PreferNoShaping);
        m_bold = m_font;
        m_bold.setBold(true);
        m_titleFont = m_font;
        // The title keeps this size even when the table's type shrinks.
        m_titleFont.setPointSize(kTitlePointSize);
        m_titleFont.setBold(true);
        const QFontMetrics metrics(m_font, &m_device);
        const QFontMetrics boldMetrics(m_bold, &m_device);
        m_line = boldMetrics.lineSpacing();
        m_gap = metrics.horizontalAdvance(QStringLiteral("MM"));
        // The constructor calls this once for each size it tries, so the widths of the size before
        // must go.
        m_widths.clear();
        for (qsizetype column = 0; column < m_table.columns.size(); ++column) {
            int width = boldMetrics.horizontalAdvance(m_table.columns[column]);
            for (const QStringList& row : m_table.rows) {
                if (column < row.size()) {
                    width = std::max(width, metrics.horizontalAdvance(row[column]));
                }
            }
            m_widths << width;
        }
    }

    // Whether `lines` more lines fit on the page.
    bool room(int lines) const { return m_y + lines * m_line <= m_device.height(); }

    void text(int x, int baseline, const QString& words) { m_painter.drawText(x, baseline, words); }

    // Takes about one and a half lines. With m_line 40 and m_y 0, cells() moves m_y to 40, the
    // rule lies at 50 and the first row starts at 60.
    void heading() {
        m_painter.setFont(m_bold);
        cells(m_table.columns);
        const int rule = m_y + m_line / 4;
        m_painter.drawLine(0, rule, columnsWidth(), rule);
        m_y += m_line / 2;
    }

    int columnsWidth() const {
        int width = 0;
        for (const int column : m_widths) {
            width += column + m_gap;
        }
        // The gap after the last column does not count: widths 100 and 60 with a gap of 20 give
        // 180. Without columns, max() keeps the result from going negative.
        return std::max(0, width - m_gap);
    }

    void cells(const QStringList& row) {
        // Measures in whichever font the painter holds, so the caller must set bold or plain
        // first.
        const QFontMetrics metrics(m_painter.font(), &m_device);
        const int baseline = m_y + metrics.ascent();
        int x = 0;
        for (qsizetype column = 0; column < m_widths.size(); ++column) {
            // A row shorter than the columns is filled up with empty cells, and a column without
            // an entry in rightAligned is aligned left.
            const QString cell = column < row.size() ? row[column] : QString();
            const bool right = column < m_table.rightAligned.size() && m_table.rightAligned[column];
            const int width = metrics.horizontalAdvance(cell);
            // A right-aligned cell ends at its column's right edge: with x 120, a column 60 wide
            // and text 25 wide, it starts at 155.
            text(right ? x + m_widths[column] - width : x, baseline, cell);
            x += m_widths[column] + m_gap;
        }
        m_y += m_line;
    }

    // Only references are held, so painter, device and table must outlive this object; paintTable
    // uses it within a single statement.
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    const PrintedTable& m_table;
    QFont m_font;
    QFont m_bold;
    QFont m_titleFont;
    QList<int> m_widths;
    int m_line = 0;
    int m_gap = 0;
    int m_y = 0;
};

}  // namespace

bool paintTable(QPagedPaintDevice& device, const PrintedTable& table, QString* error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        say(error, QObject::tr("it cannot be drawn on"));
        return false;
    }
    TablePainter(painter, device, table).paint();
    // Ended here by hand, because the painter's destructor would end the drawing without reporting
    // a failure.
    if (!painter.end()) {
        say(error, QObject::tr("the drawing could not be finished"));
        return false;
    }
    return true;
}

bool printTable(QPrinter& printer, const PrintedTable& table, QString* error) {
    QString why;
    // Output to a PDF file needs no installed printer, so only the native format is turned away
    // here.
    if (!printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat) {
        say(error, QObject::tr("there is no printer to print on"));
        return false;
    }
    printer.setDocName(table.title);
    // The printer can be in error although the painter reported nothing; `why` is then empty and
    // the general wording takes its place.
    if (!paintTable(printer, table, &why) || printer.printerState() == QPrinter::Error) {
        const QString name = printer.outputFormat() == QPrinter::PdfFormat
                                 ? printer.outputFileName()
                                 : printer.printerName();
        say(error, QObject::tr("cannot print on %1: %2")
                       .arg(name, why.isEmpty() ? QObject::tr("the printer refused it") : why));
        return false;
    }
    return true;
}

bool saveTablePdf(const QString& path, const PrintedTable& table, QString* error) {
    return platform::saveFile(
        path,
        [&table](QIODevice& file, QString* why) {
            QPdfWriter writer(&file);
            writer.setTitle(table.title);
            writer.setCreator(QStringLiteral("quelvar"));
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(kMarginMillimetres, kMarginMillimetres,
                                                       kMarginMillimetres, kMarginMillimetres),
                                             QPageLayout::Millimeter));
            // The table's own reason travels through `why`, and the result tells
            // platform::saveFile whether the writing succeeded.
            return paintTable(writer, table, why);
        },
        error);
}
