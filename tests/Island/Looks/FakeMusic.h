/*
 * Gives QML bindings and C++ callers a music source whose whole state is set by hand. Bindings
 * read it through properties, while the playback position is read by calling a method. Setters for
 * the track and the artwork write their fields first and then emit the signal that the properties
 * name, so a binding that runs on the signal reads the new values. Moving the position alone emits
 * nothing.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

namespace nimbrel::test {

// The part of the music controller that the compact views read, settable by a test.
class FakeMusic final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY nowChanged)
    Q_PROPERTY(QString trackKey READ trackKey NOTIFY nowChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY nowChanged)
    Q_PROPERTY(double duration READ duration NOTIFY nowChanged)
    Q_PROPERTY(QColor artworkColor READ artworkColor NOTIFY artworkColorChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QVariant artworkImage READ artworkImage NOTIFY artworkChanged)

public:
    QString title() const { return m_title; }
    // The title is the only part that varies, so "Song" gives "Player|Song||" and two tracks with
    // one title share a key.
    QString trackKey() const { return QStringLiteral("Player|") + m_title + QStringLiteral("||"); }
    bool isPlaying() const { return m_playing; }
    double duration() const { return m_duration; }
    QColor artworkColor() const { return m_artworkColor; }
    bool hasArtwork() const { return !m_artwork.isNull(); }
    QVariant artworkImage() const {
        // A null image becomes an invalid QVariant, which QML reads as undefined, not a valid
        // variant holding an empty picture.
        return m_artwork.isNull() ? QVariant() : QVariant::fromValue(m_artwork);
    }
    Q_INVOKABLE double liveElapsedNow() const { return m_position; }

    void setTrack(const QString& title, bool playing, double duration, double position) {
        m_title = title;
        m_playing = playing;
        m_duration = duration;
        m_position = position;
        // Emitted once after all four fields are set, even when the values are the same as before.
        emit nowChanged();
    }
    // The player moved on; the controller announces nothing until its next poll.
    void setPosition(double position) { m_position = position; }
    void setArtworkColor(const QColor& color) {
        m_artworkColor = color;
        emit artworkColorChanged();
    }

    void setArtwork(const QImage& image) {
        m_artwork = image;
        emit artworkChanged();
    }

signals:
    void nowChanged();
    void artworkChanged();
    void artworkColorChanged();

private:
    QString m_title;
    bool m_playing = false;
    double m_duration = 0;
    double m_position = 0;
    QColor m_artworkColor = Qt::black;
    QImage m_artwork;
};

} // namespace nimbrel::test
