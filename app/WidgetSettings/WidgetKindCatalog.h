#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The widget kinds' symbols and name keys for views (singleton WidgetKinds in
// Nimbrel.WidgetSettings); a kind is its WidgetKind value as an int.
class WidgetKindCatalog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WidgetKinds)
    QML_SINGLETON

public:
    static WidgetKindCatalog* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static QString icon(int kind);
    Q_INVOKABLE static QString nameKey(int kind);

private:
    using QObject::QObject;
};

} // namespace nimbrel
