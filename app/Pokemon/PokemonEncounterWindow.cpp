/*
 * Builds the encounter panel on the first show and reuses it from then on: later calls move the
 * same window, and closing only hides it. The engine and the store are held by reference, so both
 * must outlive this object.
 */
#include "app/Pokemon/PokemonEncounterWindow.h"

#include "app/Pokemon/PokemonLog.h"
#include "app/Pokemon/PokemonStore.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace nimbrel {

namespace {
const QUrl kView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/PokemonEncounterView.qml"));
}

PokemonEncounterWindow::PokemonEncounterWindow(QQmlEngine& engine, PokemonStore& store)
    : m_engine(engine), m_store(store) {}

PokemonEncounterWindow::~PokemonEncounterWindow() = default;

bool PokemonEncounterWindow::ensureWindow() {
    // A failed load leaves m_window null, so the next show tries the view again.
    if (m_window)
        return true;
    QQmlComponent component(&m_engine, kView);
    // The store goes in as an initial property so the view's bindings have it at their first
    // evaluation; set after creation, it would be missing there.
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&m_store)}});
    // Fails for a null object and also for a root that is not a QQuickItem. In the second case an
    // object exists and has to be deleted below.
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Pokemon: the encounter view did not load: %s",
                  qPrintable(component.errorString()));
        delete made;
        return false;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->setObjectName(QStringLiteral("pokemonEncounterWindow"));
    m_window->setTitle(QStringLiteral("Nimbrel Pokémon"));
    islandwindow::prepare(m_window.get());
    // A click on the Pokémon must not take the keyboard from the window the user works in.
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_window->resize(PokemonEncounterPanels::kPanelSize.toSize());
    // Two separate parents: the visual one makes the item draw in this window, the QObject one
    // makes the window delete it.
    item->setParentItem(m_window->contentItem());
    item->setParent(m_window.get());
    item->setSize(PokemonEncounterPanels::kPanelSize);
    // Makes the native window while it is still hidden, so one exists when the hints are applied.
    m_window->create();
    islandwindow::applyHints(m_window.get());
    return true;
}

void PokemonEncounterWindow::show(QPointF origin) {
    if (!ensureWindow())
        return;
    m_window->setPosition(origin.toPoint());
    if (!m_window->isVisible()) {
        m_window->show();
        islandwindow::applyHints(m_window.get());
    }
}

void PokemonEncounterWindow::close() {
    if (m_window)
        m_window->hide();
}

std::optional<QRectF> PokemonEncounterWindow::screenArea() const {
    // A cursor outside every screen falls back to the primary screen; with no screen at all the
    // caller gets no area.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->availableGeometry());
}

} // namespace nimbrel
