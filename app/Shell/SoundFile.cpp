/*
 * Plays a sound file through a player that the media module creates at the first playable request;
 * a file that fails the checks does not cause the module to be opened.
 */
#include "app/Shell/SoundFile.h"

#include "app/Media/MediaStandIns.h"

#include <QFileInfo>

namespace nimbrel {

SoundFile::SoundFile(MediaModuleSource module) : m_module(std::move(module)) {}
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
    if (!m_opened) {
        // Set before the attempt, so a module that is not there is not asked for again: m_player
        // stays empty and later calls answer false.
        m_opened = true;
        if (const MediaModule* media = mediaModule(m_module))
            m_player.reset(media->createSoundFilePlayer());
    }
    return m_player && m_player->play(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace nimbrel
