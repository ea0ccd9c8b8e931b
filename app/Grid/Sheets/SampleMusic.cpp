/*
 * Moves the given texts, picture and colour into members, which the class's constant properties
 * then expose unchanged.
 */
#include "app/Grid/Sheets/SampleMusic.h"

namespace nimbrel {

SampleMusic::SampleMusic(QString title, QString artist, QImage artwork, QColor artworkColor,
                         QObject* parent)
    : QObject(parent), m_title(std::move(title)), m_artist(std::move(artist)),
      m_artwork(std::move(artwork)), m_artworkColor(std::move(artworkColor)) {}

} // namespace nimbrel
