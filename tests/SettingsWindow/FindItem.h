#pragma once

#include <QQuickItem>
#include <QString>

namespace nimbrel::test {

// The item named `name` among the visual descendants of `root` (the delegates of a Repeater
// are not QObject children of the view that holds them).
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace nimbrel::test
