/*
 * Stores panes and availability answers by kind and signals after each registration, so a
 * listening page can read them again.
 */
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

void WidgetPaneRegistry::registerPane(WidgetKind kind, Pane pane) {
    m_panes.insert(int(kind), std::move(pane));
    emit registrationsChanged();
}

void WidgetPaneRegistry::registerAvailability(WidgetKind kind, std::function<bool()> available) {
    m_availability.insert(int(kind), std::move(available));
    emit registrationsChanged();
}

std::optional<WidgetPaneRegistry::Pane> WidgetPaneRegistry::pane(WidgetKind kind) const {
    const auto it = m_panes.constFind(int(kind));
    if (it == m_panes.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<bool> WidgetPaneRegistry::available(WidgetKind kind) const {
    const auto it = m_availability.constFind(int(kind));
    // An empty registered function counts as no answer, which also avoids calling it.
    if (it == m_availability.constEnd() || !*it)
        return std::nullopt;
    // Asked afresh on each call, so the answer may change without a new registration.
    return (*it)();
}

QUrl WidgetPaneRegistry::comingSoonUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/WidgetSettings/ComingSoonView.qml"));
}

} // namespace nimbrel
