// quelvar-pictures: draws every picture and icon of the program and writes
// them under the given resource folder (normally the repository's res/):
//
//   quelvar-pictures RES_DIR [--previews]
//
// bitmaps/128.bmp the toolbar strip, bitmaps/132.bmp the standing soldier,
// bitmaps/144.bmp the hostage scene, bitmaps/145.bmp the bullseye,
// bitmaps/147.bmp the kneeling rifleman, icons/128.ico and icons/129.ico,
// icons/hicolor/<size>.png, the application's icon for the desktop's
// icon theme at 16, 24, 32, 48, 64, 128 and 256 pixels, and the targets'
// masks beside their bitmaps: bitmaps/132.figure.pbm, 144.figure.pbm and
// 147.figure.pbm (the figure's pixels) and bitmaps/144.hostage.pbm (the
// hostage's), plain PBM, one text row of 0 and 1 a picture row.
// Every run writes the same bytes. With --previews it also writes an 8x
// enlarged PNG beside each picture (*.preview.png), each theme icon enlarged
// to about 512 pixels, icons/hicolor.preview.png (the theme icons at their
// own sizes on a light and a dark ground) and ranges.preview.png, the
// targets as the scope shows them at 100 to 1000 m.
// It prints each target's figure extent and figure-pixel count.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tools/pictures/artwork.h"
#include "tools/pictures/pictures.h"

namespace {

bool writeFile(const std::filesystem::path& root, const pictures::GeneratedFile& file) {
    const std::filesystem::path path = root / file.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "quelvar-pictures: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

void report(const char* name, const pictures::IndexedImage& image) {
    const pictures::FigureMeasure m = pictures::measure(image);
    std::printf("%-18s columns %2d..%2d rows %3d..%3d  %4d figure pixels, %d enclosed ground\n",
                name, m.left, m.right, m.top, m.bottom, m.pixels, m.enclosedGround);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--previews")) {
        std::fprintf(stderr, "usage: quelvar-pictures RES_DIR [--previews]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool written = true;
    for (const pictures::GeneratedFile& file : pictures::resourceFiles())
        written = writeFile(root, file) && written;
    if (argc == 3) {
        for (const pictures::GeneratedFile& file : pictures::previewFiles())
            written = writeFile(root, file) && written;
    }
    report("standing soldier", pictures::standingSoldier());
    report("hostage scene", pictures::hostageScene());
    report("kneeling rifleman", pictures::kneelingRifleman());
    report("bullseye", pictures::bullseye());
    return written ? 0 : 1;
}
