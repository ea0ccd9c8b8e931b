/*
 * The free functions derive sizes, angles and choices from their arguments and keep no state. Spin
 * stores a base angle, the local time it was taken at and a rate, and angle() computes the
 * rotation from these on request, so no error builds up from frame to frame. Pauses freeze the
 * layer's local time, while a new rate takes a new base.
 */
#include "app/Music/Visuals/ArtworkMath.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::ArtworkMath {

namespace {
// Cuts the text at grapheme boundaries, so a letter followed by a combining accent is one entry.
QStringList graphemes(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}
} // namespace

CurvedTitle curvedTitle(const QString& text, double size) {
    CurvedTitle c;
    c.fontSize = std::max(0.16 * size, 7.0);
    c.radius = 0.37 * size;
    // Each character takes half the font size along the arc. At size 100 the font is 16, the
    // radius 37 and the step about 0.216 radians, so 24 characters fit in 1.7π. A zero radius
    // takes a full turn per character, which avoids dividing by zero.
    c.anglePerChar = c.radius > 0 ? 0.5 * c.fontSize / c.radius : 2 * std::numbers::pi;
    const int n = int(std::floor(1.7 * std::numbers::pi / c.anglePerChar));
    c.limit = n < 2 ? 1 : n;
    QStringList chars = graphemes(text);
    if (chars.size() > c.limit) {
        // The ellipsis takes one place: with a limit of 24, a title of 30 keeps 23 characters.
        chars = chars.mid(0, n < 2 ? 1 : n - 1);
        chars.append(QStringLiteral("…"));
    }
    c.characters = chars;
    const double count = double(chars.size());
    // Spreads the angles evenly about the top: three characters get -1, 0 and 1 steps.
    for (qsizetype i = 0; i < chars.size(); ++i)
        c.angles.append((-0.5 * (count - 1) + double(i)) * c.anglePerChar);
    return c;
}

StyleLook styleLook(ArtworkStyle style, double size, double corner) {
    switch (style) {
    case ArtworkStyle::vinyl:
        return {Look::vinyl, 0, true};
    case ArtworkStyle::circle:
        return {Look::thumbnail, size * 0.5, true};
    case ArtworkStyle::square:
        return {Look::thumbnail, 0, false};
    case ArtworkStyle::thumbnail:
        break;
    }
    return {Look::thumbnail, corner, false};
}

namespace {
template <typename E> std::optional<E> caseFrom(int value) {
    for (const E known : allCases<E>())
        if (int(known) == value)
            return known;
    return std::nullopt;
}
} // namespace

std::optional<ArtworkStyle> artworkStyleFrom(int value) {
    return caseFrom<ArtworkStyle>(value);
}

std::optional<ArtworkSource> artworkSourceFrom(int value) {
    return caseFrom<ArtworkSource>(value);
}

bool galleryInUse(const QString& trackKey, bool sourceIsGallery, bool hasArtwork,
                  bool hasGalleryImage) {
    return !trackKey.isEmpty() && hasGalleryImage && (sourceIsGallery || !hasArtwork);
}

double vinylCentreDiameter(double size, bool fullArt, bool hasImage) {
    if (fullArt)
        return size * 0.055;
    return size * (hasImage ? 0.26 : 0.13);
}

std::optional<qsizetype> galleryIndex(const QString& key, qsizetype count) {
    if (count <= 0)
        return std::nullopt;
    // The remainder is taken unsigned, so the index is never negative. A key keeps its file while
    // the count stays the same; another count may pick another.
    return qsizetype(fnv1a64(key.toUtf8()) % std::uint64_t(count));
}

void Spin::update(bool playing, double degreesPerSecond, double mediaTime) {
    // With a rate of zero or less the spin is never marked as spinning, so this branch runs on
    // each call and simply keeps the held angle.
    if (!(degreesPerSecond == m_dps && m_spinning)) {
        // Restart from the current angle, so a change of speed does not jump.
        const double current = angle(mediaTime);
        m_dps = degreesPerSecond;
        m_base = current;
        m_begin = m_layer.local(mediaTime);
        m_spinning = m_dps > 0;
    }
    m_layer.setFrozen(!playing, mediaTime);
}

double Spin::angle(double mediaTime) const {
    if (!m_spinning)
        return m_base;
    const double turned = m_dps * (m_layer.local(mediaTime) - m_begin);
    // A base of 350 plus 20 turned degrees wraps to 10. fmod keeps the sign, so a negative result
    // is lifted by 360.
    const double a = std::fmod(m_base + turned, 360.0);
    return a < 0 ? a + 360 : a;
}

} // namespace nimbrel::ArtworkMath
