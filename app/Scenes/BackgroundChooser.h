#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class IslandSceneStore;
class Settings;

// The island background chooser of the settings window's General pane: the eight
// backgrounds to pick from, which option groups the chosen one shows, the opacity text,
// and the state of every scene cell. It writes the live settings directly.
class BackgroundChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY inputsChanged)
    // {tag, titleKey} for each background, in the declaration order.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QString blurbKey READ blurbKey NOTIFY changed)
    Q_PROPERTY(bool showsScenes READ showsScenes NOTIFY changed)
    Q_PROPERTY(bool showsOpacity READ showsOpacity NOTIFY changed)
    Q_PROPERTY(QString opacityText READ opacityText NOTIFY changed)
    // One entry per catalogue scene: slug, name, selected, ready, failed, downloading and
    // the percent text of a running download.
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY scenesChanged)

public:
    static constexpr double kMinOpacity = 0.4;
    static constexpr double kMaxOpacity = 1.0;

    explicit BackgroundChooser(QObject* parent = nullptr);

    QObject* settingsObject() const;
    void setSettings(QObject* settings);
    QObject* storeObject() const;
    void setStore(QObject* store);

    QVariantList kinds() const;
    int kind() const;
    QString blurbKey() const;
    bool showsScenes() const;
    bool showsOpacity() const;
    QString opacityText() const;
    QVariantList scenes() const;

    Q_INVOKABLE void choose(int kind);
    Q_INVOKABLE void setOpacity(double opacity);
    Q_INVOKABLE void selectScene(const QString& slug);

    // "99%": a fraction shown as a whole percentage, never rounded up.
    static QString percentText(double fraction);

signals:
    void inputsChanged();
    void changed();
    void scenesChanged();

private:
    QPointer<Settings> m_settings;
    QPointer<IslandSceneStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace nimbrel
