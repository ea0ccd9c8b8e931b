#pragma once

#include "app/LockScreen/LockWindowHost.h"

#include <QUrl>

class QQmlEngine;

namespace nimbrel {

class SceneStore;
class Settings;

// Lock-screen windows on X11: one frameless window per screen, above every other window and
// outside the window manager's control, drawing LockScreenView. The overlay ignores input;
// the preview and the screensaver take the keyboard while shown so that key presses reach
// them. Main thread only.
class QtLockWindowHost final : public LockWindowHost {
public:
    static const QUrl kView;

    QtLockWindowHost(QQmlEngine& engine, Settings& settings, SceneStore* scenes);
    ~QtLockWindowHost() override;

    QList<QRect> screens() const override;
    std::unique_ptr<LockWindow> create(const QRect& screen, LockWindowMode mode,
                                       InputHandler input) override;
    void activate(LockWindow& first) override;
    QPointF pointer() const override;
    void setCursorHidden(bool hidden) override;

private:
    QQmlEngine& m_engine;
    Settings& m_settings;
    SceneStore* m_scenes;
    bool m_cursorHidden = false;
};

} // namespace nimbrel
