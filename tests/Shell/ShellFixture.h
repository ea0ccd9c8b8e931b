#pragma once

#include "tests/support/QtPrinters.h"

#include "app/FileTray/FileTray.h"
#include "app/Shell/IslandViewObjects.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/PeekSounds.h"
#include "platform/FolderWatcher/FakeFolderWatcher.h"
#include "platform/Pasteboard/FakeClipboardOwner.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Screens/FakeScreenSource.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/FakeUploader.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace nimbrel::test {

// An island window that records what the controller asked of it.
class FakeIslandWindow final : public IslandWindow {
public:
    void setFrame(const QRectF& frame) override { m_frame = frame; }
    QRectF frame() const override { return m_frame; }
    void setMouseZone(std::optional<QRectF> zone) override {
        m_zone = zone;
        ++zoneWrites;
    }
    std::optional<QRectF> mouseZone() const override { return m_zone; }
    void orderFront() override {
        if (!m_shown && shows == 0)
            clippedAtFirstShow = m_clipped;
        m_shown = true;
        ++shows;
    }
    void orderOut() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    void setClipsToIsland(bool clip) override { m_clipped = clip; }
    bool clipsToIsland() const override { return m_clipped; }

    int zoneWrites = 0;
    int shows = 0;
    bool clippedAtFirstShow = false;

private:
    QRectF m_frame;
    std::optional<QRectF> m_zone;
    bool m_shown = false;
    bool m_clipped = false;
};

// One 1440 × 900 screen (upward frame 0,0 – 1440,900), so the virtual notch is
// (620, 868, 200, 32) and its centre x is 720.
inline ScreenInfo mainScreen() {
    return FakeScreenSource::plain(QStringLiteral("DUMMY0"), QRectF(0, 0, 1440, 900));
}
inline ScreenInfo rightScreen() {
    return FakeScreenSource::plain(QStringLiteral("DUMMY1"), QRectF(1440, 0, 1280, 800));
}
// A screen with a camera housing 180 wide and 38 high.
inline ScreenInfo notchedScreen() {
    ScreenInfo s = FakeScreenSource::plain(QStringLiteral("Built-in"), QRectF(0, 0, 1512, 982));
    s.safeTop = 38;
    s.auxiliaryTopLeft = QRectF(0, 944, 666, 38);
    s.auxiliaryTopRight = QRectF(846, 944, 666, 38);
    return s;
}

// The shell's controller over fakes: settings, clock, scheduler, screens, windows, pointer,
// drag contents, battery and sounds are all in the test's hands.
// The initial properties of an island's root view (NotchView.qml) as the shell hands them,
// with `music` a stand-in with the music controller's members where one is given.
inline QVariantMap islandViewProperties(ScreenNotch& island, const IslandViewObjects& objects,
                                        QObject* music = nullptr) {
    QVariantMap properties = objects.initialProperties();
    properties.insert(QStringLiteral("island"), QVariant::fromValue<QObject*>(&island));
    if (music)
        properties.insert(QStringLiteral("music"), QVariant::fromValue(music));
    return properties;
}

class ShellFixture : public SettingsFixture {
protected:
    ShellFixture() {
        settings = pristine();
        screens.setScreens({mainScreen()});
    }

    NotchController& controller() {
        if (!m_controller) {
            NotchController::Deps deps{
                *settings,
                services,
                clock,
                scheduler,
                screens,
                sounds,
                [this] { return pointer; },
                [this] { return dragUrls; },
                [this] { return battery; },
                [this](ScreenNotch&) {
                    auto window = std::make_unique<FakeIslandWindow>();
                    windows.push_back(window.get());
                    return window;
                },
                compositor,
                &fileTray,
                &uploader,
                &pasteboard,
                &clipboardOwner,
                &folders,
                [this] { return QStringList{systemShots()}; },
                screenshotStore(),
                [this](std::chrono::milliseconds window) {
                    return userActiveWithin ? userActiveWithin(window) : true;
                },
            };
            m_controller = std::make_unique<NotchController>(std::move(deps));
        }
        return *m_controller;
    }
    ScreenNotch& island(std::size_t i = 0) { return *controller().notch(i); }
    // Fresh settings for the rest of the test. The controller and its islands read the old
    // ones, so they go first; they are made again on first use.
    void replaceSettings(std::unique_ptr<Settings> next) {
        m_controller.reset();
        windows.clear();
        settings = std::move(next);
    }
    FakeIslandWindow& windowOf(std::size_t i = 0) {
        return static_cast<FakeIslandWindow&>(*island(i).window());
    }

    void moveTo(QPointF p) {
        pointer = p;
        controller().updateForMouse();
    }
    void clickAt(QPointF p) {
        pointer = p;
        controller().handleClick();
    }
    void dragTo(QPointF p) {
        pointer = p;
        controller().updateForDrag();
    }
    void advance(double seconds) {
        scheduler.advance(std::chrono::milliseconds(qint64(seconds * 1000)));
    }

    // The top centre of the main screen, inside the notch strip and the compact island.
    static constexpr QPointF kTopCentre{720, 895};
    static constexpr QPointF kFarAway{100, 100};

    std::unique_ptr<Settings> settings;
    ShellServices services;
    FakeScreenSource screens;
    RecordingSystemSound systemSound;
    QStringList playedFiles;
    PeekSounds sounds{systemSound, [this](const QString& path) {
                          playedFiles.append(path);
                          return path.endsWith(QLatin1String(".wav"));
                      }};
    QPointF pointer{kFarAway};
    QList<QUrl> dragUrls;
    std::optional<BatterySample> battery;
    // Whether the user was at the machine within a time; none: always.
    std::function<bool(std::chrono::milliseconds)> userActiveWithin;
    std::vector<FakeIslandWindow*> windows;
    // None: a compositing manager is assumed.
    CompositorMonitor* compositor = nullptr;

    // The file tray, uploads, the pasteboard and the screenshot folders (all fakes but the
    // folders on disk).
    FakeUploader uploader;
    FakePasteboard pasteboard;
    FakeClipboardOwner clipboardOwner;
    FileTray fileTray{&uploader, &pasteboard};
    FakeFolderWatcher folders;
    QTemporaryDir shotsRoot;
    QString systemShots() const {
        return shotsRoot.filePath(QStringLiteral("Pictures/Screenshots"));
    }
    QString screenshotStore() const {
        return shotsRoot.filePath(QStringLiteral("Nimbrel/Screenshots"));
    }

private:
    std::unique_ptr<NotchController> m_controller;
};

// Counts every signal an object of ours emits.
class SignalCounter {
public:
    explicit SignalCounter(QObject* watched) {
        const QMetaObject* meta = watched->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(watched, method));
        }
    }
    int total() const {
        int n = 0;
        for (const auto& spy : m_spies)
            n += int(spy->count());
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace nimbrel::test
