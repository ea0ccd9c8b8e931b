#pragma once

#include "platform/Storage/ScratchFile.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// One page of the journey sheet: the sample game and navigation it shows, and its caption.
struct JourneySheetCell {
    Q_GADGET
    Q_PROPERTY(QObject* store MEMBER store)
    Q_PROPERTY(QObject* navigation MEMBER navigation)
    Q_PROPERTY(QString caption MEMBER caption)
    QML_VALUE_TYPE(journeySheetCell)

public:
    QObject* store = nullptr;      // PokemonStore
    QObject* navigation = nullptr; // PokemonDexNavigation
    QString caption;

    bool operator==(const JourneySheetCell&) const = default;
};

// The "--journey-sheet" developer switch: draws every page of the journey screen (albums,
// research, buddy, eggs, and the trips page with a trip under way, a finished trip and a
// pending trip event) and the celebration of a new Pokémon over a sample game, into one PNG
// at twice the scale, on the current display or offscreen. The player's own save and settings
// are never read or written: the sample games live in a temporary folder removed afterwards.
namespace JourneyContactSheet {

inline constexpr const char* kOutputName = "journey_sheet.png";

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise.
int render(const QString& outputPath = scratchFile(kOutputName));

} // namespace JourneyContactSheet

} // namespace nimbrel
