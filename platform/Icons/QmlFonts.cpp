#include "platform/Icons/QmlFonts.h"

#include "platform/Icons/Fonts.h"
#include "platform/Icons/IconsLog.h"
#include "platform/Icons/SymbolMap.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>

namespace nimbrel {

QmlFonts::QmlFonts() {
    Fonts::load();
}

QmlFonts* QmlFonts::instance() {
    static QPointer<QmlFonts> shared;
    if (!shared) {
        shared = new QmlFonts;
        // Lives as long as the application, whichever engines come and go.
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

QmlFonts* QmlFonts::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    Q_UNUSED(scriptEngine);
    QmlFonts* shared = instance();
    if (engine && engine->thread() != shared->thread()) {
        qCWarning(lcIcons, "⚠️ Fonts: a QML engine off the main thread asked for Fonts");
        return nullptr;
    }
    // Without this the first engine to let go of the singleton would delete it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QString QmlFonts::glyph(const QString& name) const {
    return SymbolMap::glyph(name);
}
bool QmlFonts::hasSymbol(const QString& name) const {
    return SymbolMap::contains(name);
}
QString QmlFonts::iconFamily() const {
    return Fonts::iconFamily();
}
QString QmlFonts::roundedFamily() const {
    return Fonts::roundedFamily();
}
QString QmlFonts::emojiFamily() const {
    return Fonts::emojiFamily();
}

} // namespace nimbrel
