#pragma once

#include "app/Music/Visuals/AnimationClock.h"
#include "app/Settings/SettingsValues.h"
#include "platform/Storage/StableHash.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace nimbrel::ArtworkMath {

// The track title set on an arc over the top of the round placeholder.
struct CurvedTitle {
    double fontSize = 0;     // points
    double radius = 0;       // of the arc the characters stand on
    double anglePerChar = 0; // radians
    int limit = 0;           // characters the arc holds
    QStringList characters;  // what is drawn, "…" included when cut
    QList<double> angles;    // rotation of each character about the centre, radians
};
// Characters are user-perceived characters, so a cut never splits one.
CurvedTitle curvedTitle(const QString& text, double size);

// Which of the four looks a style gives, and with what corner.
enum class Look { vinyl, thumbnail };
struct StyleLook {
    Look look = Look::thumbnail;
    double corner = 0;
    bool curved = false; // the placeholder's round look
};
StyleLook styleLook(ArtworkStyle style, double size, double corner);

// The style and source a view hands over as a number: the enumeration's value, or none
// for a number that names no case.
std::optional<ArtworkStyle> artworkStyleFrom(int value);
std::optional<ArtworkSource> artworkSourceFrom(int value);

// The gallery stands in when the track key is set, the gallery has an image for it, and
// either the source is the gallery or the track has no artwork.
bool galleryInUse(const QString& trackKey, bool sourceIsGallery, bool hasArtwork,
                  bool hasGalleryImage);

// Diameter of the black centre of the vinyl disc.
double vinylCentreDiameter(double size, bool fullArt, bool hasImage);

// The gallery file a key picks among `count` files; none for an empty gallery.
std::optional<qsizetype> galleryIndex(const QString& key, qsizetype count);

// The vinyl's rotation: turns clockwise at a number of degrees per second while playing,
// stands still while paused, and a change of speed continues from the current angle.
class Spin {
public:
    void update(bool playing, double degreesPerSecond, double mediaTime);
    // Degrees clockwise, in [0, 360).
    double angle(double mediaTime) const;
    double degreesPerSecond() const { return m_dps; }
    bool running() const { return m_spinning && !m_layer.frozen(); }

private:
    LayerTime m_layer;
    double m_dps = 0;
    bool m_spinning = false;
    double m_base = 0;
    double m_begin = 0;
};

} // namespace nimbrel::ArtworkMath
