#include "app/Shell/SoundFile.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace nimbrel {

SoundFile::SoundFile() = default;
SoundFile::~SoundFile() = default;

bool SoundFile::isPlayable(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.isReadable() && info.size() > 0 &&
           info.size() <= kMaxBytes &&
           info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

bool SoundFile::play(const QString& path) {
    if (!isPlayable(path))
        return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    if (m_effect->source() != url)
        m_effect->setSource(url);
    if (m_effect->status() == QSoundEffect::Error)
        return false;
    m_effect->play();
    return true;
}

} // namespace nimbrel
