#include "app/Shell/SoundFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace nimbrel {

bool SoundFile::isPlayable(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.isReadable() && info.size() > 0 &&
           info.size() <= kMaxBytes &&
           info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

bool SoundFile::play(const QString& path) {
    if (!isPlayable(path))
        return false;
    // One effect per process, reloaded only when the file changes.
    static std::unique_ptr<QSoundEffect> effect;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!effect)
        effect = std::make_unique<QSoundEffect>();
    if (effect->source() != url)
        effect->setSource(url);
    if (effect->status() == QSoundEffect::Error)
        return false;
    effect->play();
    return true;
}

} // namespace nimbrel
