/*
 * Turns the settings enums into what the interface shows: a localisation key, a finished label,
 * the pane behind a tool tab or the glow colours of a background. Labels take two steps, labelKey
 * picking the key and L resolving it to text, so the label functions hold no wording of their own
 * except the fixed Pokémon name. The functions keep no state and depend only on their argument,
 * apart from the language lookup in L. The key and pane switches name each enumerator and have no
 * default, which lets compiler coverage warnings point at a newly added case.
 */
#include "app/Settings/SettingsValues.h"

#include "app/Localization/L10n.h"

namespace nimbrel {

// The keys come from four different groups (notchui, clipboard, eq, pokemon), so one cannot be
// built from the case name: fileTray gives notchui.tabTray, equalizer gives eq.tab.
QString labelKey(ToolTab tab) {
    switch (tab) {
    case ToolTab::fileTray:
        return QStringLiteral("notchui.tabTray");
    case ToolTab::clipboard:
        return QStringLiteral("clipboard.tab");
    case ToolTab::calculator:
        return QStringLiteral("notchui.tabCalculator");
    case ToolTab::translate:
        return QStringLiteral("notchui.tabTranslate");
    case ToolTab::focus:
        return QStringLiteral("notchui.tabFocus");
    case ToolTab::aquarium:
        return QStringLiteral("notchui.tabAquarium");
    case ToolTab::mirror:
        return QStringLiteral("notchui.tabMirror");
    case ToolTab::equalizer:
        return QStringLiteral("eq.tab");
    case ToolTab::pokemon:
        return QStringLiteral("pokemon.title");
    }
    // Reached only by a value outside the enumerators, such as a number cast to ToolTab; the
    // caller then gets a null QString as the key.
    return {};
}

QString labelKey(NookWidget widget) {
    switch (widget) {
    case NookWidget::pokemon:
        // Deliberately no key. localizedName handles this case before it asks for one, and any
        // other caller must do the same.
        return {};
    case NookWidget::music:
        return QStringLiteral("config.nook.music");
    case NookWidget::clock:
        return QStringLiteral("config.nook.clock");
    case NookWidget::weather:
        return QStringLiteral("config.nook.weather");
    case NookWidget::quickLinks:
        return QStringLiteral("config.nook.quickLinks");
    case NookWidget::water:
        return QStringLiteral("config.nook.water");
    case NookWidget::agentMonitor:
        return QStringLiteral("config.nook.agentMonitor");
    case NookWidget::ticker:
        return QStringLiteral("config.nook.ticker");
    case NookWidget::systemMonitor:
        return QStringLiteral("config.nook.systemMonitor");
    }
    return {};
}

QString labelKey(CompactSlot slot) {
    switch (slot) {
    case CompactSlot::none:
        return QStringLiteral("config.slot.none");
    case CompactSlot::clock:
        return QStringLiteral("config.slot.clock");
    case CompactSlot::battery:
        return QStringLiteral("config.slot.battery");
    case CompactSlot::weather:
        return QStringLiteral("config.slot.weather");
    case CompactSlot::water:
        return QStringLiteral("config.slot.water");
    case CompactSlot::ticker:
        return QStringLiteral("config.slot.ticker");
    case CompactSlot::systemMonitor:
        return QStringLiteral("config.slot.systemMonitor");
    }
    return {};
}

QString labelKey(IslandBackground background) {
    switch (background) {
    case IslandBackground::solid:
        return QStringLiteral("bg.solid");
    case IslandBackground::classic:
        return QStringLiteral("bg.classic");
    case IslandBackground::neon:
        return QStringLiteral("bg.neon");
    case IslandBackground::led:
        return QStringLiteral("bg.led");
    case IslandBackground::liquidGlass:
        return QStringLiteral("bg.liquidGlass");
    case IslandBackground::weather:
        return QStringLiteral("bg.weather");
    case IslandBackground::season:
        return QStringLiteral("bg.season");
    case IslandBackground::video:
        return QStringLiteral("bg.video");
    }
    return {};
}

// Clock and battery have keys of their own here, apart from the config.slot ones, so the same idea
// can be worded differently for the visualiser and for a slot.
QString labelKey(VisualizerType type) {
    switch (type) {
    case VisualizerType::spectrograph:
        return QStringLiteral("config.viz.spectrograph");
    case VisualizerType::waves:
        return QStringLiteral("config.viz.waves");
    case VisualizerType::circle:
        return QStringLiteral("config.viz.circle");
    case VisualizerType::dots:
        return QStringLiteral("config.viz.dots");
    case VisualizerType::clock:
        return QStringLiteral("config.viz.clock");
    case VisualizerType::battery:
        return QStringLiteral("config.viz.battery");
    case VisualizerType::gif:
        return QStringLiteral("config.viz.gif");
    case VisualizerType::pet:
        return QStringLiteral("config.viz.pet");
    case VisualizerType::none:
        return QStringLiteral("config.viz.none");
    }
    return {};
}

QString labelKey(WeatherStyleType type) {
    switch (type) {
    case WeatherStyleType::automatic:
        return QStringLiteral("config.weather.auto");
    case WeatherStyleType::clear:
        return QStringLiteral("config.weather.clear");
    case WeatherStyleType::fewClouds:
        return QStringLiteral("config.weather.fewClouds");
    case WeatherStyleType::cloudy:
        return QStringLiteral("config.weather.cloudy");
    case WeatherStyleType::fog:
        return QStringLiteral("config.weather.fog");
    case WeatherStyleType::rain:
        return QStringLiteral("config.weather.rain");
    case WeatherStyleType::heavyRain:
        return QStringLiteral("config.weather.heavyRain");
    case WeatherStyleType::snow:
        return QStringLiteral("config.weather.snow");
    case WeatherStyleType::thunder:
        return QStringLiteral("config.weather.thunder");
    }
    return {};
}

// Maps case by case because the two enums are ordered differently. Calculator is 2 in ToolTab but
// 3 in PanelTab, where 2 is bluetooth, so a cast would open the wrong pane.
PanelTab panelTab(ToolTab tab) {
    switch (tab) {
    case ToolTab::fileTray:
        // The one pair whose names differ: the file tray's pane is called khay.
        return PanelTab::khay;
    case ToolTab::clipboard:
        return PanelTab::clipboard;
    case ToolTab::calculator:
        return PanelTab::calculator;
    case ToolTab::translate:
        return PanelTab::translate;
    case ToolTab::focus:
        return PanelTab::focus;
    case ToolTab::aquarium:
        return PanelTab::aquarium;
    case ToolTab::mirror:
        return PanelTab::mirror;
    case ToolTab::equalizer:
        return PanelTab::equalizer;
    case ToolTab::pokemon:
        return PanelTab::pokemon;
    }
    // Only an out-of-range value gets here and falls back to the nook, which no tool tab maps to.
    return PanelTab::nook;
}

// The text is looked up on each call and returned by value, so a label kept by the caller does not
// follow a later language change.
QString toolTabLabel(ToolTab tab) {
    return L(labelKey(tab));
}

QString localizedName(NookWidget widget) {
    // Must come before the lookup, since labelKey returns an empty key for this widget.
    if (widget == NookWidget::pokemon)
        return QStringLiteral("Pokémon");
    return L(labelKey(widget));
}

QString localizedName(CompactSlot slot) {
    return L(labelKey(slot));
}
QString localizedName(IslandBackground background) {
    return L(labelKey(background));
}
QString localizedName(VisualizerType type) {
    return L(labelKey(type));
}
QString weatherStyleLabel(WeatherStyleType type) {
    return L(labelKey(type));
}

std::optional<QList<QColor>> glowColors(IslandBackground background) {
    switch (background) {
    // Components here are fractions from 0 to 1, unlike the 0 to 255 integers of the LED list:
    // 0.2, 1.0, 0.95 is roughly 51, 255, 242.
    case IslandBackground::neon:
        return QList<QColor>{QColor::fromRgbF(0.2f, 1.0f, 0.95f),
                             QColor::fromRgbF(1.0f, 0.2f, 0.85f)};
    case IslandBackground::led:
        // The named system colours, red first and last so the angular gradient closes.
        return QList<QColor>{QColor(255, 59, 48),  QColor(255, 149, 0),  QColor(255, 204, 0),
                             QColor(52, 199, 89),  QColor(50, 173, 230), QColor(0, 122, 255),
                             QColor(175, 82, 222), QColor(255, 59, 48)};
    // Covers the six backgrounds without a glow. A new background also lands here with no coverage
    // warning, so one that should glow needs its own case.
    default:
        return std::nullopt;
    }
}

} // namespace nimbrel
