#pragma once

#include "app/Agent/AgentState.h"
#include "app/FeatureKit/ShellServices.h"
#include "app/Island/State/IslandWindow.h"
#include "app/Island/State/ScreenNotch.h"
#include "platform/Screens/ScreenSource.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace nimbrel {

class ClipboardOwner;
class CompositorMonitor;
class FileTray;
class FolderWatcher;
class Pasteboard;
class PeekSounds;
class ScreenshotClipWatcher;
class ScreenshotWatcher;
class Settings;
class Uploader;

// One battery reading as the charge peek needs it.
struct BatterySample {
    int percent = 0;
    bool plugged = false;
};

// A coding-agent session that reached a state worth an alert.
struct AgentAlert {
    std::optional<QString> title;
    std::optional<QString> message;
    // Last path component of the session's project folder; none when unknown.
    std::optional<QString> projectName;
};

// The one controller of the islands: one ScreenNotch and window per screen, opening and
// closing them from the pointer, the drop-target state during drags, the hold-open lock and
// the five kinds of peek. Main thread only.
class NotchController final : public QObject {
    Q_OBJECT
public:
    struct Deps {
        Settings& settings;
        const ShellServices& services;
        const Clock& clock;
        Scheduler& scheduler;
        ScreenSource& screens;
        PeekSounds& sounds;
        // The pointer in upward global coordinates.
        std::function<QPointF()> pointer;
        // File URLs of the drag in progress (empty when none or unknown).
        std::function<QList<QUrl>()> dragFileUrls;
        // None when the machine has no battery.
        std::function<std::optional<BatterySample>()> readBattery;
        std::function<std::unique_ptr<IslandWindow>(ScreenNotch&)> makeWindow;
        // Whether a compositing manager runs; none: one is assumed and no window is clipped.
        CompositorMonitor* compositor = nullptr;

        // The file tray and the islands' quick uploads; none where a test needs neither.
        FileTray* tray = nullptr;
        Uploader* uploader = nullptr;
        Pasteboard* pasteboard = nullptr;
        // Names the program that put a picture on the clipboard; none: every picture there
        // is taken for another program's, never uploaded by itself.
        ClipboardOwner* clipboardOwner = nullptr;
        // Screenshots: the watcher of the screenshot folders, the places of the system's
        // screenshot folder (best first), and our own folder of clipboard captures (none: no
        // clipboard captures).
        FolderWatcher* folderWatcher = nullptr;
        std::function<QStringList()> systemScreenshotFolders;
        QString screenshotStore;
        // Whether the user was at the machine within the given time; a reminder logs its
        // drink by itself only then. None: always.
        std::function<bool(std::chrono::milliseconds)> userActiveWithin;
    };

    explicit NotchController(Deps deps, QObject* parent = nullptr);
    ~NotchController() override;

    const std::vector<std::unique_ptr<ScreenNotch>>& notches() const { return m_notches; }
    ScreenNotch* notch(std::size_t i) const {
        return i < m_notches.size() ? m_notches[i].get() : nullptr;
    }
    std::optional<QSizeF> deviceNotch() const;

    void rebuildNotches();
    void applyVisibility();
    // Whether the island windows clip themselves to the island's outline: while no
    // compositing manager runs.
    bool clipsToOutline() const;

    // Pointer, click and drag events from the system-wide monitor.
    void updateForMouse();
    void handleClick();
    void updateForDrag();
    void endDrag();
    // The welcome came up or ended: the windows take mouse events, or not, at once.
    void welcomeChanged();
    // The hold-open lock: locks every island and opens it, or unlocks them when all are
    // locked (those the pointer is not on close).
    void toggleLock();
    // Closes every island the pointer holds open (the settings window came up over them).
    void closeIslands();

    // Peek sources. The music controller reports every now-playing change; repeated keys
    // are dropped here.
    void noteTrack(const QString& trackKey, const QString& title);
    void checkCharge();
    void handleAgentAlert(const AgentAlert& session, AgentState state);
    void pokemonCaptured(PeekPokemon pokemon);

    // The peeks themselves (also reached by the settings panes' test pings).
    void triggerPeek();
    void triggerChargePeek(int percent, bool full, bool unplugged);
    void triggerWaterPeek(bool test);
    void triggerAgentPeek(AgentState state, std::optional<QString> title,
                          std::optional<QString> project);
    void triggerAgentTestPeek();
    void triggerPokemonPeek(PeekPokemon pokemon, bool preview);

