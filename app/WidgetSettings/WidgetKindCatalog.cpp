/*
 * Lets QML look up a kind's symbol and name key by int, giving an empty string for numbers outside
 * the enum.
 */
#include "app/WidgetSettings/WidgetKindCatalog.h"

#include "app/WidgetSettings/WidgetKind.h"

#include <QQmlEngine>

namespace nimbrel {

namespace {
bool valid(int kind) {
    // `quickControls` is the last enumerator; a kind added after it would be refused until this
    // bound moves.
    return kind >= 0 && kind <= int(WidgetKind::quickControls);
}
} // namespace

WidgetKindCatalog* WidgetKindCatalog::create(QQmlEngine*, QJSEngine*) {
    static WidgetKindCatalog* const instance = new WidgetKindCatalog;
    // Keeps the QML engine from deleting the shared static instance.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString WidgetKindCatalog::icon(int kind) {
    return valid(kind) ? WidgetKindInfo::icon(WidgetKind(kind)) : QString();
}

QString WidgetKindCatalog::nameKey(int kind) {
    return valid(kind) ? WidgetKindInfo::nameKey(WidgetKind(kind)) : QString();
}

} // namespace nimbrel
