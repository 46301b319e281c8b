/*
 * Builds the generator's files in memory, as pairs of a relative path and encoded bytes, and
 * leaves the writing to the caller. Drawing functions supply palette or RGBA pictures, the
 * encoders turn them into bytes, and resourceFiles and previewFiles gather the results in lists.
 * The preview sheets are composed here first, as plain RGB buffers of three bytes a pixel, rows
 * from the top down. Ground is told from figure by colour, not by palette index, both in the masks
 * and in measure. No state is kept between calls, so the public functions can be called in any
 * order.
 */
#include "tools/pictures/pictures.h"

#include <algorithm>

#include "tools/pictures/artwork.h"

namespace pictures {
namespace {

constexpr int kPreviewScale = 8;

struct Target {
    int id;
    IndexedImage (*draw)();
};

// The mask is optional: the bitmaps go without one, while the icons pass their transparent pixels.
// It is only borrowed, so it must live until the call returns.
GeneratedFile preview(std::string path, const IndexedImage& image,
                      const std::vector<bool>* mask = nullptr) {
    return {std::move(path), encodePng(image.width * kPreviewScale, image.height * kPreviewScale,
                                       enlarge(image, kPreviewScale, mask))};
}

// The targets on the scope's grey at the sizes the scene draws them: the
// scale is (range x 0.005) x 1.36 picture pixels per view pixel, each view
// pixel sampled from the picture pixel under its centre.
GeneratedFile rangeSheet() {
    // Each target becomes one row of the sheet, in this order. The literals 63, 153, 62 and 152
    // below are the pictures' width, height and last column and row, so a target of another size
    // needs them changed.
    const std::vector<IndexedImage> targets = {standingSoldier(), kneelingRifleman(),
                                               hostageScene()};
    const std::vector<int> ranges = {100, 200, 300, 500, 800, 1000};
    // A cell has to hold the largest drawing, the one at 100 m: the scale is 0.68 there, which
    // gives 92 x 225 view pixels, and with the top margin of 2 that ends inside 96 x 230. A nearer
    // range would spill into the neighbouring cells.
    constexpr int kCell = 96, kCellHeight = 230, kZoom = 3;
    const int width = kCell * static_cast<int>(ranges.size());
    const int height = kCellHeight * static_cast<int>(targets.size());
    // Filling every channel with 192 gives the field grey, so a picture's own ground merges with
    // the cell around it.
    std::vector<std::uint8_t> view(static_cast<std::size_t>(width * height * 3), 192);
    for (std::size_t row = 0; row < targets.size(); ++row) {
        const IndexedImage& picture = targets[row];
        for (std::size_t column = 0; column < ranges.size(); ++column) {
            // At 1000 m the scale is 6.8, so the target shrinks to 9 x 22 view pixels.
            const double scale = (ranges[column] * 0.005) * 1.36;
            const int drawnWidth = static_cast<int>(63 / scale);
            const int drawnHeight = static_cast<int>(153 / scale);
            const int left = static_cast<int>(column) * kCell + (kCell - drawnWidth) / 2;
            const int top = static_cast<int>(row) * kCellHeight + 2;
            for (int y = 0; y < drawnHeight; ++y) {
                for (int x = 0; x < drawnWidth; ++x) {
                    // Adding 0.5 samples at the centre of the view pixel: at 100 m, x = 91 gives
                    // 62.22 and so column 62. The clamp keeps the index inside the picture,
                    // because at() does not check its bounds.
                    const int px = std::min(62, static_cast<int>((x + 0.5) * scale));
                    const int py = std::min(152, static_cast<int>((y + 0.5) * scale));
                    const Rgb colour = picture.palette[picture.at(px, py)];
                    const std::size_t at =
                        static_cast<std::size_t>(((top + y) * width + left + x) * 3);
                    view[at] = colour.red;
                    view[at + 1] = colour.green;
                    view[at + 2] = colour.blue;
                }
            }
        }
    }
    // Both directions grow by kZoom, hence the factor twice. The integer divisions below repeat
    // pixels without blending: zoomed columns 0, 1 and 2 all read view column 0.
    std::vector<std::uint8_t> zoomed(view.size() * kZoom * kZoom);
    for (int y = 0; y < height * kZoom; ++y) {
        for (int x = 0; x < width * kZoom; ++x) {
            for (int c = 0; c < 3; ++c) {
                zoomed[static_cast<std::size_t>((y * width * kZoom + x) * 3 + c)] =
                    view[static_cast<std::size_t>(((y / kZoom) * width + x / kZoom) * 3 + c)];
            }
        }
    }
    return {"ranges.preview.png", encodePng(width * kZoom, height * kZoom, zoomed)};
}

// Copies `image` enlarged `scale` times into the RGB sheet at (left, top),
// over what the sheet holds there.
void paste(std::vector<std::uint8_t>& sheet, int sheetWidth, int left, int top,
           const RgbaImage& image, int scale) {
    // Nothing is clipped here: the caller must make sure that the enlarged image lies wholly
    // within the sheet.
    for (int y = 0; y < image.height * scale; ++y) {
        for (int x = 0; x < image.width * scale; ++x) {
            const std::uint8_t* pixel = image.at(x / scale, y / scale);
            const auto at = static_cast<std::size_t>(((top + y) * sheetWidth + left + x) * 3);
            for (int c = 0; c < 3; ++c) {
                // Blends by the alpha in pixel[3], with 127 added so that the division rounds to
                // nearest. Colour 200 at alpha 128 over 50 gives (25600 + 6350 + 127) / 255 = 125.
                // Alpha 0 leaves the sheet as it was and alpha 255 replaces it.
                sheet[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    (pixel[c] * pixel[3] +
                     sheet[at + static_cast<std::size_t>(c)] * (255 - pixel[3]) + 127) /
                    255);
            }
        }
    }
}

// A theme icon about 512 pixels square over a light checkerboard.
GeneratedFile themePreview(const RgbaImage& icon) {
    // The width stands for both sides, so the icon must be square.
    const int size = icon.width;
    // Whole multiples keep the icon's pixels equal in size, so the side may fall short of 512: 48
    // pixels are enlarged 10 times to 480. An icon wider than 512 stays at its own size.
    const int scale = std::max(1, 512 / size);
    const int side = size * scale;
    // Squares of one icon pixel where those are large enough to see.
    const int square = scale >= 8 ? scale : 16;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(side * side * 3));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint8_t shade = ((x / square + y / square) % 2 == 0) ? 235 : 250;
            for (int c = 0; c < 3; ++c)
                sheet[static_cast<std::size_t>((y * side + x) * 3 + c)] = shade;
        }
    }
    paste(sheet, side, 0, 0, icon, scale);
    return {"icons/hicolor/" + std::to_string(size) + ".preview.png", encodePng(side, side, sheet)};
}

