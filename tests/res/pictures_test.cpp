// The embedded picture files as files: each bitmap an uncompressed bottom-up
// BMP of its colour depth with the field grey at palette entry 7, each icon
// a 32 x 32 and a 16 x 16 image of 16 colours. The application's icons for
// the desktop's icon theme (res/icons/hicolor/<size>.png): RGBA PNGs, the
// 16 the main icon's emblem, the larger ones its soldier drawn at each size.
// And the committed files, and the embedded copies of them, are exactly what
// quelvar-pictures draws (run as a process, named in QUELVAR_PICTURES,
// compared with res/ as named in QUELVAR_RES_DIR).
#include "res/resourcetable.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Checks the pictures at two levels: header fields and pixels are read straight from the files'
// bytes, and the generator is run as a process so its output can be compared with the committed
// and the embedded files. The theme icons are also compared as images with the main icon, which
// iconImage decodes from its bytes. An unset environment variable fails the tests that need it
// instead of skipping them. readFile returns an empty array when a file cannot be opened, so
// callers check the size or emptiness before they index into the bytes.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A string_view need not end in a null character, so the length is passed along.
QString toQString(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// Little-endian, as in BMP and ICO files: the bytes 36 04 give 0x0436 = 1078. The casts keep a
// byte of 0x80 or more from being sign-extended. The caller must make sure that at + 1 is within
// the array.
std::uint32_t wordAt(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}
// The low word comes first. The words are unsigned, so shifting the high one by 16 cannot overflow
// a signed int.
std::uint32_t longAt(const QByteArray& bytes, int at) {
    return wordAt(bytes, at) | wordAt(bytes, at + 2) << 16;
}

// PNG stores its numbers with the high byte first: 00 00 01 00 gives 256.
std::uint32_t bigEndianAt(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// ADD_FAILURE marks the test as failed but does not stop it, so callers still have to assert that
// the path is not empty.
QString committedRes() {
    const QString res = qEnvironmentVariable("QUELVAR_RES_DIR");
    if (res.isEmpty()) ADD_FAILURE() << "QUELVAR_RES_DIR does not name res/";
    return res;
}

TEST(EmbeddedBitmapsTest, HeadersSayUncompressedBottomUpAtTheirDepth) {
    for (const res::BitmapFile& file : res::bitmapFiles()) {
        SCOPED_TRACE(file.id);
        const QByteArray bytes = readFile(toQString(file.resourcePath));
        // 14 bytes of file header and 40 of info header; the fixed offsets below all lie within
        // them.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(longAt(bytes, 2), static_cast<std::uint32_t>(bytes.size()));  // file size
        EXPECT_EQ(longAt(bytes, 14), 40u);                                      // BITMAPINFOHEADER
        // Read as signed because a BMP may hold a negative height, which means rows stored
        // top-down.
        EXPECT_EQ(static_cast<std::int32_t>(longAt(bytes, 18)), file.width);
        EXPECT_EQ(static_cast<std::int32_t>(longAt(bytes, 22)),
                  file.height);            // positive: bottom-up
        EXPECT_EQ(wordAt(bytes, 26), 1u);  // planes
        EXPECT_EQ(wordAt(bytes, 28), static_cast<std::uint32_t>(file.bitsPerPixel));
        EXPECT_EQ(longAt(bytes, 30), 0u);  // BI_RGB: no compression
        // The table is full: 16 entries at 4 bits a pixel, 256 at 8.
        const std::uint32_t colours = 1u << file.bitsPerPixel;
        EXPECT_EQ(longAt(bytes, 46), colours);
        // Rows are padded to a multiple of four bytes. At 63 pixels of 4 bits, 252 bits round up
        // to 8 groups of 32, which is 32 bytes.
        const std::uint32_t rowBytes = ((file.width * file.bitsPerPixel + 31) / 32) * 4;
        EXPECT_EQ(longAt(bytes, 10), 54 + 4 * colours);  // pixels right after the colour table
        EXPECT_EQ(static_cast<std::uint32_t>(bytes.size()),
                  54 + 4 * colours + rowBytes * file.height);
        // Colour table entries are blue, green, red, reserved.
        EXPECT_EQ(bytes.mid(54 + 4 * 7, 4), QByteArray("\xC0\xC0\xC0\x00", 4))
            << "entry 7 is the field grey";
        EXPECT_EQ(bytes.mid(54 + 4 * 8, 4), QByteArray("\x80\x80\x80\x00", 4))
            << "entry 8 is the dark grey";
        for (std::uint32_t entry = 0; entry < colours; ++entry) {
            if (entry == 7) continue;
            // Compares only the three colour bytes, so a second grey is found whatever its
            // reserved byte holds.
            EXPECT_NE(bytes.mid(54 + 4 * static_cast<int>(entry), 3), QByteArray("\xC0\xC0\xC0", 3))
                << "entry " << entry << " is a second field grey";
        }
    }
}

TEST(EmbeddedBitmapsTest, BottomRowComesFirst) {
    // The standing soldier's boots are on his bottom rows and the ground is
    // above his helmet: the first stored row is the picture's last.
    const QByteArray bytes = readFile(":/bitmaps/132.bmp");
    ASSERT_FALSE(bytes.isEmpty());
    // The header says where the pixels start, so the colour table's length need not be repeated
    // here.
    const int pixels = static_cast<int>(longAt(bytes, 10));
    const int rowBytes = 32;
    // Two pixels share a byte, the left one in the high half: x = 5 is the low half of byte 2 in
    // its row.
    const auto index = [&](int x, int storedRow) {
        const auto byte = static_cast<std::uint8_t>(bytes[pixels + storedRow * rowBytes + x / 2]);
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    // The picture's rows run from 0 to 152, so picture row 137 is stored row 15 and picture row 8
    // is stored row 144.
    const int bootRow = 152 - 137;  // picture row 137, the soles
    const int helmetRow = 152 - 8;  // picture row 8, the helmet's top
    bool bootSeen = false, helmetSeen = false;
    for (int x = 0; x < 63; ++x) {
        bootSeen = bootSeen || index(x, bootRow) != 7;
        helmetSeen = helmetSeen || index(x, helmetRow) != 7;
        // Stored row 14 is picture row 138 and stored row 145 is picture row 7. Both must be bare
        // field, which pins the figure to rows 8 to 137.
        EXPECT_EQ(index(x, bootRow - 1), 7) << "below the soles";
        EXPECT_EQ(index(x, helmetRow + 1), 7) << "above the helmet";
    }
    EXPECT_TRUE(bootSeen);
    EXPECT_TRUE(helmetSeen);
}

TEST(EmbeddedIconsTest, EachHoldsA32And16ImageOfSixteenColours) {
    for (const res::IconFile& file : res::iconFiles()) {
        SCOPED_TRACE(file.id);
        const QByteArray bytes = readFile(toQString(file.resourcePath));
        // A 6-byte directory header and two 16-byte entries must be there before any of them is
        // read.
        ASSERT_GE(bytes.size(), 6 + 2 * 16);
        EXPECT_EQ(wordAt(bytes, 0), 0u);
        EXPECT_EQ(wordAt(bytes, 2), 1u);  // an icon
        ASSERT_EQ(wordAt(bytes, 4), 2u);  // two images
        const int sizes[] = {32, 16};
        for (int i = 0; i < 2; ++i) {
            const int entry = 6 + 16 * i;
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[entry]), sizes[i]);
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[entry + 1]), sizes[i]);
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[entry + 2]), 16);  // colours
            EXPECT_EQ(wordAt(bytes, entry + 6), 4u);                     // bits per pixel
            const int at = static_cast<int>(longAt(bytes, entry + 12));
            const int length = static_cast<int>(longAt(bytes, entry + 8));
            // Offset and length come from the file itself, so they are checked against its size
            // before the image header is read through them.
            ASSERT_LE(at + length, bytes.size());
            EXPECT_EQ(longAt(bytes, at), 40u);
            EXPECT_EQ(static_cast<int>(longAt(bytes, at + 4)), sizes[i]);
            EXPECT_EQ(static_cast<int>(longAt(bytes, at + 8)), 2 * sizes[i]);  // colours and mask
            EXPECT_EQ(wordAt(bytes, at + 14), 4u);
            // Header, 16 colours, 4-bit pixels, 1-bit mask with rows of four bytes.
            EXPECT_EQ(length, 40 + 64 + sizes[i] * sizes[i] / 2 + 4 * sizes[i]);
        }
    }
}

