#pragma once

#include <QString>
#include <QStringView>

namespace nimbrel {

// The buddy: choosing, naming, feeding and play, and the buddy's gift. The rules are members
// of PokemonProgress (chooseBuddy, renameBuddy, buddyHearts, canInteractWithBuddy,
// interactWithBuddy, claimBuddyGift); this header holds their constants and the one way a
// nickname is measured, which the save check shares.

namespace buddy {
// Feeding costs a berry and can happen once an hour; play once every half hour. The two
// cooldowns run independently.
inline constexpr double kFeedCooldownSeconds = 3'600;
inline constexpr double kPlayCooldownSeconds = 1'800;
inline constexpr qint64 kFeedHearts = 3;
inline constexpr qint64 kPlayHearts = 1;
// The gift comes every 4 hours, counted from the first choice of a buddy and then from each
// claim, once the buddy has more than 4 hearts.
inline constexpr double kGiftIntervalSeconds = 14'400;
inline constexpr qint64 kGiftMinHearts = 5;
inline constexpr qint64 kGiftMoreGreatHearts = 30;
inline constexpr qint64 kGiftUltraHearts = 100;
inline constexpr qint64 kGiftBerries = 2;
// Nicknames are kept to this many user-perceived characters.
inline constexpr qsizetype kMaxNicknameLength = 24;
} // namespace buddy

// The number of user-perceived characters (extended grapheme clusters) of the text: an emoji
// sequence or a letter with its combining marks counts once. Renaming cuts by this measure
// and the save check limits by it, so a name the rule stored is never refused later.
qsizetype nicknameLength(QStringView text);
// The text's first `count` user-perceived characters.
QString nicknamePrefix(QStringView text, qsizetype count);

} // namespace nimbrel