    // Time left until every peek ends; nothing while no peek runs.
    std::optional<std::chrono::milliseconds> peekTimeLeft() const;

    // Screenshots: the two watchers, and the hand-over of a new screenshot to the tray, the
    // islands' tray tab and the quick upload. Only what is known to be a screenshot (a file
    // in a screenshot folder, a screenshot tool's picture on the clipboard) is uploaded by
    // itself; any other picture goes to the tray only, for the user to upload or not.
    enum class ShotUpload { automatic, byUserOnly };
    ScreenshotWatcher* shotWatcher() const { return m_shotWatcher.get(); }
    ScreenshotClipWatcher* clipWatcher() const { return m_clipWatcher.get(); }
    void presentScreenshot(const QUrl& url, ShotUpload upload);
    // The island of the screen under the pointer, else the first one.
    ScreenNotch* targetNotch() const;
    // Clipboard captures waiting for their hand-over.
    qsizetype pendingClipCount() const { return qsizetype(m_pendingClip.size()); }
    bool waterTimerRunning() const { return m_waterTimer.isPending(); }

    // Durations of the peeks, in seconds.
    static constexpr double kMusicPeek = 3.5;
    static constexpr double kChargePeek = 3;
    static constexpr double kWaterPeek = 10;
    static constexpr double kAgentWaitingPeek = 6;
    static constexpr double kAgentPeek = 3.5;
    static constexpr double kPokemonPeek = 5;
    static constexpr std::chrono::seconds kBatteryInterval{10};
    // Whether the battery is read every kBatteryInterval: only while there is one.
    bool readsBattery() const { return m_batteryTimer.isPending(); }
    // A screenshot's file name counts as handled this long.
    static constexpr std::chrono::seconds kRecentShot{30};
    // A clipboard capture waits this long for its saved twin before it is offered.
    static constexpr std::chrono::milliseconds kClipHandOver{3500};
    // Our copies of clipboard captures are kept this long.
    static constexpr std::chrono::hours kScreenshotCopyAge{24 * 7};

signals:
    // Every rebuild, after the new islands exist (the log lines are written too).
    void notchesRebuilt();

private:
    void observeSettings();
    // Closes the open islands that nothing holds open any more, with the pointer outside.
    void closeIfPointerAway();
    // Opens the locked islands that are closed.
    void openLocked();
    void observeCompositor();
    void observeChargeState();
    void observeWaterReminder();
    void observeAgentTests();
    void observePokemonSwitches();
    void restartWaterTimer();
    void scheduleUnpeek(double seconds);
    void endPeeks();
    void logIslands() const;
    void observeScreenshots();
    bool screenshotToTrayOn() const;
    bool screenshotUploadOn() const;
    bool alreadyHandled(const QString& name);
    void handleSavedScreenshot(const QUrl& url);
    void handleStagedScreenshot(const QUrl& url, ShotUpload upload);
    std::optional<QUrl> copyToScreenshotStore(const QUrl& url);
    void pruneScreenshotStore();

    Deps m_deps;
    std::vector<std::unique_ptr<ScreenNotch>> m_notches;

    bool m_peekSeeded = false;
    std::optional<QString> m_lastTrackKey;
    ScopedTask m_peekWork;
    std::optional<SteadyTime> m_peekDeadline; // none: the distant past
    ScopedTask m_batteryTimer;
    bool m_watchCharge = false;
    std::optional<bool> m_lastPlugged;
    bool m_lastFull = false;
    ScopedTask m_waterTimer;
    ScopedTask m_visibilityWork;

    std::unique_ptr<ScreenshotWatcher> m_shotWatcher;
    std::unique_ptr<ScreenshotClipWatcher> m_clipWatcher;
    QHash<QString, SteadyTime> m_recentShots;
    // Pixel sizes of saved screenshots just handled: a clipboard capture of the same size
    // within the hand-over time is the same shot, taken both ways.
    QList<std::pair<QSize, SteadyTime>> m_recentShotSizes;
    struct PendingClip {
        QUrl copy;
        QSize size;
        ShotUpload upload = ShotUpload::byUserOnly;
        ScopedTask handOver;
    };
    std::map<QString, PendingClip> m_pendingClip;
    ScopedTask m_shotWork;
};

} // namespace nimbrel
