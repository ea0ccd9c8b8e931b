#pragma once

#include "app/Settings/SettingsBound.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class Settings;

// The rules of the pet pane: which controls apply, the sliders' value texts, and holding
// the island open while the user edits (during a slider drag, and for a moment after the
// walk switch changes) so the change shows on the island itself.
class PetPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onSmallEnabled READ onSmallEnabled NOTIFY changed)
    Q_PROPERTY(bool petControlsEnabled READ petControlsEnabled NOTIFY changed)
    Q_PROPERTY(bool speedEnabled READ speedEnabled NOTIFY changed)
    Q_PROPERTY(bool positionEnabled READ positionEnabled NOTIFY changed)
    Q_PROPERTY(bool showsCompactHint READ showsCompactHint NOTIFY changed)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    // The preview pet's side: petScale × 60, at most 110.
    Q_PROPERTY(double previewPetHeight READ previewPetHeight NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kPulse{2200};

    explicit PetPaneModel(QObject* parent = nullptr);
    PetPaneModel(Settings* settings, Scheduler& scheduler, QObject* parent = nullptr);
    ~PetPaneModel() override;

    bool onSmallEnabled() const;
    bool petControlsEnabled() const;
    bool speedEnabled() const;
    bool positionEnabled() const;
    bool showsCompactHint() const;
    QString sizeText() const;
    QString speedText() const;
    QString positionText() const;
    double previewPetHeight() const;

    // A slider's drag began (true) or ended (false).
    Q_INVOKABLE void previewWhileEditing(bool editing);
    // Opens the island for a moment; each call closes it 2.2 s later on its own.
    Q_INVOKABLE void pulsePreview();
    // The pane left the screen: the island closes again.
    Q_INVOKABLE void leave();

private:
    void followSettings();

    Scheduler& m_scheduler;
    std::vector<ScopedTask> m_pulses;
    QMetaObject::Connection m_walkConnection;
};

} // namespace nimbrel
