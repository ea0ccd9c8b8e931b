#pragma once

#include "app/SystemControls/QuickControls/SystemControlsCenter.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace nimbrel {

class CompositorMonitor;
class Settings;

// The HUD's window: 76 × 200, frameless, transparent, above everything on every workspace,
// never focused and never taking the pointer. It is made on its first showing and reused.
class QcHudWindow final : public HudPresenter {
public:
    static constexpr QSize kSize{76, 200};

    QcHudWindow(SystemControlsCenter& center, Settings& settings);
    ~QcHudWindow() override;

    void show() override;
    void orderOut() override;

    QQuickWindow* window() const { return m_window.get(); }

    // Where the window goes for a pointer: the middle of the left edge of the screen that
    // holds it (the first of `screens` that does, else `primary`); nothing when there is no
    // screen at all.
    static std::optional<QPoint> placement(const QList<QRect>& screens,
                                           std::optional<QRect> primary, QPoint pointer);

private:
    void build();
    void applyClip();

    SystemControlsCenter& m_center;
    Settings& m_settings;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<CompositorMonitor> m_compositor;
};

} // namespace nimbrel
