/*
 * Builds the entries that features add to the pane registry; the overload for one object wraps it
 * in a property function and passes it on to the general one.
 */
#include "app/FeatureKit/FeatureServices.h"

#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <utility>

namespace nimbrel {

void FeatureServices::registerPane(WidgetKind kind, const char* file,
                                   std::function<QVariantMap()> properties) const {
    widgetPanes.registerPane(kind,
                             {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/") + QLatin1String(file)),
                              std::move(properties)});
}

void FeatureServices::registerPane(WidgetKind kind, const char* file, const char* name,
                                   QObject* object) const {
    // The closure copies the name but holds the object as a bare pointer.
    registerPane(kind, file, [key = QString::fromLatin1(name), object] {
        return QVariantMap{{key, QVariant::fromValue(object)}};
    });
}

} // namespace nimbrel
