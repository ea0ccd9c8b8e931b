// The shared centre on the real services.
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
    explicit LazyHud(SystemControlsCenter*& center) : m_center(center) {}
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
    SystemControlsCenter*& m_center;
    std::unique_ptr<QcHudWindow> m_window;
};

// The equaliser's own sink and stream: while it runs, the volume is the real output's.
LazyAudioControl& sharedAudio() {
    static auto* audio = new LazyAudioControl(QString::fromLatin1(PipeWireTap::kSinkName),
                                              QString::fromLatin1(PipeWireTap::kPlaybackName));
    return *audio;
}

} // namespace

void SystemControlsCenter::connectSharedAudio() {
    sharedAudio().open();
}

bool SystemControlsCenter::sharedAudioConnected() {
    return sharedAudio().isOpen();
}

SystemControlsCenter* SystemControlsCenter::shared() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static SystemControlsCenter* instance = nullptr;
    if (instance)
        return instance;
    static auto* backlight = new SysfsBacklight();
    static auto* sound = new LazySystemSound();
    static auto* hud = new LazyHud(instance);
    instance = new SystemControlsCenter(Deps{
        sharedAudio(),
        Clock::system(),
        Scheduler::main(),
        backlight,
        DdcBrightness::shared(),
        sound,
        &builtInScreen,
        [](const QString& display) { return display == builtInScreen(); },
        hud,
    });
    return instance;
}

} // namespace nimbrel
