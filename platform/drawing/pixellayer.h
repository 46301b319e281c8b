#pragma once
// A drawing kept as its own pixels, to be laid again over whatever another
// image holds: the pixels a drawing sets on a transparent canvas, each with
// the last colour it got, as runs along rows. A drawing that reads nothing
// of the image it draws on and sets only opaque pixels (what a Surface does
// on a 32-bit image) comes out the same, pixel for pixel, when its layer is
// laid as when it is drawn anew; so a drawing that never changes is drawn
// once and then only laid.
//
// A layer belongs to the thread that uses it.

#include <QImage>
#include <QSize>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class PixelLayer {
public:
    // Runs `draw` on a transparent 32-bit canvas of `size` (top left at the
    // image's origin) and keeps every pixel it set.
    PixelLayer(QSize size, const std::function<void(QImage&)>& draw);

    // Lays the kept pixels onto `image`, as far as it reaches. Only 32-bit
    // images are served: false, and nothing laid, on any other.
    bool layOnto(QImage& image);

    QSize size() const { return m_size; }
    // The pixels laid on an image as large as the canvas.
    std::size_t pixelCount() const;

private:
    struct Run {
        int y;
        int left;
        int length;
    };
    // Where a run's pixels are: in pixels from the first of the image laid
    // on, and from the first of the kept colours.
    struct Place {
        std::ptrdiff_t out;
        std::ptrdiff_t in;
    };
    // The runs placed on an image of one size and row length: those of each
    // short length together, so that each is copied as a move or two of a
    // known size, and the longer ones with their lengths.
    struct Placed {
        QSize size;
        qsizetype bytesPerLine = -1;
        std::array<std::vector<Place>, 9> few;  // by length, 1 to 8
        std::vector<std::pair<Place, int>> longer;
    };
    void place(QSize size, qsizetype bytesPerLine);

    QSize m_size;  // the canvas's
    std::vector<Run> m_runs;
    // The colour of each pixel set, run after run: all that is kept of the
    // canvas, so that a layer costs the drawing's pixels, not its canvas's.
    std::vector<QRgb> m_colours;
    Placed m_placed;  // for the last image laid on
};

}  // namespace platform
