/*
 * Draws a character's picture on its first request, keeps it in static storage and returns
 * references to that one copy, which stay valid until the process exits.
 */
#include "app/Weather/Characters/CharacterAssets.h"

#include "app/Weather/Characters/Characters.h"

#include <array>
#include <mutex>

namespace nimbrel::CharacterAssets {

const QImage& rain(RainCharacter character) {
    static std::array<std::once_flag, 10> once;
    static std::array<QImage, 10> images;
    const std::size_t i = std::size_t(std::clamp(Characters::rawValue(character), 0, 9));
    std::call_once(once[i], [&] { images[i] = CharacterArt::drawRain(character, kPictureHeight); });
    return images[i];
}

const Winter& winter(WinterCharacter character) {
    static std::array<std::once_flag, 10> once;
    static std::array<Winter, 10> pictures;
    // Winter raw values start at 1 and rain's at 0, hence the - 1: kid2 is 1 and takes slot 0.
    // Values outside are clamped to the nearest slot.
    const std::size_t i = std::size_t(std::clamp(Characters::rawValue(character) - 1, 0, 9));
    std::call_once(once[i], [&] {
        Winter loaded;
        loaded.image = CharacterArt::drawWinter(character, kPictureHeight);
        loaded.profile = Characters::topProfile(loaded.image);
        pictures[i] = std::move(loaded);
    });
    return pictures[i];
}

} // namespace nimbrel::CharacterAssets
