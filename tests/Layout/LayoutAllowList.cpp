#include "tests/Layout/LayoutAllowList.h"

#include <QRegularExpression>

#include <utility>

namespace nimbrel::test::layout {

const std::vector<Allowance>& allowList() {
    static const std::vector<Allowance> list{
        // Texts the views keep to one line and end with an ellipsis.
        {FindingKind::truncated, "(island|grid|grid board|grid sizes|grid sheet|island match)/.*",
         "artist", "the player's artist line is one line in bold and ends with an ellipsis"},
        {FindingKind::truncated, "island/tray", "name",
         "a tray card's file name is one line, shortened in the middle, in a 60 px frame"},
        {FindingKind::truncated, "(island|grid|grid board|grid sizes|grid sheet|island match)/.*",
         "city", "the weather's city stays on one line and ends with an ellipsis when long"},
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