// Runs quelvar-pictures with the arguments; true when it exits with 0.
bool runGenerator(const QStringList& arguments, QString* output = nullptr) {
    const QString tool = qEnvironmentVariable("QUELVAR_PICTURES");
    if (tool.isEmpty()) {
        ADD_FAILURE() << "QUELVAR_PICTURES does not name the built quelvar-pictures";
        return false;
    }
    QProcess process;
    // The arguments go to the program as a list without a shell, so a path with spaces needs no
    // quoting.
    process.start(tool, arguments);
    // Waits at most a minute; a program that fails to start also ends up here as false.
    if (!process.waitForFinished(60000)) return false;
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Paths are relative to the root, so lists from different directories can be compared. They are
// sorted because the iterator promises no order.
QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Smallest first. ThemeIconsTest fills its vectors in this order and uses one index for all three,
// and index 0 must stay the 16, which is tested apart from the soldier sizes.
const int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

QString themeIconPath(int size) { return QString("icons/hicolor/%1.png").arg(size); }

TEST(GeneratorTest, RedrawsTheCommittedFilesByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString report;
    ASSERT_TRUE(runGenerator({out.path()}, &report));
    QStringList embedded = {"bitmaps/128.bmp", "bitmaps/132.bmp", "bitmaps/144.bmp",
                            "bitmaps/145.bmp", "bitmaps/147.bmp", "icons/128.ico",
                            "icons/129.ico"};
    // The theme icons are embedded too (the main window's icon), under the
    // names the table gives them.
    QStringList themeIcons, embeddedThemeIcons;
    for (int size : kThemeSizes) themeIcons << themeIconPath(size);
    for (const res::ThemeIconFile& file : res::themeIconFiles()) {
        embeddedThemeIcons << toQString(file.resourcePath).mid(2);  // without ":/"
    }
    EXPECT_EQ(embeddedThemeIcons, themeIcons);
    embedded << themeIcons;
    // The targets' masks lie beside their bitmaps; the build embeds them in
    // C++ (display/geometry), not among the Qt resources.
    QStringList expected = embedded;
    expected << "bitmaps/132.figure.pbm"
             << "bitmaps/144.figure.pbm"
             << "bitmaps/144.hostage.pbm"
             << "bitmaps/147.figure.pbm";
    expected.sort();
    EXPECT_EQ(filesUnder(out.path()), expected);

    const QString committed = committedRes();
    ASSERT_FALSE(committed.isEmpty());
    for (const QString& file : expected) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray drawn = readFile(out.path() + "/" + file);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(drawn == readFile(committed + "/" + file))
            << "res/ is stale: run quelvar-pictures res";
        if (embedded.contains(file)) {
            EXPECT_TRUE(drawn == readFile(":/" + file)) << "the embedded copy differs";
        }
    }
    // It reports the targets' extents as the program needs them.
    EXPECT_TRUE(report.contains("standing soldier   columns 12..48 rows   8..137"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("hostage scene      columns  2..62 rows  19..146"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("kneeling rifleman  columns  9..62 rows  31..121"))
        << report.toStdString();
}

// A committed plain PBM mask as rows of flags; empty when it does not read
// as P1 of the given size.
std::vector<std::vector<bool>> readMask(const QString& path, int width, int height) {
    const QList<QByteArray> lines = readFile(path).split('\n');
    std::vector<std::vector<bool>> rows;
    if (lines.size() < 3 || lines[0] != "P1" || !lines[1].startsWith("# ") ||
        lines[2] != QByteArray::number(width) + " " + QByteArray::number(height)) {
        return rows;
    }
    for (int y = 0; y < height && 3 + y < lines.size(); ++y) {
        const QByteArray& line = lines[3 + y];
        if (line.size() != width || line.count('0') + line.count('1') != width) return {};
        std::vector<bool> row;
        for (const char c : line) row.push_back(c == '1');
        rows.push_back(row);
    }
    if (static_cast<int>(rows.size()) != height) return {};
    return rows;
}

TEST(TargetMasksTest, EachFigureMaskIsItsBitmapsPixelsThatAreNotTheFieldGrey) {
    const QString committed = committedRes();
    ASSERT_FALSE(committed.isEmpty());
    for (const int id : {132, 144, 147}) {
        SCOPED_TRACE(id);
        const QImage picture(QString(":/bitmaps/%1.bmp").arg(id));
        ASSERT_EQ(picture.size(), QSize(63, 153));
        const auto mask = readMask(committed + QString("/bitmaps/%1.figure.pbm").arg(id), 63, 153);
        ASSERT_EQ(mask.size(), 153u);
        for (int y = 0; y < 153; ++y) {
            for (int x = 0; x < 63; ++x) {
                ASSERT_EQ(mask[y][x], picture.pixel(x, y) != qRgb(192, 192, 192)) << x << "," << y;
            }
        }
    }
}

TEST(TargetMasksTest, TheHostageLiesInsideTheHostageScenesFigure) {
    const QString committed = committedRes();
    ASSERT_FALSE(committed.isEmpty());
    const QImage picture(":/bitmaps/144.bmp");
    const auto hostage = readMask(committed + "/bitmaps/144.hostage.pbm", 63, 153);
    ASSERT_EQ(hostage.size(), 153u);
    int pixels = 0, blue = 0;
    for (int y = 0; y < 153; ++y) {
        for (int x = 0; x < 63; ++x) {
            if (!hostage[y][x]) continue;
            ++pixels;
            const QColor colour(picture.pixel(x, y));
            ASSERT_NE(picture.pixel(x, y), qRgb(192, 192, 192)) << x << "," << y << " is ground";
            blue += colour.blue() > colour.red() + 40;
        }
    }
    // She wears blue; he wears grey and black, so his arm over her is not hers.
    EXPECT_GT(pixels, 1500);
    EXPECT_GT(blue, pixels / 2);
}

TEST(GeneratorTest, PreviewsAreEightTimesEnlargedPngs) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_TRUE(runGenerator({out.path(), "--previews"}));
    struct Case {
        const char* preview;
        const char* picture;
    };
    const Case cases[] = {{"bitmaps/128.preview.png", ":/bitmaps/128.bmp"},
                          {"bitmaps/132.preview.png", ":/bitmaps/132.bmp"},
                          {"bitmaps/144.preview.png", ":/bitmaps/144.bmp"},
                          {"bitmaps/145.preview.png", ":/bitmaps/145.bmp"},
                          {"bitmaps/147.preview.png", ":/bitmaps/147.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preview);
        const QImage preview(out.path() + "/" + c.preview);
        const QImage picture(c.picture);
        ASSERT_FALSE(preview.isNull());
        ASSERT_FALSE(picture.isNull());
        // This size is needed for the sampling below, which reads the preview at eight times the
        // picture's coordinates.
        EXPECT_EQ(preview.size(), picture.size() * 8);
        for (const QPoint& p : {QPoint(0, 0), QPoint(29, 72), QPoint(31, 31), QPoint(12, 100)}) {
            // The points are shared by bitmaps of different sizes; those outside a smaller one are
            // skipped, while (0, 0) fits every picture.
            if (!picture.rect().contains(p)) continue;
            // Reads a point inside the enlarged block, away from its corner: picture pixel (29,
            // 72) is looked up at (235, 581).
            EXPECT_EQ(preview.pixel(p.x() * 8 + 3, p.y() * 8 + 5), picture.pixel(p))
                << p.x() << "," << p.y();
        }
    }
    for (const char* icon :
         {"icons/128-32.preview.png", "icons/128-16.preview.png", "icons/129-32.preview.png",
          "icons/129-16.preview.png", "icons/hicolor.preview.png", "ranges.preview.png"}) {
        // These are only required to load as images; their size and content are not compared.
        EXPECT_FALSE(QImage(out.path() + "/" + icon).isNull()) << icon;
    }
    // Each theme icon about 512 pixels square, enlarged a whole number of times.
    for (int size : kThemeSizes) {
        SCOPED_TRACE(size);
        const QImage preview(out.path() + QString("/icons/hicolor/%1.preview.png").arg(size));
        ASSERT_FALSE(preview.isNull());
        // The integer division gives the whole factor: 24 is enlarged 21 times to 504 and 48 ten
        // times to 480, while the other sizes reach 512.
        EXPECT_EQ(preview.size(), QSize(size, size) * (512 / size));
    }
}

// One image of an ICO file as ARGB: its 16 colours, alpha 0 where its AND
// mask is set. Read by hand from the layout the icon test above checks.
QImage iconImage(const QByteArray& bytes, int index) {
    // Index 0 is the 32-pixel image and 1 the 16-pixel one, in the order the icon test requires.
    const int entry = 6 + 16 * index;
    const int size = static_cast<std::uint8_t>(bytes[entry]);
    const int at = static_cast<int>(longAt(bytes, entry + 12));
    // The 40-byte header is followed by 16 colours of four bytes, then the pixels.
    const int colours = at + 40, pixels = colours + 64;
    // Both kinds of row are padded to four bytes: at size 16 a colour row takes 8 bytes and a mask
    // row 4, at size 32 they take 16 and 4.
    const int xorRow = ((size * 4 + 31) / 32) * 4, andRow = ((size + 31) / 32) * 4;
    const int mask = pixels + xorRow * size;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const int stored = size - 1 - y;  // bottom-up
        for (int x = 0; x < size; ++x) {
            const auto byte = static_cast<std::uint8_t>(bytes[pixels + stored * xorRow + x / 2]);
            const int colour = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            // The leftmost pixel is the highest bit: x = 10 is tested in byte 1 of the row with
            // 0x80 >> 2 = 0x20.
            const bool transparent =
                static_cast<std::uint8_t>(bytes[mask + stored * andRow + x / 8]) & (0x80 >> x % 8);
            const int c = colours + 4 * colour;  // blue, green, red, reserved
            // A masked pixel becomes fully zero, whatever colour is stored beneath it.
            image.setPixel(x, y,
                           transparent ? 0u
                                       : qRgba(static_cast<std::uint8_t>(bytes[c + 2]),
                                               static_cast<std::uint8_t>(bytes[c + 1]),
                                               static_cast<std::uint8_t>(bytes[c]), 255));
        }
    }
    return image;
}

class ThemeIconsTest : public ::testing::Test {
protected:
    // Loads the theme icons from res/, not the embedded copies, and the main icon from the
    // resources. A failed assertion here keeps the test body from running on half-filled vectors.
    // An image that cannot be decoded is stored as null.
    void SetUp() override {
        const QString res = committedRes();
        ASSERT_FALSE(res.isEmpty());
        for (int size : kThemeSizes) {
            const QByteArray bytes = readFile(res + "/" + themeIconPath(size));
            ASSERT_FALSE(bytes.isEmpty()) << themeIconPath(size).toStdString();
            m_files.push_back(bytes);
            m_images.push_back(
                QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32));
        }
        const QByteArray icon = readFile(":/icons/128.ico");
        ASSERT_FALSE(icon.isEmpty());
        m_icon32 = iconImage(icon, 0);
        m_icon16 = iconImage(icon, 1);
    }

    // Which cells of a 32 x 32 grid laid over `image` its figure covers: those
    // whose 4 x 4 samples average at least half alpha.
    static std::vector<bool> figureOnGrid(const QImage& image) {
        // Row by row: cell (cx, cy) is at cy * 32 + cx.
        std::vector<bool> grid(32 * 32);
        for (int cy = 0; cy < 32; ++cy) {
            for (int cx = 0; cx < 32; ++cx) {
                int alpha = 0;
                for (int s = 0; s < 16; ++s) {
                    // Samples sit in the middle of each quarter of a cell, so they stay inside the
                    // image at any size. In a 64-pixel image, cell 1 reads pixels 2, 2, 3, 3; in a
                    // 32-pixel one, all 16 samples hit the same pixel.
                    const int x = static_cast<int>((cx + (s % 4 + 0.5) / 4) * image.width() / 32);
                    const int y = static_cast<int>((cy + (s / 4 + 0.5) / 4) * image.height() / 32);
                    alpha += qAlpha(image.pixel(x, y));
                }
                // The sum of the 16 samples is compared with 16 times 128, which saves a division.
                grid[static_cast<std::size_t>(cy * 32 + cx)] = alpha >= 16 * 128;
            }
        }
        return grid;
    }

    std::vector<QByteArray> m_files;
    std::vector<QImage> m_images;
    QImage m_icon32, m_icon16;
};

