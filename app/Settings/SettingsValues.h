/*
 * Defines the vocabulary of the settings: the enums a user's choices are held in, the raw value
 * each stored case is saved as, and the functions that lead from a case to its label, pane or glow
 * colours. A stored choice passes through its RawValues table, while its on-screen text goes
 * through labelKey and the current language, so wording can change without touching saved data.
 * PanelTab and PeekKind describe passing interface state and have no table. The spring constants
 * at the end of the declarations are independent of the stored choices.
 */
#pragma once

#include "platform/Storage/RawValue.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <optional>

namespace nimbrel {

// The choices the settings model stores. Raw values are stored data, most of them
// Vietnamese display texts: they must stay exactly as written (UTF-8, precomposed). Labels
// shown to the user come from the localised texts through the keys below.
//
// Where a case name would be a C++ keyword, `auto` is spelt `automatic`.
namespace SettingsValues {
// Gives the namespace a Qt meta-object, which the Q_ENUM_NS lines below need to register their
// enums. The header therefore has to be processed by moc.
Q_NAMESPACE

// Tool tabs of the expanded island.
enum class ToolTab {
    // The saved form is the text in the RawValues table, not the position, so reordering cases
    // leaves stored data alone. Renaming a case is also harmless to it as long as the table text
    // stays.
    fileTray,
    clipboard,
    calculator,
    translate,
    focus,
    aquarium,
    mirror,
    equalizer,
    pokemon
};
Q_ENUM_NS(ToolTab)

// Widgets of the nook and of the island grid's tiles.
enum class NookWidget {
    pokemon,
    music,
    clock,
    weather,
    quickLinks,
    water,
    agentMonitor,
    ticker,
    systemMonitor
};
Q_ENUM_NS(NookWidget)

// What a slot of the compact island shows.
enum class CompactSlot { none, clock, battery, weather, water, ticker, systemMonitor };
// Registration exposes the C++ case names to Qt's meta-object system: CompactSlot::none is "none"
// there, whereas its stored text is "Không". The two must not be mixed up when reading or writing
// settings.
Q_ENUM_NS(CompactSlot)

// How the island body is painted.
enum class IslandBackground { solid, classic, neon, led, liquidGlass, weather, season, video };
Q_ENUM_NS(IslandBackground)

// Where the now-playing information is read.
enum class MusicSource { system, automatic, appleMusic, spotify };
// Has stored values but no labelKey overload or label function, unlike the slots and backgrounds
// above.
Q_ENUM_NS(MusicSource)

// The music visualiser of the compact island.
enum class VisualizerType { spectrograph, waves, circle, dots, clock, battery, gif, pet, none };
Q_ENUM_NS(VisualizerType)

// Weather look forced in the background picker; raw values are WMO codes, -1 automatic.
enum class WeatherStyleType {
    // Positions and stored codes differ: fog is the fifth case, numeric value 4, but is saved as
    // 45. Convert through the table rather than with a cast.
    automatic,
    clear,
    fewClouds,
    cloudy,
    fog,
    rain,
    heavyRain,
    snow,
    thunder
};
Q_ENUM_NS(WeatherStyleType)

enum class ArtworkStyle { vinyl, thumbnail, circle, square };
Q_ENUM_NS(ArtworkStyle)

enum class ArtworkSource { song, gallery };
Q_ENUM_NS(ArtworkSource)

enum class GifQuality { interpolated, pixelPerfect };
Q_ENUM_NS(GifQuality)

enum class ActivateMode { hover, click };
Q_ENUM_NS(ActivateMode)

enum class ClockStyle { digital, analog };
Q_ENUM_NS(ClockStyle)

enum class DigitalTheme { classic, led, serif, minimal, neon };
Q_ENUM_NS(DigitalTheme)

enum class AnalogTheme { classic, minimal, modern, bold };
Q_ENUM_NS(AnalogTheme)

enum class LockScreenBackground { black, scene };
Q_ENUM_NS(LockScreenBackground)

enum class LockTriggerMode { lock, screensaver };
Q_ENUM_NS(LockTriggerMode)

enum class QuickLinksTheme { circle, card, square, minimal };
Q_ENUM_NS(QuickLinksTheme)

// The page shown in the expanded island. Not stored.
enum class PanelTab {
    // Standing first makes nook the value 0, and so what a value-initialised PanelTab holds.
    // Neither nook nor bluetooth is the counterpart of a tool tab; the other nine are each reached
    // from one through panelTab.
    nook,
    khay,
    bluetooth,
    calculator,
    translate,
    aquarium,
    mirror,
    focus,
    clipboard,
    equalizer,
    pokemon
};
Q_ENUM_NS(PanelTab)

// The kind of automatic short opening of the island. Not stored.
enum class PeekKind { music, charge, water, agent, pokemon };
Q_ENUM_NS(PeekKind)

} // namespace SettingsValues

using SettingsValues::ActivateMode;
using SettingsValues::AnalogTheme;
using SettingsValues::ArtworkSource;
using SettingsValues::ArtworkStyle;
using SettingsValues::ClockStyle;
using SettingsValues::CompactSlot;
using SettingsValues::DigitalTheme;
using SettingsValues::GifQuality;
using SettingsValues::IslandBackground;
using SettingsValues::LockScreenBackground;
using SettingsValues::LockTriggerMode;
using SettingsValues::MusicSource;
using SettingsValues::NookWidget;
using SettingsValues::PanelTab;
using SettingsValues::PeekKind;
using SettingsValues::QuickLinksTheme;
using SettingsValues::ToolTab;
using SettingsValues::VisualizerType;
using SettingsValues::WeatherStyleType;

using NookWidgetList = QList<NookWidget>;
using ToolTabList = QList<ToolTab>;

// Labels: the localisation key of each case, where the case has one.
QString labelKey(ToolTab tab);
// Scoped enums do not convert implicitly, so the argument's type alone selects the overload. That
// matters for names such as clock and weather, which exist in several of these enums with
// different keys.
QString labelKey(CompactSlot slot);
QString labelKey(IslandBackground background);
QString labelKey(VisualizerType type);
QString labelKey(WeatherStyleType type);
// Empty for `pokemon`, whose name is the same fixed text in every language.
QString labelKey(NookWidget widget);

// The label in the current interface language.
QString toolTabLabel(ToolTab tab);
// The pane a tool tab opens.
PanelTab panelTab(ToolTab tab);
// Prefer this to passing labelKey's result to the lookup by hand: it also covers pokemon, which
// has no key.
QString localizedName(NookWidget widget);
QString localizedName(CompactSlot slot);
QString localizedName(IslandBackground background);
QString localizedName(VisualizerType type);
QString weatherStyleLabel(WeatherStyleType type);

// The colours of a background's glowing border: two for neon, the eight-colour rainbow for
// LED (red first and last), nothing at all (not an empty list) for the others.
std::optional<QList<QColor>> glowColors(IslandBackground background);

// Shared spring animations of the island views.
struct Spring {
    double response;        // seconds
    // Below 1 the spring overshoots its target before settling, and the lower the value, the
    // larger the overshoot. All three presets below are under 1.
    double dampingFraction; // 1 is critically damped
    double blendDuration;   // seconds
};
namespace Springs {
// Values follow the field order: response, damping, blend. For an ordinary damped spring starting
// at rest, 0.62 means an overshoot of about 8% of the distance.
inline constexpr Spring liquid{0.6, 0.62, 0};
// Quicker and calmer than liquid: the shorter response goes with a damping of 0.68, or roughly 5%
// overshoot.
inline constexpr Spring liquidClose{0.5, 0.68, 0};
// The shortest response and the lowest damping of the three, giving the liveliest bounce, around
// 15% overshoot.
inline constexpr Spring chargePop{0.42, 0.52, 0};
} // namespace Springs

// ---- raw values ----------------------------------------------------------------------

template <> struct RawValues<ToolTab> {
    // The array's element type and length are deduced from the rows, so all rows must use the same
    // type and no count needs updating. Nothing here checks completeness: a new enumerator without
    // a row still compiles. Each specialisation must also be declared before code that would
    // instantiate RawValues for that enum.
    static constexpr std::array table{
        RawCase<ToolTab>{ToolTab::fileTray, "fileTray"},
        RawCase<ToolTab>{ToolTab::clipboard, "clipboard"},
        RawCase<ToolTab>{ToolTab::calculator, "calculator"},
        RawCase<ToolTab>{ToolTab::translate, "translate"},
        RawCase<ToolTab>{ToolTab::focus, "focus"},
        RawCase<ToolTab>{ToolTab::aquarium, "aquarium"},
        RawCase<ToolTab>{ToolTab::mirror, "mirror"},
        RawCase<ToolTab>{ToolTab::equalizer, "equalizer"},
        RawCase<ToolTab>{ToolTab::pokemon, "pokemon"},
    };
};

// Precomposed matters from the first row on: é as one code point is two UTF-8 bytes, while e plus
// a combining accent is three. Both look alike on screen but compare as different strings.
template <> struct RawValues<NookWidget> {
    static constexpr std::array table{
        RawCase<NookWidget>{NookWidget::pokemon, "Pokémon"},
        RawCase<NookWidget>{NookWidget::music, "Nhạc"},
        RawCase<NookWidget>{NookWidget::clock, "Đồng hồ"},
        RawCase<NookWidget>{NookWidget::weather, "Thời tiết"},
        RawCase<NookWidget>{NookWidget::quickLinks, "Liên kết nhanh"},
        RawCase<NookWidget>{NookWidget::water, "Nước"},
        RawCase<NookWidget>{NookWidget::agentMonitor, "Agent Monitor"},
        RawCase<NookWidget>{NookWidget::ticker, "Giá coin"},
        RawCase<NookWidget>{NookWidget::systemMonitor, "System Monitor"},
    };
};

// Several texts, such as "Đồng hồ" and "Thời tiết", also occur in the NookWidget table. A raw
// value identifies a case only together with its enum type. An empty slot is stored as the word
// "Không", not as an empty string.
template <> struct RawValues<CompactSlot> {
    static constexpr std::array table{
        RawCase<CompactSlot>{CompactSlot::none, "Không"},
        RawCase<CompactSlot>{CompactSlot::clock, "Đồng hồ"},
        RawCase<CompactSlot>{CompactSlot::battery, "Pin"},
        RawCase<CompactSlot>{CompactSlot::weather, "Thời tiết"},
        RawCase<CompactSlot>{CompactSlot::water, "Nước"},
        RawCase<CompactSlot>{CompactSlot::ticker, "Giá coin"},
        RawCase<CompactSlot>{CompactSlot::systemMonitor, "System Monitor"},
    };
};

template <> struct RawValues<IslandBackground> {
    static constexpr std::array table{
        RawCase<IslandBackground>{IslandBackground::solid, "Đậm đặc"},
        RawCase<IslandBackground>{IslandBackground::classic, "Cổ điển"},
        RawCase<IslandBackground>{IslandBackground::neon, "Neon"},
        RawCase<IslandBackground>{IslandBackground::led, "LED"},
        RawCase<IslandBackground>{IslandBackground::liquidGlass, "Liquid Glass"},
        RawCase<IslandBackground>{IslandBackground::weather, "Thời tiết"},
        RawCase<IslandBackground>{IslandBackground::season, "Bốn mùa"},
        RawCase<IslandBackground>{IslandBackground::video, "Video"},
    };
};

// The bracketed part belongs to the stored value, so it cannot be trimmed or reworded as if it
// were only a hint to the user.
template <> struct RawValues<MusicSource> {
    static constexpr std::array table{
        RawCase<MusicSource>{MusicSource::system, "Hệ thống (mọi nguồn)"},
        RawCase<MusicSource>{MusicSource::automatic, "Tự động (Music/Spotify)"},
        RawCase<MusicSource>{MusicSource::appleMusic, "Apple Music"},
        RawCase<MusicSource>{MusicSource::spotify, "Spotify"},
    };
};

// Near matches with CompactSlot are not interchangeable: battery is "Pin máy" here and "Pin"
// there, none is "Không hiện" here and "Không" there.
template <> struct RawValues<VisualizerType> {
    static constexpr std::array table{
        RawCase<VisualizerType>{VisualizerType::spectrograph, "Cột sóng"},
        RawCase<VisualizerType>{VisualizerType::waves, "Sóng"},
        RawCase<VisualizerType>{VisualizerType::circle, "Vòng tròn rung"},
        RawCase<VisualizerType>{VisualizerType::dots, "Chấm nảy"},
        RawCase<VisualizerType>{VisualizerType::clock, "Đồng hồ"},
        RawCase<VisualizerType>{VisualizerType::battery, "Pin máy"},
        RawCase<VisualizerType>{VisualizerType::gif, "Ảnh GIF"},
        RawCase<VisualizerType>{VisualizerType::pet, "Thú ảo"},
        RawCase<VisualizerType>{VisualizerType::none, "Không hiện"},
    };
};

// Uses IntRawCase because these values are stored as integers. The codes are sparse, one per look:
// 61 is rain and 65 heavyRain, while 63 has no row. Automatic takes -1 because 0 is already a real
// code, clear.
template <> struct RawValues<WeatherStyleType> {
    static constexpr std::array table{
        IntRawCase<WeatherStyleType>{WeatherStyleType::automatic, -1},
        IntRawCase<WeatherStyleType>{WeatherStyleType::clear, 0},
        IntRawCase<WeatherStyleType>{WeatherStyleType::fewClouds, 2},
        IntRawCase<WeatherStyleType>{WeatherStyleType::cloudy, 3},
        IntRawCase<WeatherStyleType>{WeatherStyleType::fog, 45},
        IntRawCase<WeatherStyleType>{WeatherStyleType::rain, 61},
        IntRawCase<WeatherStyleType>{WeatherStyleType::heavyRain, 65},
        IntRawCase<WeatherStyleType>{WeatherStyleType::snow, 73},
        IntRawCase<WeatherStyleType>{WeatherStyleType::thunder, 95},
    };
};

// Square is "Vuông góc" here but "Vuông" in QuickLinksTheme, so the texts cannot be shared between
// the two.
template <> struct RawValues<ArtworkStyle> {
    static constexpr std::array table{
        RawCase<ArtworkStyle>{ArtworkStyle::vinyl, "Đĩa than"},
        RawCase<ArtworkStyle>{ArtworkStyle::thumbnail, "Ảnh bìa"},
        RawCase<ArtworkStyle>{ArtworkStyle::circle, "Ảnh tròn"},
        RawCase<ArtworkStyle>{ArtworkStyle::square, "Vuông góc"},
    };
};

template <> struct RawValues<ArtworkSource> {
    static constexpr std::array table{
        RawCase<ArtworkSource>{ArtworkSource::song, "Theo bản nhạc"},
        RawCase<ArtworkSource>{ArtworkSource::gallery, "Bộ sưu tập đĩa than"},
    };
};

template <> struct RawValues<GifQuality> {
    static constexpr std::array table{
        RawCase<GifQuality>{GifQuality::interpolated, "Mượt (nội suy)"},
        RawCase<GifQuality>{GifQuality::pixelPerfect, "Sắc nét từng điểm"},
    };
};

template <> struct RawValues<ActivateMode> {
    static constexpr std::array table{
        RawCase<ActivateMode>{ActivateMode::hover, "Rê chuột vào"},
        RawCase<ActivateMode>{ActivateMode::click, "Bấm chuột"},
    };
};

template <> struct RawValues<ClockStyle> {
    static constexpr std::array table{
        RawCase<ClockStyle>{ClockStyle::digital, "Số"},
        RawCase<ClockStyle>{ClockStyle::analog, "Kim"},
    };
};

// Case names and texts cross over here: classic is stored as "Mặc định" (default), while "Cổ điển"
// (classic) belongs to serif. In AnalogTheme and IslandBackground that same text does mean
// classic, so aligning the rows by meaning would change what saved settings select.
template <> struct RawValues<DigitalTheme> {
    static constexpr std::array table{
        RawCase<DigitalTheme>{DigitalTheme::classic, "Mặc định"},
        RawCase<DigitalTheme>{DigitalTheme::led, "LED"},
        RawCase<DigitalTheme>{DigitalTheme::serif, "Cổ điển"},
        RawCase<DigitalTheme>{DigitalTheme::minimal, "Tối giản"},
        RawCase<DigitalTheme>{DigitalTheme::neon, "Neon"},
    };
};

// "Tối giản" stands for minimal here, in DigitalTheme and in QuickLinksTheme alike, but each table
// is edited on its own.
template <> struct RawValues<AnalogTheme> {
    static constexpr std::array table{
        RawCase<AnalogTheme>{AnalogTheme::classic, "Cổ điển"},
        RawCase<AnalogTheme>{AnalogTheme::minimal, "Tối giản"},
        RawCase<AnalogTheme>{AnalogTheme::modern, "Hiện đại"},
        RawCase<AnalogTheme>{AnalogTheme::bold, "Đậm nét"},
    };
};

template <> struct RawValues<LockScreenBackground> {
    static constexpr std::array table{
        RawCase<LockScreenBackground>{LockScreenBackground::black, "Đen"},
        RawCase<LockScreenBackground>{LockScreenBackground::scene, "Mộng cảnh"},
    };
};

// The accent position in "Khoá" is part of the value: the alternative spelling "Khóa" is a
// different string and would not equal what is stored.
template <> struct RawValues<LockTriggerMode> {
    static constexpr std::array table{
        RawCase<LockTriggerMode>{LockTriggerMode::lock, "Khoá thật"},
        RawCase<LockTriggerMode>{LockTriggerMode::screensaver, "Màn hình chờ"},
    };
};

// These are whole values, not shortened forms of the ArtworkStyle ones: circle is "Tròn" here and
// "Ảnh tròn" there.
template <> struct RawValues<QuickLinksTheme> {
    static constexpr std::array table{
        RawCase<QuickLinksTheme>{QuickLinksTheme::circle, "Tròn"},
        RawCase<QuickLinksTheme>{QuickLinksTheme::card, "Thẻ"},
        RawCase<QuickLinksTheme>{QuickLinksTheme::square, "Vuông"},
        RawCase<QuickLinksTheme>{QuickLinksTheme::minimal, "Tối giản"},
    };
};

} // namespace nimbrel
