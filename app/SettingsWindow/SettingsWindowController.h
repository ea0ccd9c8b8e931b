#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickView;

namespace nimbrel {

class Settings;
class WidgetPaneRegistry;

// The application's one settings window. It is built on the first show() and only brought
// forward afterwards; closing it (its close button, Escape) hides it and keeps it with its
// three panes and everything the user left in them, so the next show() brings back the same
// window at the place and size it had. Main thread only.
class SettingsWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 900;
    static constexpr int minimumHeight = 400;

    struct Deps {
        QQmlEngine& engine;
        Settings& settings;
        WidgetPaneRegistry& panes;
        // The visible area of the main screen (without panels), if there is a screen.
        std::function<std::optional<QRect>()> visibleFrame;
        // Ends the program through its normal termination (the settings are saved there).
        std::function<void()> quit;
        // The video scenes the General pane's background chooser offers (SceneStore).
        QObject* scenes = nullptr;
        // The General pane's charge limit (BatteryCenter); without it no limit is offered.
        QObject* battery = nullptr;
        // Where the settings file was moved at this start because it could not be read;
        // empty when it was read.
        QString movedAsideDefaults;
    };

    explicit SettingsWindowController(Deps deps, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Shows the window, creating it on first use, and asks for it to be activated.
    Q_INVOKABLE void show();
    // Closes (hides) the window; it stays for the next show().
    Q_INVOKABLE void hide();
    // The Quit button of the General tab.
    Q_INVOKABLE void quit();

    // The General tab's line that tells where the unreadable settings file was moved, in the
    // interface language; empty when nothing was moved.
    Q_INVOKABLE QString defaultsNotice() const;
    static QString defaultsNotice(const QString& movedAsidePath);

    // The window, once it exists.
    QQuickView* window() const { return m_window.get(); }

    // The window's first frame: 900 points wide and the visible height less 100 (at least
    // 400), centred in the visible area; nothing without a screen, to let the platform
    // centre the window.
    static std::optional<QRect> initialFrame(const std::optional<QRect>& visibleFrame);
    // "Settings — Nimbrel" in the interface language of the moment it is asked.
    static QString windowTitle();

signals:
    // Every show(), once the window is up and asked to the front.
    void shown();

private:
    void create();

    Deps m_deps;
    std::unique_ptr<QQuickView> m_window;
};

} // namespace nimbrel
