#pragma once

#include "app/Pokemon/PokemonDesktopController.h"

#include <QPointer>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace nimbrel {

class PokemonStore;

// The encounter panel on X11: a small frameless, transparent window above the others, on
// every workspace, out of taskbars and pagers, that never takes the keyboard focus. It holds
// PokemonEncounterView, made once and kept while hidden.
class PokemonEncounterWindow final : public PokemonEncounterPanels {
public:
    PokemonEncounterWindow(QQmlEngine& engine, PokemonStore& store);
    ~PokemonEncounterWindow() override;

    void show(QPointF origin) override;
    void close() override;
    std::optional<QRectF> screenArea() const override;

    QQuickWindow* window() const { return m_window.get(); }

private:
    bool ensureWindow();

    QQmlEngine& m_engine;
    PokemonStore& m_store;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace nimbrel
