// Stored raw values of the settings' enumerations, and quick-link equality.

#include "app/Settings/QuickLink.h"
#include "app/Settings/SettingsValues.h"
#include "app/Settings/Values/WaterValues.h"
#include "app/Settings/Values/WeatherValues.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Decoding returns an optional, so text that matches no enumerator gives nullopt and not a
// default.
TEST(RawValues, TextIsComparedUpToCanonicalEquivalenceOnly) {
    const QString clock = QStringLiteral("Đồng hồ");
    EXPECT_EQ(fromRawValue<NookWidget>(clock), NookWidget::clock);
    // Form D splits ồ into o, a circumflex and a grave, so this string holds other code units than
    // the literal and plain QString equality would reject it.
    EXPECT_EQ(fromRawValue<NookWidget>(clock.normalized(QString::NormalizationForm_D)),
              NookWidget::clock);
    // Equivalence stops there: dropped accents, a trailing space or a different case give no
    // value, not a near match.
    EXPECT_EQ(fromRawValue<NookWidget>(QStringLiteral("Dong ho")), std::nullopt);
    EXPECT_EQ(fromRawValue<NookWidget>(QStringLiteral("Đồng hồ ")), std::nullopt);
    EXPECT_EQ(fromRawValue<DigitalTheme>(QStringLiteral("neon")), std::nullopt);
    EXPECT_EQ(fromRawValue<DigitalTheme>(QStringLiteral("Neon")), DigitalTheme::neon);
    // The same text in several enumerations decodes in each on its own.
    EXPECT_EQ(fromRawValue<CompactSlot>(clock), CompactSlot::clock);
    EXPECT_EQ(fromRawValue<VisualizerType>(clock), VisualizerType::clock);
    EXPECT_EQ(rawValue(WaterTheme::sunset), QStringLiteral("Hoàng hôn"));
    // The bytes pin the composed form: à is C3 A0, where a decomposed one would be 61 CC 80.
    EXPECT_EQ(rawValue(WaterTheme::sunset).toUtf8(), QByteArray("Ho\xc3\xa0ng h\xc3\xb4n"));
}

TEST(RawValues, WholeNumberRawValues) {
    EXPECT_EQ(fromIntRawValue<WeatherStyleType>(-1), WeatherStyleType::automatic);
    EXPECT_EQ(fromIntRawValue<WeatherStyleType>(95), WeatherStyleType::thunder);
    // 1 lies between two valid values, -1 and 95, yet decodes to nothing: numbers are not moved to
    // a neighbour.
    EXPECT_EQ(fromIntRawValue<WeatherStyleType>(1), std::nullopt);
    EXPECT_EQ(fromIntRawValue<WeatherStyleType>(99), std::nullopt);
    EXPECT_EQ(intRawValue(WinterCharacter::kid2), 1);
    EXPECT_EQ(fromIntRawValue<RainCharacter>(10), std::nullopt);
}

TEST(QuickLinks, EqualityComparesEveryField) {
    const QuickLink a{QUuid::createUuid(), "Mail", "mailto:", "envelope", Qt::red, std::nullopt};
    QuickLink b = a;
    EXPECT_EQ(a, b);
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
    b = a;
    // An optional holding a null string still differs from an empty optional.
    b.shortcutName = QString();
    EXPECT_NE(a, b);
}

} // namespace
} // namespace nimbrel