TEST_F(ThemeIconsTest, EachIsAnEightBitRgbaPngOfItsSize) {
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const int size = kThemeSizes[i];
        SCOPED_TRACE(size);
        const QByteArray& bytes = m_files[i];
        // The 8-byte signature and the 25 bytes of the IHDR chunk: length, type, 13 bytes of data
        // and checksum.
        ASSERT_GE(bytes.size(), 33);
        EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1A\n", 8));
        EXPECT_EQ(bytes.mid(12, 4), "IHDR");  // the first chunk
        EXPECT_EQ(bigEndianAt(bytes, 16), static_cast<std::uint32_t>(size));
        EXPECT_EQ(bigEndianAt(bytes, 20), static_cast<std::uint32_t>(size));
        EXPECT_EQ(static_cast<int>(bytes[24]), 8) << "bits a channel";
        EXPECT_EQ(static_cast<int>(bytes[25]), 6) << "colour type: RGBA";
        EXPECT_EQ(static_cast<int>(bytes[28]), 0) << "not interlaced";
        ASSERT_FALSE(m_images[i].isNull()) << "Qt cannot read it";
        EXPECT_EQ(m_images[i].size(), QSize(size, size));
    }
}

TEST_F(ThemeIconsTest, SixteenIsTheMainIconsEmblemPixelForPixel) {
    const QImage& png = m_images[0];
    ASSERT_EQ(png.size(), m_icon16.size());
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb icon = m_icon16.pixel(x, y);
            // Where the icon is transparent only the alpha is compared, since the colour under it
            // is not visible and may differ.
            if (qAlpha(icon) == 0) {
                ++transparent;
                EXPECT_EQ(qAlpha(png.pixel(x, y)), 0) << x << "," << y;
            } else {
                EXPECT_EQ(png.pixel(x, y), icon) << x << "," << y;
            }
        }
    }
    // Keeps the test from passing on an icon without a mask, where the transparent branch would
    // not have run.
    EXPECT_GT(transparent, 0) << "the emblem stands on a transparent ground";
}

