#pragma once

#include "app/Island/State/IslandWindow.h"
#include "platform/Screens/ScreenSpace.h"

#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace nimbrel {

class OutlineClip;
class ScreenNotch;
class WindowFit;

// The island's real window: a frameless, transparent Qt Quick window above normal windows
// on every workspace, click-through outside the island's zone, showing `view` with the
// island as its `island` property (plus `extraProperties`). The window takes the frame's
// position and width; its height follows what the island needs (WindowFit).
class NotchWindow final : public IslandWindow {
public:
    NotchWindow(ScreenNotch& notch, QQmlEngine& engine, ScreenSpace space, const QUrl& view,
                const QVariantMap& extraProperties = {});
    ~NotchWindow() override;

    void setFrame(const QRectF& frame) override;
    QRectF frame() const override { return m_frame; }
    void setMouseZone(std::optional<QRectF> zone) override;
    std::optional<QRectF> mouseZone() const override { return m_zone; }
    void orderFront() override;
    void orderOut() override;
    bool isShown() const override;
    void setClipsToIsland(bool clip) override;
    bool clipsToIsland() const override;

    QQuickWindow* quickWindow() const { return m_window.get(); }
    // The view's root item (NotchView), with `island` and the extra properties.
    QQuickItem* rootItem() const { return m_root.get(); }
    const OutlineClip& outlineClip() const { return *m_clip; }
    const WindowFit& windowFit() const { return *m_fit; }

private:
    void applyInputRegion();
    void applyGeometry();

    ScreenSpace m_space;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<OutlineClip> m_clip;
    std::unique_ptr<WindowFit> m_fit;
    QRectF m_frame;
    std::optional<QRectF> m_zone;
};

} // namespace nimbrel
