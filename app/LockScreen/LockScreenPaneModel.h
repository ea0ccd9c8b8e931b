#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

class SceneStore;
class Settings;

// The lock-screen pane's rules: the pickers' options and current places, which sections
// are usable, the quick-lock button's symbol and action, the preview, and the scene grid's
// cells. Made at start-up with what its actions reach. Main thread only.
class LockScreenPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made at start-up")
    Q_PROPERTY(QVariantList styles READ styles CONSTANT)
    Q_PROPERTY(QVariantList themes READ themes NOTIFY changed)
    Q_PROPERTY(QVariantList backgrounds READ backgrounds CONSTANT)
    Q_PROPERTY(QVariantList triggerModes READ triggerModes CONSTANT)
    Q_PROPERTY(int styleValue READ styleValue NOTIFY changed)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY changed)
    Q_PROPERTY(int backgroundValue READ backgroundValue NOTIFY changed)
    Q_PROPERTY(int triggerModeValue READ triggerModeValue NOTIFY changed)
    Q_PROPERTY(bool overlaySectionsEnabled READ overlaySectionsEnabled NOTIFY changed)
    Q_PROPERTY(bool sceneGridShown READ sceneGridShown NOTIFY changed)
    Q_PROPERTY(QString triggerSymbol READ triggerSymbol NOTIFY changed)
    // One row per scene of the catalogue: slug, name, selected, state, percent.
    Q_PROPERTY(QVariantList sceneCells READ sceneCells NOTIFY scenesChanged)
    Q_PROPERTY(QObject* scenes READ scenesObject CONSTANT)

public:
    // A grid cell's layer over its poster. Poster: nothing over it, as for a ready scene:
    // one that comes with the program (installed at a tap) or one without a file to be had.
    enum class CellState { Downloading, Failed, Ready, NotDownloaded, Poster };
    Q_ENUM(CellState)

    LockScreenPaneModel(Settings& settings, SceneStore* scenes, std::function<void()> quickLock,
                        std::function<void()> preview, QObject* parent = nullptr);

    QVariantList styles() const;
    QVariantList themes() const;
    QVariantList backgrounds() const;
    QVariantList triggerModes() const;
    int styleValue() const;
    int themeIndex() const;
    int backgroundValue() const;
    int triggerModeValue() const;
    bool overlaySectionsEnabled() const;
    bool sceneGridShown() const;
    QString triggerSymbol() const;
    QVariantList sceneCells() const;
    QObject* scenesObject() const;

    CellState cellState(const QString& slug) const;
    // "37%": the fraction done, truncated to a whole percent.
    static QString percentText(double fraction);

    Q_INVOKABLE void setStyle(int style);
    Q_INVOKABLE void setThemeIndex(int index);
    Q_INVOKABLE void setBackground(int background);
    Q_INVOKABLE void setTriggerMode(int mode);
    // The quick lock: the screensaver or the immediate lock, by the trigger mode.
    Q_INVOKABLE void triggerNow();
    Q_INVOKABLE void showPreview();
    // Chooses the scene for the lock screen (not the island's) and fetches it when missing.
    Q_INVOKABLE void chooseScene(const QString& slug);

signals:
    void changed();
    void scenesChanged();

private:
    Settings& m_settings;
    QPointer<SceneStore> m_scenes;
    std::function<void()> m_quickLock;
    std::function<void()> m_preview;
};

} // namespace nimbrel
