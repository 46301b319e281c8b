#include "platform/drawing/bitmaps.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <map>
#include <utility>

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

// The icon engine of iconWithFiles: the images decoded so far are in an
// ordinary icon, which Qt scales and caches from as always; a file is added
// to it the first time a size it serves best is asked for.
class FileIconEngine final : public QIconEngine {
public:
    FileIconEngine(const QIcon& base, QList<IconFile> files)
        : m_loaded(base), m_files(std::move(files)) {
        const QList<QSize> own = base.availableSizes();
        m_files.removeIf([&](const IconFile& file) { return own.contains(file.size); });
        m_sizes = own;
        for (const IconFile& file : m_files) m_sizes << file.size;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        load(size);
        return m_loaded.pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        load(size * scale);
        return m_loaded.pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        load(rect.size());
        m_loaded.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        load(size);
        return m_loaded.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }
    QString key() const override { return QStringLiteral("quelvar-file-icon"); }

private:
    FileIconEngine(const FileIconEngine&) = default;

    // Decodes the file of the size that serves `wanted` best, as Qt picks
    // one: the smallest as large as it, else the largest there is.
    void load(const QSize& wanted) {
        const QSize* best = nullptr;
        for (const QSize& size : m_sizes) {
            const bool fits = size.width() >= wanted.width() && size.height() >= wanted.height();
            const bool bestFits = best != nullptr && best->width() >= wanted.width() &&
                                  best->height() >= wanted.height();
            if (best == nullptr || (fits && (!bestFits || size.width() < best->width())) ||
                (!fits && !bestFits && size.width() > best->width())) {
                best = &size;
            }
        }
        if (best == nullptr) return;
        for (qsizetype index = 0; index < m_files.size(); ++index) {
            if (m_files[index].size == *best) {
                m_loaded.addFile(m_files[index].path, m_files[index].size);
                m_files.removeAt(index);
                return;
            }
        }
    }

    QIcon m_loaded;
    QList<IconFile> m_files;  // not decoded yet
    QList<QSize> m_sizes;
};

}  // namespace

QIcon iconWithFiles(const QIcon& base, const QList<IconFile>& files) {
    return QIcon(new FileIconEngine(base, files));
}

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