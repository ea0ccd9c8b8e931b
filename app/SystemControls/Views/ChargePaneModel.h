#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

class Settings;

// The charge notifications pane: the sound choices and the two buttons. The pane's switches
// bind the settings directly. Linux has no system charging chime, so nothing here mutes one.
// Main thread only.
class ChargePaneModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application, handed to the pane")
    Q_PROPERTY(QStringList soundNames READ soundNames CONSTANT)
    // The custom sound's file name; empty when none is chosen.
    Q_PROPERTY(QString customFileName READ customFileName NOTIFY customFileChanged)
    Q_PROPERTY(QStringList fileFilters READ fileFilters CONSTANT)
public:
    // Plays the custom file when `path` is set and plays, else the named system sound.
    using Player = std::function<void(const QString& name, const QString& path)>;

    ChargePaneModel(Settings& settings, Player player, QObject* parent = nullptr);

    QStringList soundNames() const;
    QString customFileName() const;
    QStringList fileFilters() const;

    // Stores a chosen file; false (and nothing stored) for what the charge peek cannot play:
    // not a local regular file, or not a WAV file.
    Q_INVOKABLE bool chooseCustomFile(const QUrl& url);
    Q_INVOKABLE void clearCustomFile();
    Q_INVOKABLE void testNotification();
    Q_INVOKABLE void previewSound();

signals:
    void customFileChanged();

private:
    Settings& m_settings;
    Player m_play;
};

} // namespace nimbrel
