#pragma once

#include <QQmlEngine>
#include <QString>

namespace nimbrel {

// Where every QML module of ours lives in the resources (qt_add_qml_module with
// RESOURCE_PREFIX /qt/qml). Qt 6.4 does not search there by itself.
inline constexpr char kQmlImportPath[] = "qrc:/qt/qml";

// Makes our QML modules importable in `engine` ("import Nimbrel.Platform"). The binary that
// owns the engine must also link each module's plugin target and name its plugin class with
// Q_IMPORT_QML_PLUGIN; docs/qml-modules.md has the recipe.
inline void registerQmlModules(QQmlEngine& engine) {
    const QString path = QString::fromLatin1(kQmlImportPath);
    if (!engine.importPathList().contains(path))
        engine.addImportPath(path);
}

} // namespace nimbrel
