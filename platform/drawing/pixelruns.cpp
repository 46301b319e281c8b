#include "platform/drawing/pixelruns.h"

#include "platform/drawing/painterdrawing.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace platform {

namespace {

// 0xAARRGGBB, opaque, from 0x00BBGGRR.
QRgb opaque(COLORREF colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The rows of a 32-bit image, found without asking the image again for each
// one (every non-const access would check whether it must detach).
class Rows {
public:
    explicit Rows(QImage& image) : m_bits(image.bits()), m_stride(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

// A few things kept by key, the most recently used first; the oldest goes
// when there are more than `Size`.
template <typename Key, typename Value, std::size_t Size>
class RecentlyUsed {
public:
    template <typename Make>
    Value& find(const Key& key, Make&& make) {
        const auto found =
            std::find_if(m_entries.begin(), m_entries.end(),
                         [&key](const std::pair<Key, Value>& entry) { return entry.first == key; });
        if (found != m_entries.end()) {
            std::rotate(m_entries.begin(), found, found + 1);
        } else {
            m_entries.emplace(m_entries.begin(), key, make());
            if (m_entries.size() > Size) {
                m_entries.pop_back();
            }
        }
        return m_entries.front().second;
    }

private:
    std::vector<std::pair<Key, Value>> m_entries;
};

constexpr int kShortRun = 16;

// Writes one colour into runs of a row. A long run goes to the C library's
// wide-character fill, whose wchar_t is a 32-bit pixel here: it only stores,
// in the widest stores the processor has, where a copy from a row of the
// colour would load as much as it stores.
class ColourFill {
public:
    explicit ColourFill(COLORREF colour) : m_colour(opaque(colour)) {}
    void operator()(QRgb* row, int from, int to) const {
        const int length = to - from;
        if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
            if (length > kShortRun) {  // shorter, a stroke's edge: cheaper than a call
                std::wmemset(reinterpret_cast<wchar_t*>(row + from), static_cast<wchar_t>(m_colour),
                             static_cast<std::size_t>(length));
                return;
            }
        }
        std::fill(row + from, row + to, m_colour);
    }

private:
    QRgb m_colour;
};

// Calls `write(left, right)` for each piece of [left, right) on row y that
// the clip lets through (all of it without a clip); `left` and `right` are
// already within the image.
template <typename Write>
void throughClip(const ClipRuns* clip, int y, int left, int right, Write&& write) {
    if (clip == nullptr) {
        if (left < right) {
            write(left, right);
        }
        return;
    }
    for (const Run& run : clip->row(y)) {
        const int from = std::max(left, run.left);
        const int to = std::min(right, run.right);
        if (from < to) {
            write(from, to);
        }
    }
}

// Destination pixel i, counted from the destination's first, takes the
// source pixel under its centre: floor((i + 1/2) * sourceSize /
// destinationSize), stepped along in whole numbers without a division each.
class NearestSteps {
public:
    NearestSteps(int first, int sourceSize, int destinationSize)
        : m_denominator(2 * std::int64_t{destinationSize}) {
        const std::int64_t numerator = (2 * std::int64_t{first} + 1) * sourceSize;
        m_whole = numerator / m_denominator;
        m_remainder = numerator % m_denominator;
        m_wholeStep = 2 * std::int64_t{sourceSize} / m_denominator;
        m_remainderStep = 2 * std::int64_t{sourceSize} % m_denominator;
    }
    int value() const { return static_cast<int>(m_whole); }
    void next() {
        m_whole += m_wholeStep;
        m_remainder += m_remainderStep;
        if (m_remainder >= m_denominator) {
            m_remainder -= m_denominator;
            ++m_whole;
        }
    }

private:
    std::int64_t m_denominator;
    std::int64_t m_whole = 0;
    std::int64_t m_remainder = 0;
    std::int64_t m_wholeStep = 0;
    std::int64_t m_remainderStep = 0;
};

// Where a stroke's pixels can lie: its points widened by more than the pen
// reaches, in 64 bits so that no box overflows.
struct Bounds {
    std::int64_t left, top, right, bottom;  // inclusive
};

Bounds strokeBounds(const Stroke& stroke) {
    const auto& at = stroke.at;
    Bounds bounds{};
    if (stroke.kind == Stroke::Kind::Line) {
        bounds = {std::min(at[0], at[2]), std::min(at[1], at[3]), std::max(at[0], at[2]),
                  std::max(at[1], at[3])};
    } else {
        bounds = {at[0], at[1], std::int64_t{at[2]} - 1, std::int64_t{at[3]} - 1};
    }
    const std::int64_t margin = std::int64_t{stroke.width} + 2;
    return {bounds.left - margin, bounds.top - margin, bounds.right + margin,
            bounds.bottom + margin};
}

void rasterize(const Stroke& stroke, QImage& mask) {
    const Pen pen(stroke.width, RGB(255, 255, 255));
    const auto& at = stroke.at;
    switch (stroke.kind) {
    case Stroke::Kind::Line:
        painter::wideLine(mask, nullptr, pen, QPoint(at[0], at[1]), QPoint(at[2], at[3]));
        break;
    case Stroke::Kind::RectangleOutline:
        painter::wideRectangleOutline(mask, nullptr, pen, at[0], at[1], at[2], at[3]);
        break;
    case Stroke::Kind::Arc:
        painter::arc(mask, nullptr, pen, at[0], at[1], at[2], at[3], at[4], at[5], at[6], at[7]);
        break;
    }
}

// The stroke drawn by Qt on a mask with the image's origin (so the same
// pixels), read back as runs as far right and down as `maskSize`, the part of
// the image the stroke can reach. Every mask lies in one scratch buffer, kept
// for the run and never cleared as a whole: only the stroke's bounds are
// cleared and read, since an opaque stroke writes nothing outside them and
// reads nothing under it. So tracing the scope's strokes touches little new
// memory, and the pages it touched serve the next stroke.
std::vector<Run> traceStroke(const Stroke& stroke, QSize imageSize, QSize maskSize,
                             const Bounds& bounds) {
    std::vector<Run> runs;
    const int firstRow = static_cast<int>(std::max<std::int64_t>(bounds.top, 0));
    const int firstColumn = static_cast<int>(std::max<std::int64_t>(bounds.left, 0));
    if (maskSize.isEmpty() || firstRow >= maskSize.height() || firstColumn >= maskSize.width()) {
        return runs;
    }
    thread_local std::unique_ptr<QRgb[]> scratch;
    thread_local std::size_t capacity = 0;
    const auto needed =
        static_cast<std::size_t>(maskSize.width()) * static_cast<std::size_t>(maskSize.height());
    if (capacity < needed) {
        capacity = std::max(needed, static_cast<std::size_t>(imageSize.width()) *
                                        static_cast<std::size_t>(imageSize.height()));
        scratch.reset(new QRgb[capacity]);  // left as it is: only cleared rows are read
    }
    QImage mask(reinterpret_cast<uchar*>(scratch.get()), maskSize.width(), maskSize.height(),
                static_cast<qsizetype>(maskSize.width()) * 4, QImage::Format_RGB32);
    constexpr QRgb kClear = 0xFF000000u;
    constexpr std::uint64_t kClearTwo = 0xFF000000FF000000u;
    for (int y = firstRow; y < maskSize.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(mask.scanLine(y));
        std::fill(pixels + firstColumn, pixels + maskSize.width(), kClear);
    }
    rasterize(stroke, mask);
    for (int y = firstRow; y < maskSize.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int x = firstColumn;
        while (x < maskSize.width()) {
            // Most of a stroke's bounds are clear: skip them two at a time.
            if (x + 2 <= maskSize.width()) {
                std::uint64_t two = 0;
                std::memcpy(&two, pixels + x, sizeof two);
                if (two == kClearTwo) {
                    x += 2;
                    continue;
                }
            }
            if (pixels[x] == kClear) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < maskSize.width() && pixels[x] != kClear) {
                ++x;
            }
            runs.push_back(Run{y, left, x});
        }
    }
    return runs;
}

// Pictures scaled up to this many pixels are kept; larger ones are scaled
// anew each time, only as far as they show.
constexpr std::int64_t kKeptScaledPixels = 1 << 20;

struct ScaledKey {
    qint64 picture;
    std::array<int, 6> sizes;  // the source rectangle, the destination size
    friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
};

// What a kept shape is known by: the stroke, the size of the mask it was
// traced on, and the box of the clip it was cut to.
using ShapeKey = std::tuple<Stroke, int, int, std::array<int, 4>>;

// No clip is told by a box that no clip has.
std::array<int, 4> clipBoxOf(const ClipRuns* clip) {
    return clip != nullptr ? clip->box() : std::array<int, 4>{0, 0, -1, -1};
}

}  // namespace

ClipRuns::ClipRuns(const EllipticRegion& region)
    : m_box{region.left(), region.top(), region.right(), region.bottom()},
      m_region(region.toQRegion()) {
    const QRect bounds = m_region.boundingRect();
    m_top = bounds.top();
    for (const QRect& rect : m_region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            m_runs.push_back(Run{y, rect.left(), rect.right() + 1});
        }
    }
    std::sort(m_runs.begin(), m_runs.end(), [](const Run& one, const Run& other) {
        return std::tie(one.y, one.left) < std::tie(other.y, other.left);
    });
    const int rows = bounds.isEmpty() ? 0 : bounds.height();
    m_rows = rows;
    m_rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    std::size_t run = 0;
    for (int row = 0; row <= rows; ++row) {
        while (run < m_runs.size() && m_runs[run].y < m_top + row) {
            ++run;
        }
        m_rowStart[static_cast<std::size_t>(row)] = static_cast<std::uint32_t>(run);
    }
}