TEST_F(ThemeIconsTest, SoldierStandsOnATransparentGroundWithSmoothEdges) {
    // Starts at 1 because the 16 shows the emblem, not the soldier.
    for (std::size_t i = 1; i < m_images.size(); ++i) {
        const QImage& image = m_images[i];
        const int size = kThemeSizes[i];
        SCOPED_TRACE(size);
        const int last = size - 1;
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        }
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "the centre";
        int partial = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // Counts strictly between the ends, so neither empty ground nor solid figure adds
                // to it. At size 24 more than 48 such pixels are needed, at 256 more than 512.
                if (alpha > 0 && alpha < 255) ++partial;
            }
        }
        // Anti-aliased edges: the figure's edge runs some four times the
        // icon's size, and where it crosses a pixel the pixel is partly
        // covered; a hard-edged drawing would have none.
        EXPECT_GT(partial, 2 * size) << "edges with partial alpha";
    }
}

// Both figures are laid on the same 32 x 32 grid, which makes icons of different sizes comparable
// cell by cell.
TEST_F(ThemeIconsTest, SoldierIsTheOneOfTheMainIconAtEverySize) {
    const std::vector<bool> icon = figureOnGrid(m_icon32);
    for (std::size_t i = 1; i < m_images.size(); ++i) {
        SCOPED_TRACE(kThemeSizes[i]);
        const std::vector<bool> figure = figureOnGrid(m_images[i]);
        int both = 0, either = 0;
        for (std::size_t cell = 0; cell < icon.size(); ++cell) {
            // Cells covered in both are divided by cells covered in either, so a figure that is
            // too large loses as much as one that is too small. 340 shared of 400 gives exactly
            // 0.85 and passes.
            both += icon[cell] && figure[cell];
            either += icon[cell] || figure[cell];
        }
        // Two empty figures would otherwise divide by zero.
        ASSERT_GT(either, 0);
        EXPECT_GE(double(both) / either, 0.85) << both << " of " << either << " cells shared";
    }
}

