#include "tests/Layout/LayoutAllowList.h"

#include <QRegularExpression>

#include <utility>

namespace nimbrel::test::layout {

const std::vector<Allowance>& allowList() {
    static const std::vector<Allowance> list{
        // Texts the views keep to one line and end with an ellipsis.
        {FindingKind::truncated, "(island|grid board)/.*", "artist",
         "the player's artist line is one line in bold and ends with an ellipsis"},
        {FindingKind::truncated, "island/tray", "name",
         "a tray card's file name is one line, shortened in the middle, in a 60 px frame"},
        {FindingKind::truncated, "(island|grid board)/.*", "city",
         "the weather's city stays on one line and ends with an ellipsis when long"},
        {FindingKind::truncated, "island/agent peek.*", "title",
         "an agent peek's long title is cut at its end with an ellipsis on one line"},

        // Layers drawn on one another by design.
        {FindingKind::overlap, "(island/nook with the dial open|settings/widgets/quickControls)",
         "(dialArea|dialPercent|artwork)",
         "the open corner dial lies over the pane's corner on its own scrim; its round drag "
         "area holds its percentage and its two mode buttons"},
        {FindingKind::overlap, "(island/translator|settings/widgets/translate)",
         "(paneSlotA/TranslateView|previewTranslator)/Rectangle/Text",
         "the placeholder is drawn inside the empty text area it stands for"},
        {FindingKind::overlap, "(island/charge peek|settings/widgets/charge)",
         "(battery/Text|bolt/Icon/Text)",
         "the charging bolt is drawn on the battery glyph, with a cut-out outline"},

        // KNOWN FAULTS BEGIN
        // Known faults still to mend: what the layout check finds today that no view change
        // has mended yet. Each entry lets one item of one view pass in every language, and
        // says what was found; mend the view, then take its entry out.
        {FindingKind::overlap, "grid board/Bốn ô 2×1", "link_3",
         "known fault: over dots/QQuickItem: 16 × 4 px in common"},
        {FindingKind::truncated, "grid board/3 ô 2×2 — Nhạc · Thời tiết · Giờ",
         "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Dañino para grupos sensibles\" elided in 113 × 26 px"},
        {FindingKind::truncated, "grid sizes/music", "artist",
         "known fault: \"An Artist With a Rather Long Name and F…\" elided in 160 × 18 px"},
        {FindingKind::truncated, "grid sizes/weather", "city",
         "known fault: \"Thành phố Hồ Chí Minh\" elided in 82 × 12 px"},
        {FindingKind::overlap, "grid sizes/quickLinks", "link_1",
         "known fault: over dots/QQuickItem: 13 × 4 px in common"},
        {FindingKind::overlap, "grid sizes/quickLinks", "link_2",
         "known fault: over dots/QQuickItem: 12 × 4 px in common"},
        {FindingKind::truncated, "grid sizes/weather", "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Unhealthy for Sensitive\" elided in 63 × 26 px"},
        {FindingKind::outside, "grid sizes/agentMonitor", "empty",
         "known fault: reaches 2.5 px left, 2.5 px right of "
         "GridSizesSheet/QQuickRectangle/QQuickColumn/Rectangle/GridTileView"},
        {FindingKind::truncated, "grid/music", "artist",
         "known fault: \"An Artist With a Rather Long Name and F…\" elided in 190 × 18 px"},
        {FindingKind::outside, "grid/agentMonitor",
         "content/AgentMonitorView/AgentChipIcon/nimbrel::AgentGlyphItem",
         "known fault: reaches 2 px above of board/QQuickItem/IslandTileContent"},
        {FindingKind::truncated, "grid/weather", "city",
         "known fault: \"Thành phố Hồ Chí Minh\" elided in 99 × 12 px"},
        {FindingKind::overlap, "grid/quickLinks", "link_3",
         "known fault: over dots/QQuickItem: 16 × 7 px in common"},
        {FindingKind::truncated, "grid/agentMonitor", "name",
         "known fault: \"an-unusually-long-project-folder-name\" elided in 121 × 14 px"},
        {FindingKind::truncated, "grid/weather", "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Dañino para grupos sensibles\" elided in 113 × 26 px"},
        {FindingKind::truncated, "island/agent peek \\(waiting\\)", "project",
         "known fault: \"an-unusually-long-project-folder-name\" elided in 83 × 14 px"},
        {FindingKind::truncated, "island/nook page 2", "link_0/Text",
         "known fault: \"Document Viewer and Editor\" elided in 54 × 12 px"},
        {FindingKind::truncated, "island/nook page 2", "name",
         "known fault: \"an-unusually-long-project-folder-name\" elided in 160 × 14 px"},
        {FindingKind::overlap, "island/Pokémon", "footerBall",
         "known fault: over ballButton: 50.9 × 11 px in common (\"Poké Ball ∞\")"},
        {FindingKind::truncated, "island/water peek", "title",
         "known fault: \"C’est l’heure de boire de l’eau\" elided in 171 × 18 px"},
        {FindingKind::truncated, "island/translator", "fromMenu/Text",
         "known fault: \"Détecter la langue\" elided in 118 × 14 px"},
        {FindingKind::overlap, "pokémon/collection", "footerBall",
         "known fault: over ballButton: 50.9 × 11 px in common (\"Poké Ball ∞\")"},
        {FindingKind::truncated, "settings/widgets/music",
         "widgetPane/MusicWidgetSettings/Rectangle/PreviewColumn/Rectangle/MusicPreview/Text",
         "known fault: \"Titre du morceau (exemple)\" elided in 142.5 × 16 px"},
        // KNOWN FAULTS END
    };
    return list;
}

const Allowance* allowance(const Finding& finding) {
    // Compiled once: every finding of every family is matched against the whole list.
    static const auto compiled = [] {
        std::vector<std::pair<QRegularExpression, QRegularExpression>> out;
        for (const Allowance& entry : allowList()) {
            out.emplace_back(QRegularExpression(QRegularExpression::anchoredPattern(
                                 QString::fromUtf8(entry.view))),
                             QRegularExpression(QRegularExpression::anchoredPattern(
                                 QString::fromUtf8(entry.item))));
        }
        return out;
    }();
    for (size_t i = 0; i < allowList().size(); ++i) {
        const Allowance& entry = allowList()[i];
        if (entry.kind != finding.kind)
            continue;
        if (compiled[i].first.match(finding.view).hasMatch() &&
            compiled[i].second.match(finding.item).hasMatch())
            return &entry;
    }
    return nullptr;
}

} // namespace nimbrel::test::layout
