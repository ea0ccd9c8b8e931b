/*
 * Takes the sound names from the synthesiser's table and builds a resource path or URL only for a
 * name listed there.
 */
#include "platform/Sound/SystemSound.h"

#include "platform/Sound/SoundSynth.h"

namespace nimbrel {

QStringList SystemSound::names() {
    QStringList out;
    out.reserve(static_cast<qsizetype>(soundsynth::kSoundNames.size()));
    for (const std::string_view name : soundsynth::kSoundNames)
        out.append(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return out;
}

bool SystemSound::isKnown(const QString& name) {
    // Built on the first call and then kept, which suffices because the table is a compile-time
    // constant.
    static const QStringList all = names();
    return all.contains(name);
}

QString SystemSound::resourcePath(const QString& name) {
    if (!isKnown(name))
        return {};
    // Only listed names get here, so arbitrary stored text never becomes part of the path.
    return QStringLiteral(":/nimbrel/sounds/%1.wav").arg(name);
}

QUrl SystemSound::url(const QString& name) {
    if (!isKnown(name))
        return {};
    return QUrl(QStringLiteral("qrc:/nimbrel/sounds/%1.wav").arg(name));
}

} // namespace nimbrel
