// The pictures' masks, and the pixel the impact view shows at an impact.
#include "display/geometry/picturemask.h"

#include <algorithm>
#include <string>

#include "display/geometry/geometry.h"

namespace display {

namespace masks {
// The text of the embedded mask file `name` ("144.hostage.pbm"); empty for
// one that is not embedded. Written by embedmasks.cmake.
std::string_view embeddedText(std::string_view name);
}  // namespace masks

namespace {

// With both sides capped here, a mask that was read has at most 16,777,216 flags, so its count
// fits in an int.
constexpr int kLargestSide = 4096;

// Reads a PBM's header and digits, skipping blanks and comments.
class PbmReader {
public:
    explicit PbmReader(std::string_view text) : m_text(text) {}

    // Stops on the token's first character without consuming it, so callers may read m_text[m_at]
    // only after true. A comment's line end is left for the blank branch to skip on the next
    // round.
    bool skipToToken() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '#') {
                while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text[m_at] != '\r') {
                    ++m_at;
                }
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++m_at;
            } else {
                return true;
            }
        }
        return false;
    }

    // Must run first, since it places m_at behind the two characters. A digit directly after them
    // is refused, otherwise "P12 3" would pass as a width of 2.
    bool magic() {
        if (m_text.substr(0, 2) != "P1") return false;
        m_at = 2;
        return m_at == m_text.size() || !isDigit(m_text[m_at]);
    }

    // Takes all adjoining digits as one number, so a blank or comment must part the height from
    // the first pixel digit.
    std::optional<int> size() {
        if (!skipToToken() || !isDigit(m_text[m_at])) return std::nullopt;
        long long value = 0;
        while (m_at < m_text.size() && isDigit(m_text[m_at])) {
            value = value * 10 + (m_text[m_at] - '0');
            // Checked at each digit, so value never exceeds 40969 and a long run of digits cannot
            // overflow.
            if (value > kLargestSide) return std::nullopt;
            ++m_at;
        }
        if (value < 1) return std::nullopt;
        return static_cast<int>(value);
    }

    // The next digit, '0' or '1'; none at the end or at anything else.
    std::optional<bool> bit() {
        if (!skipToToken()) return std::nullopt;
        // Consumes a single character, so "0101" and "0 1 0 1" read the same.
        const char c = m_text[m_at++];
        if (c == '0') return false;
        if (c == '1') return true;
        return std::nullopt;
    }

    // Trailing blanks and comments still count as the end; any other character does not.
    bool atEnd() { return !skipToToken(); }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// programMasks fills these by position, so the order here must match its list of file names.
struct ProgramMasks {
    PictureMask standing;
    PictureMask hostageScene;
    PictureMask hostage;
    PictureMask kneeling;
};

// A file that is absent or malformed becomes an empty mask, which is false at every pixel; as a
// figure it makes every shot a miss.
PictureMask embedded(std::string_view name) {
    return readPlainPbm(masks::embeddedText(name)).value_or(PictureMask());
}

// Built on the first call and kept until the program ends, so the pointers pictureMask hands out
// stay valid.
const ProgramMasks& programMasks() {
    static const ProgramMasks kept{embedded("132.figure.pbm"), embedded("144.figure.pbm"),
                                   embedded("144.hostage.pbm"), embedded("147.figure.pbm")};
    return kept;
}

// The source pixel that destination pixel `index` takes in a copy of
// `sourceSize` pixels onto `destinationSize`: the one under its centre.
std::int64_t nearestSource(std::int64_t index, int sourceSize, int destinationSize) {
    // Needs a destination above 0 and an index from 0 to destination - 1; the result then stays
    // below sourceSize. For 63 pixels onto 92, index 0 gives 63 / 184 = 0 and index 91 gives 11529
    // / 184 = 62.
    return ((2 * index + 1) * sourceSize) / (2 * std::int64_t{destinationSize});
}

}  // namespace