bool ClipRuns::contains(int x, int y) const {
    const std::span<const Run> runs = row(y);
    return std::any_of(runs.begin(), runs.end(),
                       [x](const Run& run) { return x >= run.left && x < run.right; });
}

std::shared_ptr<const ClipRuns> clipRuns(const EllipticRegion& region) {
    thread_local RecentlyUsed<std::array<int, 4>, std::shared_ptr<const ClipRuns>, 8> kept;
    const std::array<int, 4> box{region.left(), region.top(), region.right(), region.bottom()};
    return kept.find(box, [&region] { return std::make_shared<ClipRuns>(region); });
}

bool writesDirectly(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return true;
    default: return false;
    }
}

void fillRect(QImage& image, const ClipRuns* clip, const QRect& rect, COLORREF colour) {
    const QRect visible = rect.intersected(image.rect());
    if (visible.isEmpty()) {
        return;
    }
    const Rows rows(image);
    const ColourFill fill(colour);
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        QRgb* row = rows[y];
        throughClip(clip, y, visible.left(), visible.right() + 1,
                    [row, &fill](int from, int to) { fill(row, from, to); });
    }
}

void fillRuns(QImage& image, const ClipRuns* clip, std::span<const Run> runs, COLORREF colour) {
    if (runs.empty() || image.isNull()) {
        return;
    }
    const Rows rows(image);
    const int width = image.width();
    const int height = image.height();
    const ColourFill fill(colour);
    for (const Run& run : runs) {
        if (run.y < 0 || run.y >= height) {
            continue;
        }
        QRgb* row = rows[run.y];
        throughClip(clip, run.y, std::max(run.left, 0), std::min(run.right, width),
                    [row, &fill](int from, int to) { fill(row, from, to); });
    }
}

