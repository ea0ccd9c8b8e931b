#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

namespace nimbrel {

// A playing track that never changes, with the names the music views read from the music
// controller: the developer sheets hand it to their tiles instead of a controller that
// would poll the players.
class SampleMusic final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString app READ empty CONSTANT)
    Q_PROPERTY(QString title MEMBER m_title CONSTANT)
    Q_PROPERTY(QString artist MEMBER m_artist CONSTANT)
    Q_PROPERTY(QString album MEMBER m_album CONSTANT)
    Q_PROPERTY(QString trackKey MEMBER m_title CONSTANT)
    Q_PROPERTY(bool isPlaying READ yes CONSTANT)
    Q_PROPERTY(double duration MEMBER m_duration CONSTANT)
    Q_PROPERTY(bool isBrowser READ no CONSTANT)
    Q_PROPERTY(bool supportsSkip READ yes CONSTANT)
    Q_PROPERTY(bool canSeek READ no CONSTANT)
    Q_PROPERTY(QColor artworkColor MEMBER m_artworkColor CONSTANT)
    Q_PROPERTY(bool hasArtwork READ yes CONSTANT)
    Q_PROPERTY(QVariant artworkImage READ artworkImage CONSTANT)
    Q_PROPERTY(bool axStale READ no CONSTANT)
    Q_PROPERTY(bool hasLyrics READ no CONSTANT)

public:
    SampleMusic(QString title, QString artist, QImage artwork, QColor artworkColor,
                QObject* parent = nullptr);

    QVariant artworkImage() const { return QVariant::fromValue(m_artwork); }
    Q_INVOKABLE double liveElapsedNow() const { return 0; }
    Q_INVOKABLE void playPause() {}

private:
    QString empty() const { return {}; }
    bool yes() const { return true; }
    bool no() const { return false; }

    QString m_title;
    QString m_artist;
    QString m_album = QStringLiteral("Album");
    double m_duration = 200;
    QImage m_artwork;
    QColor m_artworkColor;
};

} // namespace nimbrel