PictureMask::PictureMask(int width, int height, std::vector<bool> pixels) {
    // Negative sides are refused before the casts, which would turn them into huge unsigned sizes.
    // On return the members keep their defaults, a 0 x 0 mask.
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

bool PictureMask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    // Rows lie one after another: in a mask 63 wide, (2, 1) is flag 65.
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

int PictureMask::count() const {
    return static_cast<int>(std::count(m_pixels.begin(), m_pixels.end(), true));
}

std::optional<PictureMask> readPlainPbm(std::string_view text) {
    PbmReader reader(text);
    if (!reader.magic()) return std::nullopt;
    const std::optional<int> width = reader.size();
    // The height is read only after a valid width, so testing height alone covers both.
    const std::optional<int> height = width ? reader.size() : std::nullopt;
    if (!height) return std::nullopt;
    std::vector<bool> pixels(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height));
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        const std::optional<bool> bit = reader.bit();
        if (!bit) return std::nullopt;
        pixels[at] = *bit;
    }
    if (!reader.atEnd()) return std::nullopt;
    return PictureMask(*width, *height, std::move(pixels));
}

// The pointer refers to the shared masks and is not the caller's to delete. Null means the picture
// has no such mask, which differs from an empty mask that failed to load.
const PictureMask* pictureMask(TargetPicture picture, MaskKind kind) {
    const ProgramMasks& masks = programMasks();
    switch (picture) {
    case TargetPicture::SoldierStanding:
        return kind == MaskKind::Figure ? &masks.standing : nullptr;
    case TargetPicture::Hostage:
        return kind == MaskKind::Figure ? &masks.hostageScene : &masks.hostage;
    case TargetPicture::SoldierKneeling:
        return kind == MaskKind::Figure ? &masks.kneeling : nullptr;
    }
    return nullptr;
}

std::optional<Point> picturePixelAtImpact(Point offset, Point anchor, double scale, Point centre) {
    const ImpactGeometry geometry = impactGeometry(offset, anchor, scale, centre);
    const PictureRect& picture = geometry.picture;
    // A strong zoom out can truncate a side to 0, and nearestSource would then divide by zero.
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    // Counted in 64 bits from the copy's first pixel, as the copy steps.
    const std::int64_t across = std::int64_t{geometry.point.x} - picture.left;
    const std::int64_t down = std::int64_t{geometry.point.y} - picture.top;
    if (across < 0 || down < 0 || across >= picture.width || down >= picture.height) {
        return std::nullopt;
    }
    // With the centre at 200 and zoom 0.68 the copy starts at 157 and is 92 wide. A point at 200
    // is 43 across, and 87 x 63 / 184 gives column 29, the anchor's.
    return Point{static_cast<std::int32_t>(nearestSource(across, kPictureWidth, picture.width)),
                 static_cast<std::int32_t>(nearestSource(down, kPictureHeight, picture.height))};
}

bool maskedAtImpact(const PictureMask& mask, Point offset, Point anchor, double scale,
                    Point centre) {
    const std::optional<Point> pixel = picturePixelAtImpact(offset, anchor, scale, centre);
    return pixel && mask.at(pixel->x, pixel->y);
}

// The figure is tested first, so a hostage pixel counts only where the figure mask is set too.
// Both tests get the same geometry and therefore look at the same picture pixel.
ImpactVerdict impactVerdict(TargetPicture picture, Point offset, Point anchor, double scale,
                            Point centre) {
    const PictureMask* figure = pictureMask(picture, MaskKind::Figure);
    if (figure == nullptr || !maskedAtImpact(*figure, offset, anchor, scale, centre)) {
        return ImpactVerdict::Miss;
    }
    const PictureMask* hostage = pictureMask(picture, MaskKind::Hostage);
    if (hostage != nullptr && maskedAtImpact(*hostage, offset, anchor, scale, centre)) {
        return ImpactVerdict::HostageHit;
    }
    return ImpactVerdict::Hit;
}

}  // namespace display