// Every theme icon at its own size, side by side on a light ground and on a
// dark one, as a desktop shows them.
GeneratedFile themeSheet(const std::vector<RgbaImage>& icons) {
    constexpr int kGap = 12;
    int width = kGap;
    for (int size : kThemeIconSizes) width += size + kGap;
    // The last size sets the height of both bands, so it must be the largest in the list.
    const int band = kThemeIconSizes.back() + 2 * kGap;
    const int height = 2 * band;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t shade = y < band ? 240 : 46;
        // Counts bytes, not pixels, which works because a grey has the same value in all three
        // channels.
        for (int x = 0; x < width * 3; ++x)
            sheet[static_cast<std::size_t>(y * width * 3 + x)] = shade;
    }
    int left = kGap;
    for (const RgbaImage& icon : icons) {
        // On the light band the icons share a bottom line, on the dark band a top line, each kGap
        // away from the border between the bands. The sheet's width was summed from
        // kThemeIconSizes, so the icons passed in must have those widths to fit.
        paste(sheet, width, left, band - kGap - icon.height, icon, 1);
        paste(sheet, width, left, band + kGap, icon, 1);
        left += icon.width + kGap;
    }
    return {"icons/hicolor.preview.png", encodePng(width, height, sheet)};
}

// The figure's pixels: those not of the field grey.
std::vector<bool> figureOf(const IndexedImage& image) {
    std::vector<bool> figure(image.pixels.size());
    for (std::size_t at = 0; at < image.pixels.size(); ++at) {
        // Looks the index up in the palette, so any entry that holds the field grey would count as
        // ground, not just kGround.
        figure[at] = image.palette[image.pixels[at]] != kFieldGrey;
    }
    return figure;
}

GeneratedFile mask(std::string path, const IndexedImage& image, const std::vector<bool>& pixels,
                   const std::string& what) {
    return {std::move(path), encodePbm(image.width, image.height, pixels, what)};
}

}  // namespace

