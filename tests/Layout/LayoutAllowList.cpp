#include "tests/Layout/LayoutAllowList.h"

#include <QRegularExpression>

#include <utility>

namespace nimbrel::test::layout {

const std::vector<Allowance>& allowList() {
    static const std::vector<Allowance> list{
        // Texts the views keep to one line and end with an ellipsis.
        {FindingKind::truncated, "(island|grid|grid board|grid sizes)/.*", "artist",
         "the player's artist line is one line in bold and ends with an ellipsis"},
        {FindingKind::truncated, "island/tray", "name",
         "a tray card's file name is one line, shortened in the middle, in a 60 px frame"},
        {FindingKind::truncated, "(island|grid|grid board|grid sizes)/.*", "city",
         "the weather's city stays on one line and ends with an ellipsis when long"},
        {FindingKind::truncated, "island/agent peek.*", "title",
         "an agent peek's long title is cut at its end with an ellipsis on one line"},
        {FindingKind::truncated, "island/agent peek.*", "project",
         "an agent peek's project name stays on one line beside the title; a folder name "
         "longer than the peek is cut at its end"},
        {FindingKind::truncated, "(island/nook.*|grid/agentMonitor)", "name",
         "a session's name in the agent list is one line, shortened in the middle"},
        {FindingKind::truncated, "island/nook.*", "link_[0-9]+/Text",
         "a quick link's name under its badge is one line"},
        {FindingKind::truncated, "settings/widgets/music",
         "widgetPane/MusicWidgetSettings/Rectangle/PreviewColumn/Rectangle/MusicPreview/Text",
         "the music preview's sample title is at most one line"},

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
        {FindingKind::contrast, "focus room", "name",
         "known fault: \"Winter Wanderer\" 3.41:1 (needs 4.5:1): #ffffff on #828c9a"},
        {FindingKind::contrast, "grid board/Bốn ô 2×1", "plus/Icon/Text",
         "known fault: glyph 2.52:1 (needs 3.0:1): #ffffff on #47ace7"},
        {FindingKind::contrast, "grid board/Bốn ô 2×1", "link_2/Icon/Text",
         "known fault: glyph 2.22:1 (needs 3.0:1): #ffffff on #34c759"},
        {FindingKind::contrast, "grid board/Bốn ô 2×1", "link_3/Icon/Text",
         "known fault: glyph 2.20:1 (needs 3.0:1): #ffffff on #ff9500"},
        {FindingKind::contrast, "grid board/Bốn ô 2×1", "link_6/Icon/Text",
         "known fault: glyph 2.57:1 (needs 3.0:1): #ffffff on #30b0c7"},
        {FindingKind::truncated, "grid board/3 ô 2×2 — Nhạc · Thời tiết · Giờ",
         "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Dañino para grupos sensibles\" elided in 113 × 26 px"},
        {FindingKind::contrast, "grid sizes/quickLinks", "link_2/Icon/Text",
         "known fault: glyph 2.22:1 (needs 3.0:1): #ffffff on #34c759"},
        {FindingKind::contrast, "grid sizes/quickLinks", "link_3/Icon/Text",
         "known fault: glyph 2.20:1 (needs 3.0:1): #ffffff on #ff9500"},
        {FindingKind::contrast, "grid sizes/quickLinks", "link_6/Icon/Text",
         "known fault: glyph 2.57:1 (needs 3.0:1): #ffffff on #30b0c7"},
        {FindingKind::contrast, "grid sizes/quickLinks", "link_7/Icon/Text",
         "known fault: glyph 1.51:1 (needs 3.0:1): #ffffff on #ffcc00"},
        {FindingKind::contrast, "grid sizes/water", "minus/Icon/Text",
         "known fault: glyph 2.43:1 (needs 3.0:1): #5f5f5f on #242424"},
        {FindingKind::contrast, "grid sizes/water", "plus/Icon/Text",
         "known fault: glyph 2.49:1 (needs 3.0:1): #ffffff on #48ade8"},
        {FindingKind::contrast, "grid sizes/water", "tallLayout/StepButton/Icon/Text",
         "known fault: glyph 2.45:1 (needs 3.0:1): #5e5e5e on #222222"},
        {FindingKind::truncated, "grid sizes/weather", "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Unhealthy for Sensitive\" elided in 63 × 26 px"},
        {FindingKind::contrast, "grid/quickLinks", "link_2/Icon/Text",
         "known fault: glyph 2.22:1 (needs 3.0:1): #ffffff on #34c759"},
        {FindingKind::contrast, "grid/quickLinks", "link_3/Icon/Text",
         "known fault: glyph 2.20:1 (needs 3.0:1): #ffffff on #ff9500"},
        {FindingKind::contrast, "grid/quickLinks", "link_6/Icon/Text",
         "known fault: glyph 2.57:1 (needs 3.0:1): #ffffff on #30b0c7"},
        {FindingKind::contrast, "grid/water", "plus/Icon/Text",
         "known fault: glyph 2.52:1 (needs 3.0:1): #ffffff on #47ace7"},
        {FindingKind::contrast, "grid/water", "tallLayout/StepButton/Icon/Text",
         "known fault: glyph 2.52:1 (needs 3.0:1): #ffffff on #47ace7"},
        {FindingKind::truncated, "grid/weather", "card/QQuickColumn/QQuickRow/Text",
         "known fault: \"AQI 117 · Dañino para grupos sensibles\" elided in 113 × 26 px"},
        {FindingKind::contrast, "island/music peek", "lyricButton/Icon/Text",
         "known fault: glyph 3.00:1 (needs 3.0:1): #595959 on #000000"},
        {FindingKind::contrast, "island/nook page 2", "link_2/Icon/Text",
         "known fault: glyph 2.22:1 (needs 3.0:1): #ffffff on #34c759"},
        {FindingKind::contrast, "island/nook page 2", "link_3/Icon/Text",
         "known fault: glyph 2.20:1 (needs 3.0:1): #ffffff on #ff9500"},
        {FindingKind::contrast, "island/nook page 2", "plus/QQuickItem/Icon/Text",
         "known fault: glyph 2.58:1 (needs 3.0:1): #ffffff on #45aae6"},
        {FindingKind::contrast, "island/nook page 2", "minus/QQuickItem/Icon/Text",
         "known fault: glyph 2.30:1 (needs 3.0:1): #4b4b4b on #080808"},
        {FindingKind::contrast, "island/calculator", "key_o÷/Text",
         "known fault: \"÷\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "island/calculator", "key_o×/Text",
         "known fault: \"×\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "island/calculator", "key_o−/Text",
         "known fault: \"−\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "island/calculator", "key_o\\+/Text",
         "known fault: \"+\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "island/calculator", "key_eq/Text",
         "known fault: \"=\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "island/translator", "paneSlotA/TranslateView/Rectangle/Text",
         "known fault: \"Enter text to translate…\" 3.19:1 (needs 4.5:1): #636363 on #0f0f0f"},
        {FindingKind::contrast, "island/translator", "resultTitle",
         "known fault: \"Translation\" 4.43:1 (needs 4.5:1): #737373 on #000000"},
        {FindingKind::contrast, "island/clipboard", "remove/Icon/Text",
         "known fault: glyph 1.69:1 (needs 3.0:1): #3a3a3a on #0f0f0f"},
        {FindingKind::contrast, "island/equaliser",
         "paneSlotA/EqualizerPanelView/QQuickRow/EqBandSlider_QMLTYPE_[0-9]+/Text",
         "known fault: \"+0.0dB\" 3.66:1 (needs 4.5:1): #666666 on #000000"},
        {FindingKind::contrast, "lock clock \\(digital\\)", "exitHint",
         "known fault: \"Click or press Esc to exit preview\" 4.43:1 (needs 4.5:1): #737373 on "
         "#000000"},
        {FindingKind::contrast, "pokémon/detail \\(caught, shiny buddy\\)",
         "evolutionLine/QQuickItem/Text",
         "known fault: \"#0026\" 1.61:1 (needs 4.5:1): #313131 on #000000"},
        {FindingKind::contrast, "pokémon/detail \\(caught, shiny buddy\\)",
         "evolutionLine/QQuickItem/Icon/Text",
         "known fault: glyph 1.61:1 (needs 3.0:1): #313131 on #000000"},
        {FindingKind::contrast, "pokémon/detail \\(not caught\\)", "evolutionLine/QQuickItem/Text",
         "known fault: \"#0150\" 1.61:1 (needs 4.5:1): #313131 on #000000"},
        {FindingKind::contrast, "pokémon/journey albums", "albumCard3/Icon/Text",
         "known fault: glyph 1.94:1 (needs 3.0:1): #ffd60a on #65a6b6"},
        {FindingKind::contrast, "pokémon/gift sheet page 1", "recipientField/PlaceholderText",
         "known fault: \"Paste recipient code PK-…\" 3.97:1 (needs 4.5:1): #7f7f7f on #fefefe"},
        {FindingKind::contrast, "settings/general", "generalPane/Flickable/Text",
         "known fault: \"Updates come with your system's package…\" 3.05:1 (needs 4.5:1): #8a8a8e "
         "on #f1f1f4"},
        {FindingKind::contrast, "settings/widgets/music", "segment1/Text",
         "known fault: \"Notifications\" 4.44:1 (needs 4.5:1): #5e5e63 on #d6d6d8"},
        {FindingKind::contrast, "settings/widgets/music", "segment2/Text",
         "known fault: \"Tools\" 4.44:1 (needs 4.5:1): #5e5e63 on #d6d6d8"},
        {FindingKind::contrast, "settings/widgets/fileTray", "autoTag",
         "known fault: \"· auto\" 3.41:1 (needs 4.5:1): #8a8a8e on #fefefe"},
        {FindingKind::contrast, "settings/widgets/fileTray", "folderRow/Text",
         "known fault: \"Where your screenshot tool saves screen…\" 3.41:1 (needs 4.5:1): #8a8a8e "
         "on #fefefe"},
        {FindingKind::contrast, "settings/widgets/clock", "colorWell/Text",
         "known fault: \"Clock color\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/quickLinks", "link_1/Icon/Text",
         "known fault: glyph 2.22:1 (needs 3.0:1): #ffffff on #34c759"},
        {FindingKind::contrast, "settings/widgets/weather", "cityField/PlaceholderText",
         "known fault: \"Automatic (by network)\" 3.97:1 (needs 4.5:1): #7f7f7f on #fefefe"},
        {FindingKind::contrast, "settings/widgets/calculator", "key_o÷/Text",
         "known fault: \"÷\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "settings/widgets/calculator", "key_o×/Text",
         "known fault: \"×\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "settings/widgets/calculator", "key_o−/Text",
         "known fault: \"−\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "settings/widgets/calculator", "key_o\\+/Text",
         "known fault: \"+\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "settings/widgets/calculator", "key_eq/Text",
         "known fault: \"=\" 2.06:1 (needs 3.0:1): #ffffff on #ff9f0a"},
        {FindingKind::contrast, "settings/widgets/translate", "previewTranslator/Rectangle/Text",
         "known fault: \"Enter text to translate…\" 3.19:1 (needs 4.5:1): #636363 on #0f0f0f"},
        {FindingKind::contrast, "settings/widgets/translate", "resultTitle",
         "known fault: \"Translation\" 4.43:1 (needs 4.5:1): #737373 on #000000"},
        {FindingKind::contrast, "settings/widgets/charge", "bolt/Text",
         "known fault: glyph 2.24:1 (needs 3.0:1): #ffffff on #33c658"},
        {FindingKind::contrast, "settings/widgets/water", "plus/QQuickItem/Icon/Text",
         "known fault: glyph 2.58:1 (needs 3.0:1): #ffffff on #45aae6"},
        {FindingKind::contrast, "settings/widgets/water", "minus/QQuickItem/Icon/Text",
         "known fault: glyph 2.30:1 (needs 3.0:1): #4b4b4b on #080808"},
        {FindingKind::contrast, "settings/widgets/water",
         "widgetPane/WaterReminderWidgetSettings/Flickable/FormSection/Rectangle/FormRow/Text",
         "known fault: \"System sound\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "goal/Text",
         "known fault: \"Daily goal\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "value",
         "known fault: \"1 h\" 2.01:1 (needs 3.0:1): #b6b6b8 on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "label",
         "known fault: \"Preview\" 1.66:1 (needs 3.0:1): #bebebe on #f2f2f2"},
        {FindingKind::contrast, "settings/widgets/water", "perDrink/Text",
         "known fault: \"Per drink\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "drinks",
         "known fault: \"8 times/day\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "interval/Text",
         "known fault: \"Remind every\" 2.82:1 (needs 3.0:1): #99999a on #fefefe"},
        {FindingKind::contrast, "settings/widgets/water", "soundPicker/TextField",
         "known fault: \"Sonar\" 1.28:1 (needs 3.0:1): #dfdfdf on #fafafa"},
        {FindingKind::contrast, "settings/widgets/agentMonitor", "tokens",
         "known fault: \"9.8k\" 3.66:1 (needs 4.5:1): #666666 on #000000"},
        {FindingKind::contrast, "settings/widgets/equalizer",
         "widgetPane/EqualizerWidgetSettings/Rectangle/WidgetPreviewBox/EqBandPreview/"
         "EqBandSlider_QMLTYPE_[0-9]+/Text",
         "known fault: \"+0.0dB\" 3.66:1 (needs 4.5:1): #666666 on #000000"},
        {FindingKind::contrast, "settings/widgets/pet", "petSpeed/Text",
         "known fault: \"1.0x\" 2.01:1 (needs 3.0:1): #b6b6b8 on #fefefe"},
        {FindingKind::contrast, "settings/widgets/lockScreen", "clockSection/Text",
         "known fault: \"Clock\" 2.31:1 (needs 3.0:1): #a0a0a4 on #f1f1f4"},
        {FindingKind::contrast, "settings/widgets/lockScreen",
         "clockSection/Rectangle/FormRow/Text",
         "known fault: \"Show date\" 1.68:1 (needs 3.0:1): #c2c2c3 on #f8f8f9"},
        {FindingKind::contrast, "settings/widgets/lockScreen", "segment0/Text",
         "known fault: \"Black\" 1.12:1 (needs 3.0:1): #cadff4 on #b8d4f0"},
        {FindingKind::contrast, "settings/widgets/lockScreen", "segment1/Text",
         "known fault: \"Dreamscape\" 1.42:1 (needs 3.0:1): #ceced0 on #f3f3f4"},
        {FindingKind::contrast, "settings/widgets/lockScreen", "themePicker/TextField",
         "known fault: \"Default\" 1.13:1 (needs 3.0:1): #eaeaea on #f8f8f9"},
        {FindingKind::contrast, "settings/widgets/lockScreen",
         "backgroundSection/Rectangle/FormRow/Text",
         "known fault: \"Background\" 1.68:1 (needs 3.0:1): #c2c2c3 on #f8f8f9"},
        {FindingKind::contrast, "settings/widgets/lockScreen", "backgroundSection/Text",
         "known fault: \"Pick a scene from the Dreamscape collec…\" 2.31:1 (needs 3.0:1): #a0a0a4 "
         "on #f1f1f4"},
        {FindingKind::contrast, "settings/widgets/ticker", "searchField/PlaceholderText",
         "known fault: \"Search by name or symbol (e.g. btc, arb…\" 3.97:1 (needs 4.5:1): #7f7f7f "
         "on #fefefe"},
        {FindingKind::contrast, "settings/widgets/quickControls", "volumeWarning",
         "known fault: \"No sound server is running (PipeWire or…\" 1.95:1 (needs 4.5:1): #ff9500 "
         "on #f2f1f4"},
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