TEST_F(ThemeIconsTest, LargerSizesAreDrawnAtTheirSizeNotEnlarged) {
    // An image enlarged k times is made of uniform k x k blocks. Where a
    // larger size is a whole multiple of a smaller one, most blocks that
    // touch the figure must differ inside.
    for (std::size_t large = 1; large < m_images.size(); ++large) {
        for (std::size_t small = 0; small < large; ++small) {
            const int k = kThemeSizes[large] / kThemeSizes[small];
            // Drops pairs without a whole factor: 48 / 32 gives 1, and 32 * 1 is not 48. For 48
            // and 24, k is 2 and the pair is tested.
            if (kThemeSizes[small] * k != kThemeSizes[large]) continue;
            SCOPED_TRACE(std::to_string(kThemeSizes[large]) + " by " + std::to_string(k));
            const QImage& image = m_images[large];
            int blocks = 0, uneven = 0;
            // The size is a whole multiple of k, so the blocks cover the image exactly and the
            // inner loops do not run past its edge.
            for (int by = 0; by < image.height(); by += k) {
                for (int bx = 0; bx < image.width(); bx += k) {
                    bool touched = false, even = true;
                    const QRgb first = image.pixel(bx, by);
                    for (int y = by; y < by + k; ++y) {
                        for (int x = bx; x < bx + k; ++x) {
                            touched = touched || qAlpha(image.pixel(x, y)) > 0;
                            even = even && image.pixel(x, y) == first;
                        }
                    }
                    // Empty ground is uniform in any drawing, so counting it would hide how the
                    // figure itself was made.
                    if (!touched) continue;
                    ++blocks;
                    uneven += !even;
                }
            }
            ASSERT_GT(blocks, 0);
            // Only more than half is asked for, because flat areas inside the figure are uniform
            // even when drawn at full size.
            EXPECT_GT(double(uneven) / blocks, 0.5) << uneven << " of " << blocks;
        }
    }
}

// Both a missing directory and an unknown option must end in a failing exit. The second run names
// a valid directory, so the check below shows that a refused run writes nothing into it.
TEST(GeneratorTest, RefusesAWrongCommandLine) {
    EXPECT_FALSE(runGenerator({}));
    QTemporaryDir out;
    EXPECT_FALSE(runGenerator({out.path(), "--everything"}));
    EXPECT_TRUE(filesUnder(out.path()).isEmpty());
}

}  // namespace
