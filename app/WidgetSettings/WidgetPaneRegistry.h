#pragma once

#include "app/WidgetSettings/WidgetKind.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace nimbrel {

// Where features plug their settings panes into the Widgets page of the settings window.
// The page knows no feature: it shows, for the selected widget kind, the pane registered
// here, or ComingSoonView while none is. Registering is done once at start-up, by the
// application delegate, before the settings window is first shown:
//
//   registry.registerPane(WidgetKind::equalizer,
//                         {QUrl("qrc:/qt/qml/Nimbrel/Equalizer/Views/EqualizerWidgetSettings.qml"),
//                          [this] { return QVariantMap{{"equalizer", QVariant::fromValue(eq)}};
//                          }});
//
// The pane is a QML component of the feature's own module. The page creates it anew on
// every selection of its kind, with the initial properties `settings` (the live Settings)
// and `kind` (the WidgetKind, an int), plus whatever `properties` returns at that moment;
// it lays itself out with WidgetSettingsScaffold (Nimbrel.WidgetSettings) and fills the
// detail area it is given. See docs/settings-panes.md.
//
// A kind's availability (whether its row can be switched on and selected) is the kind's
// own rule (WidgetKindInfo::available) unless a feature registers its own answer.
class WidgetPaneRegistry final : public QObject {
    Q_OBJECT
public:
    struct Pane {
        QUrl component;
        // Further initial properties of the pane; may be empty.
        std::function<QVariantMap()> properties;
    };

    using QObject::QObject;

    // Replaces an earlier registration of the same kind.
    void registerPane(WidgetKind kind, Pane pane);
    void registerAvailability(WidgetKind kind, std::function<bool()> available);

    std::optional<Pane> pane(WidgetKind kind) const;
    // The registered answer, or nothing to fall back on the kind's own rule.
    std::optional<bool> available(WidgetKind kind) const;

    // The placeholder of kinds without a pane.
    static QUrl comingSoonUrl();

signals:
    void registrationsChanged();

private:
    // Keyed by the kind's value.
    QHash<int, Pane> m_panes;
    QHash<int, std::function<bool()>> m_availability;
};

} // namespace nimbrel