namespace {

// The mask reaches as far as the stroke can on this image; for a stroke
// inside the image that is the same for every image size, so the shape is
// traced once for all of them.
QSize maskSizeOf(QSize imageSize, const Bounds& bounds) {
    return QSize(
        static_cast<int>(std::clamp<std::int64_t>(bounds.right + 1, 0, imageSize.width())),
        static_cast<int>(std::clamp<std::int64_t>(bounds.bottom + 1, 0, imageSize.height())));
}

// A stroke's runs on an image of `imageSize`, within the image and the clip:
// traced the first time, then kept while among the shapes recently used.
const std::vector<Run>& traced(QSize imageSize, const ClipRuns* clip, const Stroke& stroke) {
    const Bounds bounds = strokeBounds(stroke);
    const QSize maskSize = maskSizeOf(imageSize, bounds);
    thread_local std::map<ShapeKey, std::vector<Run>> kept;
    const ShapeKey key{stroke, maskSize.width(), maskSize.height(), clipBoxOf(clip)};
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= 256) {
            kept.clear();  // strokes that move every time: keep only the newest
        }
        std::vector<Run> clipped;
        for (const Run& run : traceStroke(stroke, imageSize, maskSize, bounds)) {
            throughClip(clip, run.y, run.left, run.right, [&](int from, int to) {
                clipped.push_back(Run{run.y, from, to});
            });
        }
        found = kept.emplace(key, std::move(clipped)).first;
    }
    return found->second;
}

// Fills runs that lie within the image (and the clip, if any).
void fillKeptRuns(QImage& image, const std::vector<Run>& runs, COLORREF colour) {
    if (runs.empty()) {
        return;
    }
    const Rows rows(image);
    const ColourFill fill(colour);
    for (const Run& run : runs) {
        fill(rows[run.y], run.left, run.right);
    }
}

}  // namespace

void fillStroke(QImage& image, const ClipRuns* clip, const Stroke& stroke, COLORREF colour) {
    // The kept runs lie within the image (the mask does) and the clip.
    fillKeptRuns(image, traced(image.size(), clip, stroke), colour);
}

