/*
 * Checks the path on disk before asking for the player, so a refused file never causes the media
 * library to be opened.
 */
#include "app/FeatureKit/SoundFile.h"

#include <QFileInfo>

namespace nimbrel {

SoundFile::SoundFile(MediaModuleSource module) : m_player(std::move(module)) {}
SoundFile::~SoundFile() = default;

bool SoundFile::isPlayable(const QString& path) {
    const QFileInfo info(path);
    // An empty file is refused too; the format is judged by the suffix alone, in either case.
    return info.exists() && info.isFile() && info.isReadable() && info.size() > 0 &&
           info.size() <= kMaxBytes &&
           info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

bool SoundFile::play(const QString& path) {
    if (!isPlayable(path))
        return false;
    SoundFilePlayer* player =
        m_player.get([](const MediaModule& media) { return media.createSoundFilePlayer(); });
    return player && player->play(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace nimbrel
