#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The QML face of Fonts and SymbolMap (singleton `Fonts` in Nimbrel.Platform):
//   Text { font.family: Fonts.roundedFamily }   Text { text: Fonts.glyph("xmark") }
// One instance for the process, owned by C++, shared by every engine on the main thread.
class QmlFonts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString roundedFamily READ roundedFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    static QmlFonts* instance();
    static QmlFonts* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool hasSymbol(const QString& name) const;

    QString iconFamily() const;
    QString roundedFamily() const;
    QString emojiFamily() const;

private:
    QmlFonts();
};

} // namespace nimbrel
