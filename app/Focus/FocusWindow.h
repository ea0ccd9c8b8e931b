#pragma once

#include <QQuickView>

#include <functional>

namespace nimbrel {

// The focus room's window: frameless, full screen, taking the keyboard (the task field types
// into it). Escape runs `onEscape` when one is set.
class FocusWindow final : public QQuickView {
    Q_OBJECT
public:
    FocusWindow(QQmlEngine* engine, QWindow* parent = nullptr);

    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace nimbrel
