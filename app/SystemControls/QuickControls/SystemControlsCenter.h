#pragma once

#include "app/Settings/Settings.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace nimbrel {

class AudioControl;
class Backlight;
class Clock;
class DdcBrightness;
class SystemSound;

// Where the HUD's window goes: shown on the screen under the pointer, or taken off screen.
class HudPresenter {
public:
    virtual ~HudPresenter() = default;
    // Creates the window on first use, moves it to the middle of the left edge of the
    // screen under the pointer and puts it in front.
    virtual void show() = 0;
    virtual void orderOut() = 0;
};

// The one model behind the island's corner dial and the level HUD: the output volume and
// one display's brightness (the built-in panel's backlight, or an external monitor over
// DDC/CI), each 0…1, the mode the controls act on, and the HUD's visibility. Every change
// made through the dial is applied at once, clicks whenever the level crosses a 2.5 % step
// (at most one click per 20 ms) and shows the HUD, which hides 1.15 s after the last change.
// Main thread only.
class SystemControlsCenter final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application's centre comes from C++")
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool volumeOK READ volumeOK NOTIFY volumeOKChanged)
    // While the volume is not ok, the text key saying why: no sound server answers, or the
    // current output has no volume to set.
    Q_PROPERTY(QString volumeProblemKey READ volumeProblemKey NOTIFY volumeOKChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool brightnessOK READ brightnessOK NOTIFY brightnessOKChanged)
    Q_PROPERTY(QCMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool hudVisible READ hudVisible NOTIFY hudVisibleChanged)
    Q_PROPERTY(bool dialDragging READ dialDragging WRITE setDialDragging NOTIFY dialDraggingChanged)
    // External monitors are connected but their buses cannot be opened (no i2c-dev module,
    // no permission): their brightness rows are hidden and the pane says why.
    Q_PROPERTY(bool externalBlocked READ externalBlocked NOTIFY externalBlockedChanged)

public:
    enum class QCMode { volume, brightness };
    Q_ENUM(QCMode)
    enum class Route { builtIn, ddc, none };

    static constexpr double kStep = 0.025;
    static constexpr double kEcho = 0.004;
    static constexpr std::chrono::milliseconds kTickGap{20};
    static constexpr std::chrono::milliseconds kHudHold{1150};
    static constexpr std::chrono::milliseconds kHudOrderOut{400};
    static constexpr std::chrono::milliseconds kPoll{1000};

    struct Deps {
        AudioControl& audio;
        Clock& clock;
        Scheduler& scheduler;
        // The built-in panel's backlight; null or unavailable: no built-in route.
        Backlight* backlight = nullptr;
        // External monitors; null: no DDC route.
        DdcBrightness* ddc = nullptr;
        // The click; null: silent.
        SystemSound* sound = nullptr;
        // The display whose brightness is meant when no dial named one: the built-in
        // panel's screen, else the primary screen.
        std::function<QString()> defaultDisplay;
        // Whether a display is the built-in panel (the backlight belongs to it).
        std::function<bool(const QString&)> isBuiltIn;
        // Null: no HUD window (tests that only watch `hudVisible`).
        HudPresenter* hud = nullptr;
    };

    explicit SystemControlsCenter(Deps deps, QObject* parent = nullptr);
    ~SystemControlsCenter() override;

    // The application's centre on the real services, which it owns (main thread): the sound
    // server reached once connectAudio() is called, the built-in panel's backlight, external
    // monitors over DDC/CI, the click and the HUD window.
    static std::unique_ptr<SystemControlsCenter> createSystem();
    // Connects the application's centre's volume to the sound server; until then the server
    // reads as not answering. Behind the first frame: the sound libraries cost the launch.
    // A centre on other services is connected from the start.
    void connectAudio();
    bool audioConnected() const;

    double volume() const { return m_volume; }
    bool volumeOK() const { return m_volumeOK; }
    QString volumeProblemKey() const;
    double brightness() const { return m_brightness; }
    bool brightnessOK() const { return m_brightnessOK; }
    QCMode mode() const { return m_mode; }
    bool hudVisible() const { return m_hudVisible; }
    bool dialDragging() const { return m_dialDragging; }
    bool externalBlocked() const;
    void setDialDragging(bool on);
    Settings* settings() const { return m_settings.data(); }
    QString targetDisplay() const { return m_targetDisplay; }
    QString effectiveDisplay() const;
    Route route(const QString& display) const;
    int visibleCount() const { return m_visibleCount; }
    bool polling() const { return m_poll.isPending(); }

    // Once, at start-up: follows the output volume and the monitors from now on.
    void configure(Settings& settings);

    // Adds a signed delta to the current mode's level and applies it.
    Q_INVOKABLE void nudgeActive(double delta);
    Q_INVOKABLE void switchMode(nimbrel::SystemControlsCenter::QCMode mode);
    // For keyboard actions: acts on `mode` (switching to it first) by `delta`.
    Q_INVOKABLE void adjust(nimbrel::SystemControlsCenter::QCMode mode, double delta);
    // A dial opened on the screen of `display` (empty: keep the current target) or closed.
    void panelAppeared(const std::optional<QString>& display);
    void panelDisappeared();

signals:
    void volumeChanged();
    void volumeOKChanged();
    void brightnessChanged();
    void brightnessOKChanged();
    void modeChanged();
    void hudVisibleChanged();
    void dialDraggingChanged();
    void externalBlockedChanged();

private:
    void refreshBrightness();
    void pollBrightness();
    void playTick();
    void bumpHUD();
    void showHUD();
    void hideHUD();
    void setVolumeValue(double v);
    void setVolumeOK(bool ok);
    void setBrightnessValue(double v);
    void setBrightnessOK(bool ok);
    void setHudVisible(bool on);

    // What the application's centre runs on (createSystem); null for a centre on other
    // services. First, so that it goes last.
    struct SystemServices {
        virtual ~SystemServices() = default;
        virtual void connectAudio() = 0;
        virtual bool audioConnected() const = 0;
    };
    std::unique_ptr<SystemServices> m_system;
    Deps m_deps;
    QPointer<Settings> m_settings;
    bool m_configured = false;
    double m_volume = 0.5;
    bool m_volumeOK = false;
    bool m_audioServerAnswers = false;
    double m_brightness = 0.5;
    bool m_brightnessOK = false;
    QCMode m_mode = QCMode::volume;
    bool m_hudVisible = false;
    bool m_dialDragging = false;
    QString m_targetDisplay;
    int m_visibleCount = 0;
    ScopedTask m_poll;
    ScopedTask m_hudHide;
    ScopedTask m_hudShow;
    ScopedTask m_hudOrderOut;
    std::optional<SteadyTime> m_lastTickAt;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

using QCMode = SystemControlsCenter::QCMode;

} // namespace nimbrel
