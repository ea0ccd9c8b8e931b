/*
 * Answers QML's requests for interface texts: JavaScript arguments become TextArg values and go
 * on, with the key, to L or Lplural. One shared object, made on first use and owned by C++, serves
 * the QML engines on its thread. When LanguageNotifier reports a new language, the object raises
 * its revision and then emits its own signal, so bindings that read revision ask for their texts
 * again.
 */
#include "app/Localization/QmlLocalization.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Localization/LocalizationLog.h"
#include "app/Localization/NumberText.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

#include <cmath>
#include <vector>

namespace nimbrel {

namespace {

// JavaScript numbers arrive as doubles or ints; a whole number is written in decimal digits
// like a C++ integer argument, so 2 and 2.0 both give "2".
TextArg argFromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return TextArg(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return TextArg(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN and infinity must be ruled out before the cast, which is undefined for them. Below
        // 1e15 a double holds each whole number exactly; 1e15 itself goes to NumberText.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
            return TextArg(static_cast<qlonglong>(number));
        // A fraction in the interface language's marks: "2.5" in English, "2,5" in German.
        return TextArg(std::isfinite(number) ? NumberText::upTo(number, 6)
                                             : QString::number(number));
    }
    // A bool gives "true" or "false"; an invalid value gives an empty text.
    default:
        return TextArg(value.toString());
    }
}

} // namespace

QmlLocalization::QmlLocalization() {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this, [this] {
        // Raised before the signal, so a binding that reads it in answer gets the new number.
        ++m_revision;
        emit languageChanged();
    });
}

QmlLocalization* QmlLocalization::instance() {
    // Turns null when the application deletes the object, so a later call makes a new one instead
    // of returning a dangling pointer.
    static QPointer<QmlLocalization> shared;
    if (!shared) {
        shared = new QmlLocalization;
        // Lives as long as the application, whichever engines come and go.
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

QmlLocalization* QmlLocalization::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    Q_UNUSED(scriptEngine);
    QmlLocalization* shared = instance();
    // QML may only use an object that lives in the engine's own thread.
    if (engine && engine->thread() != shared->thread()) {
        qCWarning(lcL10n, "⚠️ L10n: a QML engine off the main thread asked for Localization");
        return nullptr;
    }
    // Without this the first engine to let go of the singleton would delete it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QString QmlLocalization::text(const QString& key, int revision) const {
    Q_UNUSED(revision);
    return L(key);
}

QString QmlLocalization::format(const QString& key, const QVariantList& args, int revision) const {
    Q_UNUSED(revision);
    std::vector<TextArg> filled;
    filled.reserve(args.size());
    for (const QVariant& arg : args)
        filled.push_back(argFromVariant(arg));
    // The span only views the vector, which must therefore outlive the call.
    return L(key, std::span<const TextArg>(filled));
}

QString QmlLocalization::plural(const QString& key, double count, const QVariantList& args,
                                int revision) const {
    Q_UNUSED(revision);
    std::vector<TextArg> filled;
    filled.reserve(args.size());
    for (const QVariant& arg : args)
        filled.push_back(argFromVariant(arg));
    // The count chooses the form and is not added to the arguments here.
    return Lplural(key, count, std::span<const TextArg>(filled));
}

QStringList QmlLocalization::soundLabels(const QStringList& names, int revision) const {
    Q_UNUSED(revision);
    // The namespace is needed: a bare soundLabels(names) would find this method and recurse
    // without end.
    return nimbrel::soundLabels(names);
}

QString QmlLocalization::language() const {
    return currentAppLang().rawValue();
}

QVariantList QmlLocalization::languages() const {
    QVariantList rows;
    for (const AppLang lang : AppLang::allCases()) {
        rows.append(QVariantMap{{QStringLiteral("rawValue"), lang.rawValue()},
                                {QStringLiteral("nativeName"), lang.nativeName()},
                                {QStringLiteral("flag"), lang.flag()},
                                {QStringLiteral("label"), lang.pickerLabel()}});
    }
    return rows;
}

} // namespace nimbrel
