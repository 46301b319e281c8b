#include "platform/drawing/bitmaps.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <map>

#include "res/resourcetable.h"

namespace platform {
namespace {

QString resourcePath(std::string_view path) {
    return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
}

QImage decode(int id) {
    const res::BitmapFile* file = res::findBitmapFile(id);
    if (file == nullptr) return {};
    QImageReader reader(resourcePath(file->resourcePath), "bmp");
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QIcon decodeIcon(int id) {
    const res::IconFile* file = res::findIconFile(id);
    if (file == nullptr) return {};
    QIcon icon;
    QImageReader reader(resourcePath(file->resourcePath), "ico");
    const int count = reader.imageCount();
    for (int index = 0; index < count; ++index) {
        reader.jumpToImage(index);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

const QImage& bitmap(int id) {
    // Every lookup, known or not, is decoded once; the map's nodes never move.
    static std::map<int, QImage> decoded;
    auto found = decoded.find(id);
    if (found == decoded.end()) found = decoded.emplace(id, decode(id)).first;
    return found->second;
}

QIcon icon(int id) {
    // Decoded once, like the bitmaps, and handed out as one shared icon: the
    // pixmaps Qt scales from an icon are cached under that icon's own key,
    // so a fresh icon per window would leave a new set in the cache each
    // time.
    // They go with the application object, while Qt can still free pixmaps.
    static std::map<int, QIcon>* decoded = nullptr;
    if (decoded == nullptr) {
        decoded = new std::map<int, QIcon>;
        qAddPostRoutine([] {
            delete decoded;
            decoded = nullptr;
        });
    }
    auto found = decoded->find(id);
    if (found == decoded->end()) found = decoded->emplace(id, decodeIcon(id)).first;
    return found->second;
}

}  // namespace platform