void fillBorderedRect(QImage& image, const ClipRuns* clip, const QRect& rect, int width,
                      COLORREF colour) {
    const Stroke outline{Stroke::Kind::RectangleOutline,
                         width,
                         {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}};
    // The box and its border are one shape; every row of it is written once.
    // The mask's size says how far the image lets the box reach, so it keys
    // the shape as it keys the border's.
    const QSize maskSize = maskSizeOf(image.size(), strokeBounds(outline));
    thread_local std::map<ShapeKey, std::vector<Run>> kept;
    const ShapeKey key{outline, maskSize.width(), maskSize.height(), clipBoxOf(clip)};
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= 64) {
            kept.clear();
        }
        std::vector<Run> runs = traced(image.size(), clip, outline);
        const QRect inside = rect.intersected(QRect(QPoint(0, 0), maskSize));
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            throughClip(clip, y, inside.left(), inside.right() + 1, [&](int from, int to) {
                runs.push_back(Run{y, from, to});
            });
        }
        std::sort(runs.begin(), runs.end(), [](const Run& one, const Run& other) {
            return std::tie(one.y, one.left) < std::tie(other.y, other.left);
        });
        std::vector<Run> merged;
        for (const Run& run : runs) {
            if (!merged.empty() && merged.back().y == run.y && run.left <= merged.back().right) {
                merged.back().right = std::max(merged.back().right, run.right);
            } else {
                merged.push_back(run);
            }
        }
        found = kept.emplace(key, std::move(merged)).first;
    }
    fillKeptRuns(image, found->second, colour);
}

namespace {

// The scaled pixels for the part `part` of a destination of `size` (part in
// destination coordinates, inside it), as a new image.
QImage scaledPart(const QImage& pixels, const QRect& source, QSize size, const QRect& part) {
    QImage scaled(part.size(), QImage::Format_RGB32);
    std::vector<int> columns(static_cast<std::size_t>(part.width()));
    NearestSteps column(part.left(), source.width(), size.width());
    for (int& sourceColumn : columns) {
        sourceColumn = source.x() + column.value();
        column.next();
    }
    NearestSteps row(part.top(), source.height(), size.height());
    for (int y = 0; y < part.height(); ++y, row.next()) {
        const auto* in =
            reinterpret_cast<const QRgb*>(pixels.constScanLine(source.y() + row.value()));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (std::size_t x = 0; x < columns.size(); ++x) {
            // A straight copy: whatever alpha the picture carries is dropped.
            out[x] = in[columns[x]] | 0xFF000000u;
        }
    }
    return scaled;
}

}  // namespace

void stretchCopy(QImage& image, const ClipRuns* clip, QPoint at, QSize size, const QImage& pixels,
                 const QRect& source) {
    // In 64 bits: a destination may reach past the int range.
    const std::int64_t left = std::max<std::int64_t>(at.x(), 0);
    const std::int64_t top = std::max<std::int64_t>(at.y(), 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{at.x()} + size.width(), image.width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{at.y()} + size.height(), image.height());
    if (left >= right || top >= bottom) {
        return;
    }
    QRect visible(QPoint(static_cast<int>(left), static_cast<int>(top)),
                  QPoint(static_cast<int>(right - 1), static_cast<int>(bottom - 1)));
    if (clip != nullptr) {
        visible = visible.intersected(clip->boundingRect());
        if (visible.isEmpty()) {
            return;
        }
    }
    const QImage* scaled = nullptr;
    std::int64_t originX = 0;  // where the scaled pixels' top left lies on the image
    std::int64_t originY = 0;
    QImage part;
    if (std::int64_t{size.width()} * size.height() <= kKeptScaledPixels) {
        thread_local RecentlyUsed<ScaledKey, QImage, 8> kept;
        const ScaledKey key{
            pixels.cacheKey(),
            {source.x(), source.y(), source.width(), source.height(), size.width(), size.height()}};
        scaled = &kept.find(
            key, [&] { return scaledPart(pixels, source, size, QRect(QPoint(), size)); });
        originX = at.x();
        originY = at.y();
    } else {
        const QRect inDestination(QPoint(static_cast<int>(visible.left() - std::int64_t{at.x()}),
                                         static_cast<int>(visible.top() - std::int64_t{at.y()})),
                                  visible.size());
        part = scaledPart(pixels, source, size, inDestination);
        scaled = &part;
        originX = visible.left();
        originY = visible.top();
    }
    const Rows rows(image);
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        QRgb* out = rows[y];
        const auto* in =
            reinterpret_cast<const QRgb*>(scaled->constScanLine(static_cast<int>(y - originY)));
        throughClip(clip, y, visible.left(), visible.right() + 1, [&](int from, int to) {
            std::memcpy(out + from, in + (from - originX),
                        static_cast<std::size_t>(to - from) * sizeof(QRgb));
        });
    }
}

}  // namespace platform