std::vector<GeneratedFile> resourceFiles() {
    // The number given to encodeBmp follows the palette: 4 for pictures of sixteen colours, 8 for
    // the hostage scene with its 256.
    std::vector<GeneratedFile> files = {
        {"bitmaps/128.bmp", encodeBmp(toolbarStrip(), 4)},
        {"bitmaps/132.bmp", encodeBmp(standingSoldier(), 4)},
        {"bitmaps/144.bmp", encodeBmp(hostageScene(), 8)},
        {"bitmaps/145.bmp", encodeBmp(bullseye(), 4)},
        {"bitmaps/147.bmp", encodeBmp(kneelingRifleman(), 4)},
        {"icons/128.ico", encodeIco(mainFrameIcon())},
        {"icons/129.ico", encodeIco(shotTypeIcon())},
    };
    // The targets are drawn a second time for their masks, which match the bitmaps only as long as
    // a drawing function gives the same picture on each call.
    const IndexedImage standing = standingSoldier();
    const IndexedImage hostage = hostageScene();
    const IndexedImage kneeling = kneelingRifleman();
    files.push_back(mask("bitmaps/132.figure.pbm", standing, figureOf(standing),
                         "quelvar: the figure of bitmap 132, the standing soldier"));
    files.push_back(mask("bitmaps/144.figure.pbm", hostage, figureOf(hostage),
                         "quelvar: the figure of bitmap 144, the hostage scene"));
    // Colour alone cannot separate the two people, as figureOf takes in both, so the hostage's
    // pixels come from a function of their own.
    files.push_back(mask("bitmaps/144.hostage.pbm", hostage, hostageOfHostageScene(),
                         "quelvar: the hostage of bitmap 144, the person held"));
    files.push_back(mask("bitmaps/147.figure.pbm", kneeling, figureOf(kneeling),
                         "quelvar: the figure of bitmap 147, the kneeling rifleman"));
    for (int size : kThemeIconSizes) {
        files.push_back(
            {"icons/hicolor/" + std::to_string(size) + ".png", encodePng(themeIcon(size))});
    }
    return files;
}

std::vector<GeneratedFile> previewFiles() {
    std::vector<GeneratedFile> files = {
        preview("bitmaps/128.preview.png", toolbarStrip()),
        preview("bitmaps/132.preview.png", standingSoldier()),
        preview("bitmaps/144.preview.png", hostageScene()),
        preview("bitmaps/145.preview.png", bullseye()),
        preview("bitmaps/147.preview.png", kneelingRifleman()),
    };
    // The width in the name tells an icon's images apart, as in 128-32 and 128-16. Two images of
    // equal width would get the same path.
    const auto addIcon = [&](int id, const std::vector<IconImage>& images) {
        for (const IconImage& icon : images) {
            files.push_back(preview("icons/" + std::to_string(id) + "-" +
                                        std::to_string(icon.image.width) + ".preview.png",
                                    icon.image, &icon.transparent));
        }
    };
    addIcon(128, mainFrameIcon());
    addIcon(129, shotTypeIcon());
    // Drawn once and kept, since the single previews and the common sheet both use them.
    std::vector<RgbaImage> icons;
    for (int size : kThemeIconSizes) icons.push_back(themeIcon(size));
    for (const RgbaImage& icon : icons) files.push_back(themePreview(icon));
    files.push_back(themeSheet(icons));
    files.push_back(rangeSheet());
    return files;
}

FigureMeasure measure(const IndexedImage& image) {
    FigureMeasure measure;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.palette[image.at(x, y)] == kFieldGrey) continue;
            // The first figure pixel seeds the box; otherwise the initial -1 would win every min.
            // A picture without a figure keeps -1 on all sides and a count of 0.
            if (measure.pixels == 0) {
                measure.left = measure.right = x;
                measure.top = measure.bottom = y;
            }
            measure.left = std::min(measure.left, x);
            measure.right = std::max(measure.right, x);
            measure.top = std::min(measure.top, y);
            measure.bottom = std::max(measure.bottom, y);
            ++measure.pixels;
        }
    }
    // Flood the ground from the edges; what stays unreached is shut in.
    const auto ground = [&](int x, int y) { return image.palette[image.at(x, y)] == kFieldGrey; };
    std::vector<bool> reached(image.pixels.size(), false);
    std::vector<std::pair<int, int>> pending;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            if (edge && ground(x, y)) pending.emplace_back(x, y);
        }
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const auto at = static_cast<std::size_t>(y * image.width + x);
        // A pixel can be queued by several neighbours before it is first taken out, so later
        // copies are dropped here.
        if (reached[at]) continue;
        reached[at] = true;
        // Only the four direct neighbours connect, so ground that touches other ground just at a
        // corner is still shut in.
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
            // The bounds test must come first: at() would read column -1 as the end of the row
            // above.
            if (image.contains(n[0], n[1]) && ground(n[0], n[1]) &&
                !reached[static_cast<std::size_t>(n[1] * image.width + n[0])]) {
                pending.emplace_back(n[0], n[1]);
            }
        }
    }
    // A 3 x 3 picture with one ground pixel ringed by eight figure pixels ends with pixels = 8 and
    // enclosedGround = 1.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (ground(x, y) && !reached[static_cast<std::size_t>(y * image.width + x)]) {
                ++measure.enclosedGround;
            }
        }
    }
    return measure;
}

}  // namespace pictures
