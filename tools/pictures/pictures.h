#pragma once
// The generator's catalogue: every file it writes under res/, and the
// enlarged previews that are looked at while the art is made (never
// committed: *.preview.png is ignored by git).

#include <string>
#include <vector>

#include "tools/pictures/fileformats.h"
#include "tools/pictures/indexedimage.h"

namespace pictures {

struct GeneratedFile {
    std::string path;  // relative to res/, e.g. "bitmaps/132.bmp"
    Bytes bytes;
};

// bitmaps/128.bmp (toolbar), bitmaps/132.bmp, bitmaps/144.bmp,
// bitmaps/145.bmp, bitmaps/147.bmp, icons/128.ico, icons/129.ico, the
// theme icons icons/hicolor/16.png ... icons/hicolor/256.png, and the
// targets' masks as plain PBM beside their bitmaps: each target's figure
// (bitmaps/132.figure.pbm, 144.figure.pbm, 147.figure.pbm, its pixels not
// of the field grey) and the hostage scene's hostage (144.hostage.pbm).
std::vector<GeneratedFile> resourceFiles();

// An 8x enlarged PNG beside each picture ("bitmaps/132.preview.png", one per
// icon image: "icons/128-32.preview.png"); each theme icon enlarged a whole
// number of times to about 512 pixels over a checkerboard
// ("icons/hicolor/24.preview.png"); "icons/hicolor.preview.png": the theme
// icons at their own sizes on a light and on a dark ground; and
// "ranges.preview.png": the three targets as the scope shows them at 100 to
// 1000 m, each view pixel enlarged 3x.
std::vector<GeneratedFile> previewFiles();

// The bounding box and the number of a picture's figure pixels (those not
// of the ground colour).
struct FigureMeasure {
    int left = -1, top = -1, right = -1, bottom = -1;
    int pixels = 0;
    // Ground pixels shut in by the figure (not reachable from the picture's
    // edge through ground): they would read as misses inside the figure.
    int enclosedGround = 0;
};
FigureMeasure measure(const IndexedImage& image);

}  // namespace pictures
