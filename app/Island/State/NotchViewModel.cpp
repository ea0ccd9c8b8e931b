/*
 * Turns the state of one island into the values its views bind to. Signals from the notch, the
 * settings and the shell events lead to recompute, which gathers a snapshot with inputs, has
 * island::present apply the rules, and compares the result with the stored one before it emits
 * changed. User actions take the other direction: they alter the notch, the settings or the
 * services, and the views learn of it through those same signals. The spring and the pet's motion
 * depend on the step from the old presentation to the new one, so that comparison must come before
 * the new one is stored.
 */
#include "app/Island/State/NotchViewModel.h"

#include "app/Agent/Views/AgentPanel.h"
#include "app/FeatureKit/ShellServices.h"
#include "app/Island/PaneFiles.h"
#include "app/Island/State/NotchGeometry.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "platform/IslandWindow/DragPasteboard.h"

#include <QGuiApplication>
#include <QMetaEnum>

namespace nimbrel {

using island::CompactContent;

NotchViewModel::NotchViewModel(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    ScreenNotch* notch = &m_deps.notch;
    // These run recompute without forcing an announcement, so a signal that moves nothing the
    // views read stays silent.
    for (auto signal :
         {&ScreenNotch::hoveringChanged, &ScreenNotch::peekingChanged,
          &ScreenNotch::peekKindChanged, &ScreenNotch::pokemonPeekChanged,
          &ScreenNotch::agentPeekChanged, &ScreenNotch::tabChanged, &ScreenNotch::dragOverChanged,
          &ScreenNotch::quickUploadChanged, &ScreenNotch::containerSizeChanged})
        connect(notch, signal, this, [this] { recompute(false); });
    // A setting can change what the views read besides the rules (pages, zones, colours).
    connect(&m_deps.settings, &Settings::changed, this, [this] { recompute(true); });
    connect(&m_deps.events, &ShellEvents::changed, this, [this] { recompute(false); });
    // The Pokémon tab closes when its feature is switched off.
    connect(&m_deps.settings, &Settings::pokemonEnabledChanged, this, [this] {
        // The tab is set directly and not through switchTab, so this change does not ask for the
        // "tab" spring.
        if (!m_deps.settings.pokemonEnabled() && m_deps.notch.tab() == PanelTab::pokemon)
            m_deps.notch.setTab(PanelTab::nook);
    });
    // The window grows or shrinks around the widest panel.
    connect(&m_deps.settings, &Settings::changed, this,
            [this, width = m_deps.settings.islandMaxExpandedWidth()]() mutable {
                const double now = m_deps.settings.islandMaxExpandedWidth();
                // Settings::changed also fires for settings that leave the width alone; the
                // captured last width keeps those from moving the window. After a real change,
                // reposition emits containerSizeChanged, which recomputes with the new window
                // size.
                if (now == width)
                    return;
                width = now;
                m_deps.notch.reposition();
            });
    // The stored presentation is filled first, so that the recompute below compares equal open
    // states and does not take the island's starting state for an opening or closing.
    m_p = island::present(inputs());
    recompute(true);
}

// Takes a fresh snapshot on each call. A value added here also needs a signal that leads to
// recompute, or the views keep the old result until something else changes.
island::Inputs NotchViewModel::inputs() const {
    const ScreenNotch& n = m_deps.notch;
    const Settings& s = m_deps.settings;
    const ShellServices& services = m_deps.services;
    island::Inputs in;
    in.hovering = n.hovering();
    in.peeking = n.peeking();
    in.peekKind = n.peekKind();
    in.hasPokemonPeek = n.pokemonPeek().has_value();
    in.dragOver = n.dragOver();
    in.quickUploadCount = n.quickUploadCount();
    in.tab = n.tab();
    in.forcePreviewOpen = s.forcePreviewOpen();
    in.manualOpen = s.manualOpen();
    in.translateFlash = s.translateFlash();
    in.screenshotFlash = s.screenshotFlash();
    in.musicEnabled = s.musicEnabled();
    in.compactIslandEnabled = s.compactIslandEnabled();
    in.compactSlotLeft = s.compactSlotLeft();
    in.compactSlotRight = s.compactSlotRight();
    in.agentMonitorEnabled = s.agentMonitorEnabled();
    in.petEnabled = s.petEnabled();
    in.petOnSmall = s.petOnSmall();
    in.fileTrayEnabled = s.fileTrayEnabled();
    in.calculatorEnabled = s.calculatorEnabled();
    in.translateEnabled = s.translateEnabled();
    in.mirrorEnabled = s.mirrorEnabled();
    in.focusToolEnabled = s.focusToolEnabled();
    in.clipboardEnabled = s.clipboardEnabled();
    in.eqEnabled = s.eqEnabled();
    in.pokemonEnabled = s.pokemonEnabled();
    in.quickControlsEnabled = s.quickControlsEnabled();
    in.statusCornerEnabled = s.statusCornerEnabled();
    in.expandedSize = expandedSizeFor(n.tab(), s);
    in.collapsedWidth = s.collapsedWidth();
    in.collapsedHeight = s.collapsedHeight();
    in.compactExtend = s.compactExtend();
    // Calling an empty std::function throws, so this callback and trayDraggingOut are tested
    // first; without them there is no device notch and no outgoing drag.
    in.deviceNotch = m_deps.deviceNotch ? m_deps.deviceNotch() : std::nullopt;
    in.windowSize = n.containerSize();
    in.trayDraggingOut = m_deps.trayDraggingOut && m_deps.trayDraggingOut();
    in.musicTitle = services.musicTitle();
    in.agentWaitingCount = services.agentWaitingCount();
    in.agentHasActive = services.agentHasActive();
    // The text is measured only while an agent peek is up; otherwise the width keeps the default
    // of Inputs.
    if (n.peeking() && n.peekKind() == SettingsValues::PeekKind::agent) {
        const QString title = n.agentPeekTitleText();
        const QString project = n.agentPeekProjectText();
        const AgentPanel::Peek lines = AgentPanel::peek(n.agentPeekState(), title, project);
        in.agentPeekContentWidth = AgentPanel::peekWidth(lines, L(lines.headlineKey), title,
                                                         project, QGuiApplication::font());
    }
    in.petPackSelected = services.petPackSelected();
    in.welcomeActive = services.welcomeActive();
    in.hasBattery = services.hasBattery();
    return in;
}

void NotchViewModel::recompute(bool announce) {
    const island::Presentation next = island::present(inputs());
    const Settings& s = m_deps.settings;
    QVariantList header;
    for (const island::HeaderEntry& e :
         island::headerEntries(s.toolTabOrder(), m_deps.notch.tab(), s.toolTabIconMode(),
                               [&s](ToolTab tab) { return isEnabled(tab, s); })) {
        header << QVariantMap{{QStringLiteral("pane"), int(e.pane)},
                              {QStringLiteral("title"), e.title},
                              {QStringLiteral("icon"), e.icon},
                              {QStringLiteral("iconable"), e.iconable},
                              {QStringLiteral("tooltip"), e.tooltip}};
    }
    // The old spring, and below it the old pet motion, are kept because either can change while
    // the presentation stays equal, and that must be announced too.
    const QString spring = m_spring;
    // Opening or closing wins over the charge view, which wins over a tab switch. If none applies,
    // the last spring stays.
    if (next.open != m_p.open)
        m_spring = next.open ? QStringLiteral("liquid") : QStringLiteral("liquidClose");
    else if (next.compact == CompactContent::charge && m_p.compact != CompactContent::charge)
        m_spring = QStringLiteral("chargePop");
    else if (m_tabSwitch)
        m_spring = QStringLiteral("tab");
    // Cleared even when another case won, so that a later unrelated change does not pick up the
    // "tab" spring.
    m_tabSwitch = false;
    // The closed island's pet leaves quickly as the island opens and walks back in a moment
    // after it closed; music or an agent taking the closed island swaps with it.
    const QString petMotion = m_petMotion;
    // The motion is replaced only when the pet's visibility flips, or on the first run. A pet that
    // vanishes as the island opens gets "hide"; one that vanishes while it stays closed gets
    // "swapOut". The first run has no earlier state and picks one of the swaps.
    if (next.petCompact != m_p.petCompact || m_petMotion.isEmpty()) {
        if (next.open != m_p.open && !m_petMotion.isEmpty())
            m_petMotion = next.open ? QStringLiteral("hide") : QStringLiteral("return");
        else
            m_petMotion = next.petCompact ? QStringLiteral("swapIn") : QStringLiteral("swapOut");
    }
    // Neighbours announce changes the island often does not show (a playing track's
    // position, an agent's tokens); the views look again only when something they read moved.
    announce = announce || next != m_p || header != m_header || spring != m_spring ||
               petMotion != m_petMotion;
    // Kept apart from the || below: short-circuiting would skip the update whenever announce is
    // already true, and the slots would fall behind the pane.
    const bool slotsMoved = m_slots.update(next.paneShown, next.paneKey, next.pane);
    announce = announce || slotsMoved;
    // Stored before the signal, because bindings read the getters while changed is being emitted.
    m_p = next;
    m_header = header;
    if (announce)
        emit changed();
}

QString NotchViewModel::compact() const {
    switch (m_p.compact) {
    case CompactContent::none:
        return {};
    case CompactContent::charge:
        return QStringLiteral("charge");
    case CompactContent::music:
        return QStringLiteral("music");
    case CompactContent::slotRow:
        return QStringLiteral("slots");
    case CompactContent::agent:
        return QStringLiteral("agent");
    }
    return {};
}

QString NotchViewModel::pane() const {
    return island::paneKind(m_p.pane);
}

bool NotchViewModel::paneTypes() const {
    return m_p.paneShown &&
           (m_p.pane == island::Pane::calculator || m_p.pane == island::Pane::translate);
}

QVariantList NotchViewModel::paneSlots() const {
    QVariantList out;
    for (int i = 0; i < 2; ++i) {
        const island::PaneSlots::Slot& slot = m_slots.slot(i);
        // Both slots are listed in index order even when empty, so a change of front moves the
        // flag and not the entries.
        out << QVariantMap{
            {QStringLiteral("key"), slot.key},
            {QStringLiteral("kind"), slot.key.isEmpty() ? QString() : island::paneKind(slot.pane)},
            {QStringLiteral("front"), m_slots.front() == i}};
    }
    return out;
}

bool NotchViewModel::backgroundFx() const {
    // The weather setting is not part of the presentation; a change to it reaches the views
    // because Settings::changed forces an announcement.
    return m_p.backgroundFx || m_deps.settings.compactWeatherFX();
}

bool NotchViewModel::dropZones() const {
    return m_deps.settings.fileTrayEnabled();
}

bool NotchViewModel::uploadZone() const {
    return m_deps.settings.uploadLinkEnabled() && m_deps.notch.canQuickUpload();
}

QVariantList NotchViewModel::nookPages() const {
    QVariantList pages;
    const QMetaEnum names = QMetaEnum::fromType<NookWidget>();
    for (const NookWidgetList& page : m_deps.settings.nookPages()) {
        QVariantList widgets;
        // The views receive the enumerator's C++ name, so renaming a NookWidget value changes what
        // they must match.
        for (NookWidget w : page)
            widgets << QString::fromLatin1(names.valueToKey(int(w)));
        // Wrapped in a QVariant to stay nested: appending the bare list would add its widgets one
        // by one and lose the page borders.
        pages << QVariant(widgets);
    }
    return pages;
}

void NotchViewModel::switchTab(PanelTab tab) {
    // Setting the same tab emits nothing, so the flag below would stay up and give its spring to
    // the next unrelated change.
    if (m_deps.notch.tab() == tab)
        return;
    // Raised before setTab, since tabChanged runs recompute within that call.
    m_tabSwitch = true;
    m_deps.notch.setTab(tab);
}

void NotchViewModel::selectTab(int tab) {
    // The new tab can have a smaller hover zone that leaves the pointer outside, so the grace
    // starts before the switch. Pressing the current tab's button renews it as well.
    m_deps.notch.beginTabSwitchGrace(kTabSwitchGrace);
    switchTab(PanelTab(tab));
}

void NotchViewModel::toggleBluetooth() {
    // Leaving the Bluetooth pane leads to the nook, not to the tab that was open before it.
    switchTab(m_deps.notch.tab() == PanelTab::bluetooth ? PanelTab::nook : PanelTab::bluetooth);
}

void NotchViewModel::toggleLock() {
    m_deps.notch.setLocked(!m_deps.notch.locked(), IslandSpring::Kind::liquid);
}

void NotchViewModel::openPokemon(bool journey) {
    m_deps.services.openPokemon(journey);
    // The tab is set before hovering, so that the island does not open on the previous tab first.
    // The grace then covers a pointer that is elsewhere.
    m_deps.notch.setTab(PanelTab::pokemon);
    m_deps.notch.setHovering(true, IslandSpring::Kind::liquid);
    m_deps.notch.beginTabSwitchGrace(kTabSwitchGrace);
}

void NotchViewModel::dropOnTray(const QList<QUrl>& urls) {
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        // URLs that are not local files are left out; the tray pane opens even if none remain.
        if (url.isLocalFile())
            files << url;
    }
    if (m_deps.addToTray)
        m_deps.addToTray(files);
    m_deps.notch.setTab(PanelTab::khay);
}

void NotchViewModel::dropOnUpload(const QList<QUrl>& urls) {
    if (!m_deps.notch.canQuickUpload())
        return;
    QList<QUrl> images;
    for (const QUrl& url : urls) {
        if (isImageFile(url))
            images << url;
    }
    // No auto-close time is given for dropped images.
    m_deps.notch.startQuickUpload(images, std::nullopt);
}

bool NotchViewModel::canOpenSettings() const {
    // The property is CONSTANT, so the views do not look again: the handler has to be set before
    // they bind.
    return bool(m_deps.services.openSettings);
}

void NotchViewModel::openSettings() {
    if (m_deps.services.openSettings)
        m_deps.services.openSettings();
}

void NotchViewModel::setNookPage(int page) {
    // A pager reporting the page already stored writes nothing to the settings.
    if (m_deps.settings.nookPage() != page)
        m_deps.settings.setNookPage(page);
}

} // namespace nimbrel
