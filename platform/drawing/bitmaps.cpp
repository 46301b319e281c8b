#include "platform/drawing/bitmaps.h"

#include <QImageReader>
#include <QList>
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

}  // namespace

const QImage& bitmap(int id) {
    // Every lookup, known or not, is decoded once; the map's nodes never move.
    static std::map<int, QImage> decoded;
    auto found = decoded.find(id);
    if (found == decoded.end()) found = decoded.emplace(id, decode(id)).first;
    return found->second;
}

QIcon icon(int id) {
    // The images are decoded once (every new simulator window takes the
    // document icon); the pixmaps are made for each icon, as they need the
    // application and must not outlive it.
    static std::map<int, QList<QImage>> decoded;
    auto found = decoded.find(id);
    if (found == decoded.end()) {
        QList<QImage> images;
        if (const res::IconFile* file = res::findIconFile(id)) {
            QImageReader reader(resourcePath(file->resourcePath), "ico");
            const int count = reader.imageCount();
            for (int index = 0; index < count; ++index) {
                reader.jumpToImage(index);
                const QImage image = reader.read();
                if (!image.isNull()) images.append(image);
            }
        }
        found = decoded.emplace(id, std::move(images)).first;
    }
    QIcon icon;
    for (const QImage& image : found->second) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace platform
