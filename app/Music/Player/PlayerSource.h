#pragma once

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <optional>

class QObject;

namespace nimbrel {

class MusicController;

// The music object a view was handed. Views are given the one MusicController; previews
// and sheets may hand any object with the controller's property names (title, artist,
// isPlaying, duration, …) and liveElapsedNow(). Members the object lacks read as empty.
class PlayerSource {
public:
    PlayerSource() = default;
    explicit PlayerSource(QObject* object);

    QObject* object() const { return m_object; }
    // The real controller, when it is one.
    MusicController* controller() const;

    QString text(const char* name) const;
    bool flag(const char* name) const;
    double number(const char* name) const;
    QColor color(const char* name) const;

    double liveElapsedNow() const;
    QDateTime now() const;
    QString trackKey() const;

    // Connects every change signal the object has (nowChanged, artworkChanged,
    // artworkColorChanged, lyricsChanged, axStaleChanged) to `slot`, a slot of `receiver`
    // named by its normalised signature ("refresh()").
    void watch(QObject* receiver, const char* slot) const;
    // Hands `receiver` another object: drops its connections from the old one and, when
    // `slot` is given, watches the new one with it. False, and nothing done, for the same
    // object.
    bool rebind(QObject* object, QObject* receiver, const char* slot);

private:
    QPointer<QObject> m_object;
};

} // namespace nimbrel
