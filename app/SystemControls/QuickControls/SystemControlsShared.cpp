// The application's centre on the real services.
#include "app/Equalizer/PipeWireTap.h"
#include "app/Media/MediaStandIns.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/DdcBrightness.h"
#include "app/SystemControls/QuickControls/QcHudWindow.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "platform/Backlight/SysfsBacklight.h"
#include "platform/Time/Clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace nimbrel {

namespace {

bool internalPanelName(const QString& name) {
    return name.startsWith(QLatin1String("eDP")) || name.startsWith(QLatin1String("LVDS")) ||
           name.startsWith(QLatin1String("DSI"));
}

// The built-in panel's screen; when no output is named as one, the primary screen.
QString builtInScreen() {
    for (const QScreen* s : QGuiApplication::screens())
        if (internalPanelName(s->name()))
            return s->name();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->name() : QString();
}

// Shows the HUD once the centre has its settings; until then there is nothing to show.
class LazyHud final : public HudPresenter {
public:
    void setCenter(SystemControlsCenter* center) { m_center = center; }
    void show() override {
        if (!m_window && m_center && m_center->settings())
            m_window = std::make_unique<QcHudWindow>(*m_center, *m_center->settings());
        if (m_window)
            m_window->show();
    }
    void orderOut() override {
        if (m_window)
            m_window->orderOut();
    }

private:
    SystemControlsCenter* m_center = nullptr;
    std::unique_ptr<QcHudWindow> m_window;
};

} // namespace

std::unique_ptr<SystemControlsCenter> SystemControlsCenter::createSystem() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The equaliser's own sink and stream: while it runs, the volume is the real output's.
    struct Real final : SystemServices {
        void connectAudio() override { audio.open(); }
        bool audioConnected() const override { return audio.isOpen(); }

        LazyAudioControl audio{QString::fromLatin1(PipeWireTap::kSinkName),
                               QString::fromLatin1(PipeWireTap::kPlaybackName)};
        SysfsBacklight backlight;
        LazySystemSound sound;
        // Last, so that the HUD's window goes first.
        LazyHud hud;
    };
    auto system = std::make_unique<Real>();
    auto center = std::make_unique<SystemControlsCenter>(Deps{
        system->audio,
        Clock::system(),
        Scheduler::main(),
        &system->backlight,
        DdcBrightness::shared(),
        &system->sound,
        &builtInScreen,
        [](const QString& display) { return display == builtInScreen(); },
        &system->hud,
    });
    system->hud.setCenter(center.get());
    center->m_system = std::move(system);
    return center;
}

void SystemControlsCenter::connectAudio() {
    if (m_system)
        m_system->connectAudio();
}

bool SystemControlsCenter::audioConnected() const {
    return !m_system || m_system->audioConnected();
}

} // namespace nimbrel
