#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QQmlEngine;
class QScreen;

namespace nimbrel {

class Clock;
class SceneStore;
class FocusWindow;
class Scheduler;

// Opens and closes the full-screen focus room on the main screen. Each opening builds a
// fresh room view; a second request while it is open only brings it to the front. Closing
// drops the window; the timer, sounds and tasks carry on in their shared models. Main
// thread only.
class FocusModeWindowController final : public QObject {
    Q_OBJECT
public:
    struct Deps {
        QQmlEngine& engine;
        const Clock& clock;
        Scheduler& scheduler;
        // Further initial properties of the room view (the application's settings, music).
        std::function<QVariantMap()> properties;
        // The screen to cover; by default the primary screen.
        std::function<QScreen*()> screen;
        // The scene library (made on the first opening); none leaves the room without one.
        std::function<SceneStore*()> scenes;
    };

    explicit FocusModeWindowController(Deps deps, QObject* parent = nullptr);
    ~FocusModeWindowController() override;

    void show();
    void close();
    // The hot key: opens a closed room and closes an open one.
    void toggle();

    bool isOpen() const { return m_window != nullptr; }
    FocusWindow* window() const { return m_window.get(); }

signals:
    void openChanged();

private:
    Deps m_deps;
    std::unique_ptr<FocusWindow> m_window;
};

} // namespace nimbrel
