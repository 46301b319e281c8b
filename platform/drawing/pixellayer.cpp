#include "platform/drawing/pixellayer.h"

#include "platform/drawing/pixelruns.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace platform {

PixelLayer::PixelLayer(QSize size, const std::function<void(QImage&)>& draw) : m_size(size) {
    QImage canvas(size, QImage::Format_ARGB32);
    // Transparent: every colour a surface sets is opaque, so alpha tells
    // what was set, whatever its colour.
    canvas.fill(0u);
    draw(canvas);
    const int width = canvas.width();
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        int x = 0;
        while (x < width) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < width && qAlpha(row[x]) != 0) {
                ++x;
            }
            m_runs.push_back(Run{y, left, x - left});
            m_colours.insert(m_colours.end(), row + left, row + x);
        }
    }
}

std::size_t PixelLayer::pixelCount() const { return m_colours.size(); }

void PixelLayer::place(QSize size, qsizetype bytesPerLine) {
    m_placed = Placed{};
    m_placed.size = size;
    m_placed.bytesPerLine = bytesPerLine;
    const qsizetype outLine = bytesPerLine / static_cast<qsizetype>(sizeof(QRgb));
    std::ptrdiff_t in = 0;  // the run's first colour
    for (const Run& run : m_runs) {
        const std::ptrdiff_t first = in;
        in += run.length;
        // As far as the image reaches.
        const int length = std::min(run.left + run.length, size.width()) - run.left;
        if (run.y >= size.height() || length <= 0) {
            continue;
        }
        const Place at{run.y * outLine + run.left, first};
        if (length < static_cast<int>(m_placed.few.size())) {
            m_placed.few[static_cast<std::size_t>(length)].push_back(at);
        } else {
            m_placed.longer.emplace_back(at, length);
        }
    }
}

namespace {

// Copies runs of one short length: a copy of a known size is a move or two,
// where a call to the library's copy costs more than the pixels.
template <std::size_t Length, typename Places>
void copyEach(QRgb* out, const QRgb* in, const Places& places) {
    for (const auto& at : places[Length]) {
        std::memcpy(out + at.out, in + at.in, Length * sizeof(QRgb));
    }
}

template <typename Places, std::size_t... Lengths>
void copyFew(QRgb* out, const QRgb* in, const Places& places, std::index_sequence<Lengths...>) {
    (copyEach<Lengths + 1>(out, in, places), ...);
}

}  // namespace

bool PixelLayer::layOnto(QImage& image) {
    if (image.isNull()) {
        return true;  // nothing to lay on
    }
    if (!writesDirectly(image)) {
        return false;
    }
    if (image.size() != m_placed.size || image.bytesPerLine() != m_placed.bytesPerLine) {
        place(image.size(), image.bytesPerLine());
    }
    // The first pixels found once: asking the image for each row would
    // check every time whether it must detach.
    auto* const out = reinterpret_cast<QRgb*>(image.bits());
    const QRgb* const in = m_colours.data();
    copyFew(out, in, m_placed.few,
            std::make_index_sequence<std::tuple_size_v<decltype(m_placed.few)> - 1>());
    for (const auto& [at, length] : m_placed.longer) {
        std::memcpy(out + at.out, in + at.in, static_cast<std::size_t>(length) * sizeof(QRgb));
    }
    return true;
}

}  // namespace platform
