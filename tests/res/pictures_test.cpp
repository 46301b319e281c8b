// The embedded picture files as files: each bitmap an uncompressed bottom-up
// BMP of its colour depth with the field grey at palette entry 7, each icon
// a 32 x 32 and a 16 x 16 image of 16 colours; and the committed files are
// exactly what quelvar-pictures draws (run as a process, named in
// QUELVAR_PICTURES, compared with res/ as named in QUELVAR_RES_DIR).
#include "res/resourcetable.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString toQString(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::uint32_t wordAt(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}
std::uint32_t longAt(const QByteArray& bytes, int at) {
    return wordAt(bytes, at) | wordAt(bytes, at + 2) << 16;
}

TEST(EmbeddedBitmapsTest, HeadersSayUncompressedBottomUpAtTheirDepth) {
    for (const res::BitmapFile& file : res::bitmapFiles()) {
        SCOPED_TRACE(file.id);
        const QByteArray bytes = readFile(toQString(file.resourcePath));
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(longAt(bytes, 2), static_cast<std::uint32_t>(bytes.size()));  // file size
        EXPECT_EQ(longAt(bytes, 14), 40u);                                      // BITMAPINFOHEADER
        EXPECT_EQ(static_cast<std::int32_t>(longAt(bytes, 18)), file.width);
        EXPECT_EQ(static_cast<std::int32_t>(longAt(bytes, 22)),
                  file.height);            // positive: bottom-up
        EXPECT_EQ(wordAt(bytes, 26), 1u);  // planes
        EXPECT_EQ(wordAt(bytes, 28), static_cast<std::uint32_t>(file.bitsPerPixel));
        EXPECT_EQ(longAt(bytes, 30), 0u);  // BI_RGB: no compression
        const std::uint32_t colours = 1u << file.bitsPerPixel;
        EXPECT_EQ(longAt(bytes, 46), colours);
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
    const int pixels = static_cast<int>(longAt(bytes, 10));
    const int rowBytes = 32;
    const auto index = [&](int x, int storedRow) {
        const auto byte = static_cast<std::uint8_t>(bytes[pixels + storedRow * rowBytes + x / 2]);
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    const int bootRow = 152 - 137;  // picture row 137, the soles
    const int helmetRow = 152 - 8;  // picture row 8, the helmet's top
    bool bootSeen = false, helmetSeen = false;
    for (int x = 0; x < 63; ++x) {
        bootSeen = bootSeen || index(x, bootRow) != 7;
        helmetSeen = helmetSeen || index(x, helmetRow) != 7;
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
    process.start(tool, arguments);
    if (!process.waitForFinished(60000)) return false;
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST(GeneratorTest, RedrawsTheCommittedFilesByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString report;
    ASSERT_TRUE(runGenerator({out.path()}, &report));
    const QStringList expected = {"bitmaps/128.bmp", "bitmaps/132.bmp", "bitmaps/144.bmp",
                                  "bitmaps/145.bmp", "bitmaps/147.bmp", "icons/128.ico",
                                  "icons/129.ico"};
    EXPECT_EQ(filesUnder(out.path()), expected);

    const QString committed = qEnvironmentVariable("QUELVAR_RES_DIR");
    ASSERT_FALSE(committed.isEmpty()) << "QUELVAR_RES_DIR does not name res/";
    for (const QString& file : expected) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray drawn = readFile(out.path() + "/" + file);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(drawn == readFile(committed + "/" + file))
            << "res/ is stale: run quelvar-pictures res";
        EXPECT_TRUE(drawn == readFile(":/" + file)) << "the embedded copy differs";
    }
    // It reports the targets' extents as the program needs them.
    EXPECT_TRUE(report.contains("standing soldier   columns 12..48 rows   8..137"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("hostage scene      columns  2..62 rows  19..146"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("kneeling rifleman  columns  9..62 rows  31..121"))
        << report.toStdString();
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
        EXPECT_EQ(preview.size(), picture.size() * 8);
        for (const QPoint& p : {QPoint(0, 0), QPoint(29, 72), QPoint(31, 31), QPoint(12, 100)}) {
            if (!picture.rect().contains(p)) continue;
            EXPECT_EQ(preview.pixel(p.x() * 8 + 3, p.y() * 8 + 5), picture.pixel(p))
                << p.x() << "," << p.y();
        }
    }
    for (const char* icon :
         {"icons/128-32.preview.png", "icons/128-16.preview.png", "icons/129-32.preview.png",
          "icons/129-16.preview.png", "ranges.preview.png"}) {
        EXPECT_FALSE(QImage(out.path() + "/" + icon).isNull()) << icon;
    }
}

TEST(GeneratorTest, RefusesAWrongCommandLine) {
    EXPECT_FALSE(runGenerator({}));
    QTemporaryDir out;
    EXPECT_FALSE(runGenerator({out.path(), "--everything"}));
    EXPECT_TRUE(filesUnder(out.path()).isEmpty());
}

}  // namespace
