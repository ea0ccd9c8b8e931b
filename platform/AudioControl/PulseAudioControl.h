#pragma once

#include "platform/AudioControl/AudioControl.h"

#include <QObject>
#include <QString>

#include <memory>

namespace nimbrel {

// The default sink's volume through the PulseAudio API (served by pipewire-pulse or by
// PulseAudio). While our equaliser runs, its virtual sink is the default; the volume that
// matters then is the one of the real output its playback stream goes to, so that sink is
// the one read and set.
class PulseAudioControl final : public QObject, public AudioControl {
    Q_OBJECT
public:
    struct Names {
        // The equaliser's virtual sink and the node name of its playback stream.
        QString virtualSink;
        QString virtualPlayback;
    };

    explicit PulseAudioControl(Names names, QObject* parent = nullptr);
    ~PulseAudioControl() override;

    void start(UpdateHandler onUpdate) override;
    void refresh() override;
    void setVolume(double level) override;
    bool serverAnswers() const override { return m_serverAnswers; }

    struct Impl;

private:
    void report(std::optional<double> volume, bool ok, bool serverAnswers);

    std::unique_ptr<Impl> m_impl;
    UpdateHandler m_onUpdate;
    bool m_serverAnswers = false;
};

} // namespace nimbrel
