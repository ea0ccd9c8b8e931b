#pragma once

#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"

#include <QObject>
#include <QQuickWindow>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QScreen;

namespace nimbrel {

class PokemonStore;

// What the panels' views call back: the pointer entering or leaving, a right click asking
// for the ball menu, and a menu choice that closes the menu.
class PokemonPanelBridge : public QObject {
    Q_OBJECT
    // The corner radius of the information panel and of the ball menu, which they are
    // drawn with and, without a compositing manager, cut to.
    Q_PROPERTY(qreal infoCornerRadius READ infoCornerRadius CONSTANT)
    Q_PROPERTY(qreal menuCornerRadius READ menuCornerRadius CONSTANT)
public:
    static constexpr qreal kInfoCornerRadius = 16;
    static constexpr qreal kMenuCornerRadius = 8;
    static qreal infoCornerRadius() { return kInfoCornerRadius; }
    static qreal menuCornerRadius() { return kMenuCornerRadius; }

    using QObject::QObject;
    std::function<void(bool)> onHover;
    std::function<void()> onMenu;
    std::function<void()> onDismiss;
    Q_INVOKABLE void hover(bool inside) {
        if (onHover)
            onHover(inside);
    }
    Q_INVOKABLE void menu() {
        if (onMenu)
            onMenu();
    }
    Q_INVOKABLE void dismiss() {
        if (onDismiss)
            onDismiss();
    }
};

// The ball menu's popup window. The Pokémon's panels never take the keyboard focus, so the
// menu cannot close on a focus change: while open it holds the pointer and the keyboard, and
// a press outside it or Escape closes it.
class PokemonBallMenuWindow : public QQuickWindow {
    Q_OBJECT
public:
    PokemonBallMenuWindow();
    std::function<void()> onDismiss;
    bool grabbing() const { return m_grabbing; }
    void release();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_grabbing = false;
};

// The wild encounter's windows on X11: the 120 × 100 panel with the Pokémon (drawn from
// prepared pictures, PokemonEncounterPanelWindow), the hover information panel beside it,
// and the right-click ball menu. The two panels are small frameless, transparent windows
// above the others, on every workspace, out of taskbars and pagers, that never take the
// keyboard focus; they are made once and kept while hidden. Clipped (no compositing
// manager), the Pokémon's panel shows only the Pokémon's own pixels instead of a black box.
class PokemonEncounterWindow final : public PokemonEncounterPanels {
public:
    PokemonEncounterWindow(QQmlEngine& engine, PokemonStore& store);
    ~PokemonEncounterWindow() override;

    void show(QPointF origin) override;
    void close() override;
    std::optional<QRectF> screenArea() const override;
    std::optional<QRectF> panelScreenArea() const override;
    QSizeF infoSize() override;
    void showInfo(QPointF origin) override;
    void closeInfo() override;

    // The ball menu with its top-left corner at the global position (kept on its screen).
    void openMenu(QPoint at);
    void closeMenu();

    // Whether the Pokémon's panel is clipped to its picture, and the information panel and
    // the ball menu to their rounded outlines: on while no compositing manager runs (their
    // transparent corners would show black).
    void setClipped(bool clipped);

    PokemonEncounterPanelWindow* window() const { return m_window.get(); }
    QQuickWindow* infoWindow() const { return m_info.get(); }
    PokemonBallMenuWindow* menuWindow() const { return m_menu.get(); }

private:
    void watchScreen(QScreen* screen);
    void screensChanged();
    QQuickItem* load(const char* file);
    bool ensureWindow();
    bool ensureInfo();
    bool ensureMenu();
    void prepareWindow(QWindow& window, QSize size);
    void preparePanel(QQuickWindow& window, QQuickItem& view, QSizeF size);
    // Cuts `window` to a rounded rectangle of `radius` while clipped, else draws it whole.
    void applyRoundedClip(QWindow* window, qreal radius) const;

    QQmlEngine& m_engine;
    PokemonStore& m_store;
    PokemonPanelBridge m_bridge;
    std::unique_ptr<PokemonEncounterPanelWindow> m_window;
    bool m_clipped = false;
    std::unique_ptr<QQuickWindow> m_info;
    QQuickItem* m_infoView = nullptr;
    std::unique_ptr<PokemonBallMenuWindow> m_menu;
    QQuickItem* m_menuView = nullptr;
    bool m_screensPending = false;
};

} // namespace nimbrel
