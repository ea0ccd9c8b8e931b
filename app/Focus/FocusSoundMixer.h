#pragma once

#include "app/Focus/AmbientVoice.h"
#include "app/Media/AmbientOutput.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

class UserDefaults;

// The focus room's six ambient sounds, each one slider. The volumes are kept under
// "focusSoundVolumes" (layer id → volume) and restored silently: the output starts at the
// first change that leaves some volume above 0.001 and closes as soon as none is, so nothing
// plays, and nothing costs, while every slider is down. Sounds keep playing when the room
// closes. Main thread only, except the render path (renderInterleaved), which runs on the
// output's audio thread and touches only the voices.
class FocusSoundMixer : public QObject, public AmbientSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Only ids set at least once are present; a missing id reads as 0.
    Q_PROPERTY(QVariantMap volumes READ volumes NOTIFY volumesChanged)
    Q_PROPERTY(bool anyOn READ anyOn NOTIFY volumesChanged)
    // The ids of the layers that count as on (isOn).
    Q_PROPERTY(QStringList onLayers READ onLayers NOTIFY volumesChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // The output could not be opened (no audio output here) the last time a sound asked for
    // it; the room says so. Another try comes when a sound is turned on again, not at every
    // move of a slider.
    Q_PROPERTY(bool outputMissing READ outputMissing NOTIFY outputMissingChanged)
    // Each entry a map with "id", "nameKey" and "icon", in the sound panel's order.
    Q_PROPERTY(QVariantList layers READ layersForView CONSTANT)

public:
    static constexpr const char* kDefaultsKey = "focusSoundVolumes";
    static constexpr double kOnThreshold = 0.001;

    struct Layer {
        QString id;
        QString nameKey;
        QString icon;
        std::unique_ptr<AmbientVoice> voice;
    };

    FocusSoundMixer(UserDefaults& defaults, std::unique_ptr<AmbientOutput> output,
                    QObject* parent = nullptr);
    ~FocusSoundMixer() override;

    static FocusSoundMixer& shared();
    static FocusSoundMixer* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The six layers of the mix, in order.
    static std::vector<Layer> makeLayers();

    const std::vector<Layer>& layers() const { return m_layers; }
    QVariantList layersForView() const;
    QVariantMap volumes() const { return m_volumes; }
    Q_INVOKABLE double volume(const QString& id) const;
    // A layer counts as on above the floor; its toggle turns it off, or on at 0.6.
    Q_INVOKABLE bool isOn(const QString& id) const { return volume(id) > kOnThreshold; }
    Q_INVOKABLE void toggle(const QString& id) { setVolume(id, isOn(id) ? 0.0 : 0.6); }
    bool anyOn() const;
    QStringList onLayers() const;
    bool running() const { return m_running; }
    bool outputMissing() const { return m_outputMissing; }

    // Clamped to 0…1 (not-a-number gives 0), stored, and the output started or closed.
    Q_INVOKABLE void setVolume(const QString& id, double value);

    void renderInterleaved(float* out, long frames, int channels) noexcept override;

signals:
    void volumesChanged();
    void runningChanged();
    void outputMissingChanged();

private:
    void startIfNeeded();

    UserDefaults& m_defaults;
    std::unique_ptr<AmbientOutput> m_output;
    std::vector<Layer> m_layers;
    QVariantMap m_volumes;
    bool m_running = false;
    bool m_outputMissing = false;
};

} // namespace nimbrel
