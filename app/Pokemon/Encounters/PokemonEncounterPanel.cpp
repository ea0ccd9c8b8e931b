/*
 * Draws a wild Pokémon or mega stone into a small desktop window and turns clicks on it into a
 * throw or a request for the menu. Changes in the store, the throw animator, the screen or the
 * window's visibility lead to sync(), which draws one still picture or prepares every frame of the
 * waiting animation. showFrameNow() then swaps the prepared pictures, through the window's player
 * if that accepts them and otherwise with a timer that calls it again. scene() collects the state
 * and draw() paints it, so the painting code never reads the store. An accessibility class
 * presents the window as a button that shares press() with the left click.
 */
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"

#include "app/Pokemon/Art/PokemonPainters.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace {
// Sizes are in points around the stage's centre; the glow's 76 reaches 8 beyond the 60-point stage
// on each side.
constexpr QSizeF kGlowSize{76, 76};
constexpr double kGlowInner = 8;
constexpr double kGlowOpacity = 0.5;
constexpr QSizeF kStoneSize{27, 27};
constexpr QSizeF kBallSize{15, 15};
constexpr QSizeF kSparkleSize{7, 7};
constexpr int kSparkles = 5;

// Around the stage's centre (60, 50), a size of 76 by 76 gives a rectangle starting at (22, 12).
QRectF centredAt(QPointF centre, QSizeF size) {
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
            size.height()};
}

// The wild Pokémon's window as assistive technology sees it: one button on the desktop.
class EncounterAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit EncounterAccessible(PokemonEncounterPanelWindow* panel) : QAccessibleObject(panel) {}

    QWindow* window() const override { return panel(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        PokemonEncounterPanelWindow* p = panel();
        state.invisible = !p || !p->isVisible();
        // Disabled during a throw, when press() would do nothing.
        state.disabled = !p || !p->waiting();
        return state;
    }
    QRect rect() const override {
        PokemonEncounterPanelWindow* p = panel();
        // Reports the stage rather than the whole window, in screen coordinates: a window at (100,
        // 200) gives a 60 by 60 rectangle at (130, 220).
        return p ? kEncounterStage.toAlignedRect().translated(p->position()) : QRect();
    }
    QString text(QAccessible::Text t) const override {
        PokemonEncounterPanelWindow* p = panel();
        if (!p)
            return {};
        switch (t) {
        case QAccessible::Name:
            return encounterAccessibleName(p->store());
        case QAccessible::Description:
            return encounterHoverText(p->store());
        default:
            return {};
        }
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Qt finds the press action through this cast; without it the button could be read but not
        // pressed.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && panel())
            panel()->press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Null once the window is destroyed, because assistive technology may hold the interface
    // longer than the window lives. Callers check before using it.
    PokemonEncounterPanelWindow* panel() const {
        return static_cast<PokemonEncounterPanelWindow*>(object());
    }
};

// Qt offers each factory the class names of all kinds of objects, so null here leaves the others
// to their own factories. The name check is also what makes the cast below valid.
QAccessibleInterface* encounterAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(PokemonEncounterPanelWindow::staticMetaObject.className()))
        return nullptr;
    return new EncounterAccessible(static_cast<PokemonEncounterPanelWindow*>(object));
}
} // namespace

// Layers are painted back to front: glow, stone or creature, flash, ball, sparkles. Each one
// depends only on the scene, so several can appear in the same picture.
void paintEncounterPanel(QPainter& painter, const PokemonEncounterScene& scene) {
    if (!scene.exists)
        return;
    using Phase = PokemonEncounter::Phase;
    const PokemonThrowFrame& m = scene.motion;
    const QRectF stage = kEncounterStage;
    const QPointF centre = stage.center();
    painter.save();
    // The glow belongs to the waiting phase alone and disappears as soon as a throw starts.
    if (scene.phase == Phase::waiting && !scene.stone && scene.known)
        paintGlow(painter, centredAt(centre, kGlowSize), scene.tint, kGlowInner, kGlowOpacity);
    if (scene.stone && m.stoneOpacity > 0) {
        painter.setOpacity(m.stoneOpacity);
        paintMegaStone(painter, centredAt(centre, kStoneSize), scene.stoneID);
        // This layer has no save and restore of its own, so the opacity is put back by hand.
        painter.setOpacity(1);
    }
    if (!scene.stone && m.spriteOpacity > 0 && m.spriteScale > 0) {
        // The creature's square moves by the offsets and scales about its own centre.
        painter.save();
        painter.setOpacity(m.spriteOpacity);
        // Translating before scaling keeps the offsets in panel points: an offset of 10 at scale
        // 0.5 still moves the creature by 10, not 5.
        painter.translate(centre.x() + m.spriteX, centre.y() + m.spriteY);
        painter.scale(m.spriteScale, m.spriteScale);
        const QRectF square = centredAt({0, 0}, stage.size());
        if (scene.sprite.isNull()) {
            paintMissingCreature(painter, square);
        } else {
            const QImage shadow = creatureShadow(scene.sprite);
            paintCreature(painter, square, scene.sprite, &shadow);
        }
        painter.restore();
    }
    if (m.flashVisible && m.flashOpacity > 0) {
        // The flash is a circle no wider than the stage is high: a width of 90 is cut to 60, which
        // gives a radius of 30.
        const double side = std::min(m.flashWidth, stage.height());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setOpacity(m.flashOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, side / 2, side / 2);
        painter.restore();
    }
    if (m.ballVisible && m.ballOpacity > 0) {
        painter.save();
        painter.setOpacity(m.ballOpacity);
        // Moving first and rotating second makes the ball spin about its own centre instead of
        // swinging around the stage's.
        painter.translate(centre.x() + m.ballX, centre.y() + m.ballY);
        painter.rotate(m.ballRotation);
        paintPokeball(painter, centredAt({0, 0}, kBallSize), scene.ball);
        painter.restore();
    }
    if (m.sparklesVisible && m.sparkleOpacity > 0) {
        painter.save();
        painter.setOpacity(m.sparkleOpacity);
        for (int i = 0; i < kSparkles; ++i) {
            // Five sparkles stand 72 degrees apart, the first directly to the right. As y grows
            // downwards they run clockwise: at a distance of 10 the second lies about 3.1 right of
            // and 9.5 below the centre.
            const double angle = 2 * std::numbers::pi * i / kSparkles;
            const QPointF at(centre.x() + std::cos(angle) * m.sparkleDistance,
                             centre.y() + std::sin(angle) * m.sparkleDistance);
            paintSparkle(painter, centredAt(at, kSparkleSize), Qt::yellow);
        }
        painter.restore();
    }
    painter.restore();
}

PokemonEncounterPanelWindow::PokemonEncounterPanelWindow(PokemonStore& store) : m_store(store) {
    setObjectName(QStringLiteral("pokemonEncounterWindow"));
    setTitle(QStringLiteral("Nimbrel Pokémon"));
    // A function-local static runs its initialiser once per process, so further windows do not
    // install the factory again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(encounterAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    resize(PokemonEncounterPanels::kPanelSize.toSize());
    m_animator.setStore(&m_store);
    // The store announces the encounter's changes to the animator first (it connected
    // first), so the scene drawn here has the throw's frame for the new phase.
    connect(&m_store, &PokemonStore::encounterChanged, this, &PokemonEncounterPanelWindow::sync);
    connect(&m_store, &PokemonStore::encounterChanged, this, [this] {
        // A stone or a Pokémon, waiting or thrown at: what a screen reader says changes.
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        QAccessible::State changed;
        // The flags in this event name what changed, not the new value; a reader asks state() for
        // that.
        changed.disabled = true;
        QAccessibleStateChangeEvent state(this, changed);
        QAccessible::updateAccessibility(&state);
    });
    connect(&m_store, &PokemonStore::progressChanged, this, &PokemonEncounterPanelWindow::sync);
    connect(&m_animator, &PokemonThrowAnimator::frameChanged, this,
            &PokemonEncounterPanelWindow::sync);
    // Another screen may have another pixel ratio: the pictures are drawn again for it.
    connect(this, &QWindow::screenChanged, this, &PokemonEncounterPanelWindow::sync);
    // The player ended, or the clipping changed under it: the frames go on from the
    // timeline's moment (here, or in the player again).
    m_mayPlay = &m_store.scheduler() == &Scheduler::main();
    connect(this, &PictureWindow::playingInterrupted, this,
            &PokemonEncounterPanelWindow::showFrameNow);
}

PokemonEncounterPanelWindow::~PokemonEncounterPanelWindow() = default;

void PokemonEncounterPanelWindow::setReduceMotion(bool on) {
    m_animator.setReduceMotion(on);
    // Clearing the id makes the comparison in sync() fail, so the frames are drawn again with the
    // animator's motion under the new setting, even for the same encounter.
    m_preparedFor = QUuid();
    sync();
}

// Empty means one still picture: during a throw, for a stone, with reduced motion, or when the
// store has no animation. The clip is returned as a copy, so the window does not hold on to the
// store's pointer.
std::optional<PokemonAnimationClip> PokemonEncounterPanelWindow::waitingClip() const {
    const std::optional<PokemonEncounter>& e = m_store.encounter();
    if (!e || e->phase != PokemonEncounter::Phase::waiting || e->stoneID || reduceMotion())
        return std::nullopt;
    if (const PokemonAnimationClip* clip = m_store.animation(e->pokemon, false))
        return *clip;
    return std::nullopt;
}

PokemonEncounterScene PokemonEncounterPanelWindow::scene(std::optional<int> clipFrame) const {
    PokemonEncounterScene s;
    const std::optional<PokemonEncounter>& e = m_store.encounter();
    if (!e)
        return s;
    const PokemonSpecies* species = m_store.species(e->pokemon.speciesID);
    s.exists = true;
    s.phase = e->phase;
    s.stone = e->stoneID.has_value();
    s.stoneID = e->stoneID.value_or(QString());
    s.known = species != nullptr;
    // An unknown species gets the common tint, but `known` stays false, so no glow is painted with
    // it.
    s.tint = rarityTint(species ? species->rarity(e->pokemon.shiny) : PokemonRarity::common);
    s.ball = e->ball;
    s.motion = m_animator.frame();
    // Without a frame number, or with one outside the clip, the store's still image is used.
    const std::optional<PokemonAnimationClip> clip = clipFrame ? waitingClip() : std::nullopt;
    if (clip && *clipFrame >= 0 && *clipFrame < clip->frames().size())
        s.sprite = clip->frames().at(*clipFrame);
    else
        s.sprite = m_store.image(e->pokemon, false);
    return s;
}

QImage PokemonEncounterPanelWindow::draw(const PokemonEncounterScene& scene,
                                         qreal devicePixelRatio) {
    const QSize device = (PokemonEncounterPanels::kPanelSize * devicePixelRatio).toSize();
    QImage picture(device, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before the painter starts, painting stays in points while the image holds
    // device pixels: at a ratio of 2 it has twice as many each way.
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new QImage has undefined contents, so it has to be cleared before anything is blended onto
    // it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintEncounterPanel(painter, scene);
    return picture;
}

void PokemonEncounterPanelWindow::sync() {
    const std::optional<PokemonEncounter>& e = m_store.encounter();
    // Checked before visibility, so that an ended encounter's pictures go even while the window is
    // hidden.
    if (!e) {
        forgetPictures();
        return;
    }
    // Nothing is drawn for a hidden window; showing it draws.
    if (!isVisible())
        return;
    std::optional<PokemonAnimationClip> clip = waitingClip();
    if (!clip) {
        // With the timer cancelled and the clip gone, showFrameNow() cannot put a waiting frame
        // over the throw.
        m_nextFrame.cancel();
        m_clip.reset();
        m_preparedFor = QUuid();
        // The waiting frames are done with (a throw, a still Pokémon).
        if (pictureCount() > 0)
            clearPictures();
        showImage(draw(scene(), devicePixelRatio()));
        return;
    }
    // sync() also runs for progress changes and animator frames, so the pictures are kept unless
    // the encounter, the pixel ratio or the number of held pictures differs.
    if (m_preparedFor != e->id || m_preparedRatio != devicePixelRatio() || !m_clip ||
        pictureCount() != m_clip->frames().size()) {
        QList<QImage> pictures;
        for (int i = 0; i < clip->frames().size(); ++i)
            pictures.append(draw(scene(i), devicePixelRatio()));
        if (!setPictures(pictures)) {
            // More frames than the window holds (a clip never has): the Pokémon stands still.
            m_nextFrame.cancel();
            m_clip.reset();
            m_preparedFor = QUuid();
            showImage(draw(scene(), devicePixelRatio()));
            return;
        }
        // Recorded only after the window has accepted the pictures, so a refused set is never
        // mistaken for a prepared one.
        m_clip = std::move(clip);
        m_preparedFor = e->id;
        m_preparedRatio = devicePixelRatio();
    }
    showFrameNow();
}

void PokemonEncounterPanelWindow::forgetPictures() {
    m_nextFrame.cancel();
    m_clip.reset();
    m_preparedFor = QUuid();
    // The frames on the server go with the encounter; showing the window again prepares them.
    clearPictures();
}

void PokemonEncounterPanelWindow::showFrameNow() {
    // While the player runs it does the swapping itself, so repeated calls from sync() leave it
    // undisturbed.
    if (!m_clip || !isVisible() || playing())
        return;
    // The frame for this moment of the shared timeline, then a wake-up when it changes.
    const double now = m_store.now().secondsSinceReference();
    // The index comes from the clock, not from a counter, so a late wake-up skips to the right
    // frame instead of falling behind.
    const int index = m_clip->index(now);
    if (m_mayPlay) {
        using std::chrono::microseconds;
        QList<microseconds> durations;
        double start = 0;
        // ends() holds running totals, while the player wants lengths: ends of 0.1 and 0.25
        // seconds become 100000 and 150000 microseconds.
        for (const double end : m_clip->ends()) {
            durations.append(microseconds(qint64(std::llround((end - start) * 1e6))));
            start = end;
        }
        // Rounded up so that the swap never comes before the frame's end: 40000.3 microseconds
        // become 40001.
        const microseconds untilChange(qint64(std::ceil(m_clip->secondsUntilChange(now) * 1e6)));
        if (playPictures(index, untilChange, durations)) {
            // The player has taken over; a timer left pending would wake this process for nothing.
            m_nextFrame.cancel();
            return;
        }
    }
    showPicture(index);
    // Never shorter than 83 ms, the whole milliseconds in 1000 / 12: a change due in 20 ms waits
    // for the 83, and the clock then picks the frame.
    const double wait = std::max(m_clip->secondsUntilChange(now),
                                 std::chrono::duration<double>(kMinFrameInterval).count());
    Scheduler& scheduler = m_store.scheduler();
    // Rounding up to whole milliseconds avoids waking just before the change, which would find the
    // same frame again.
    m_nextFrame = ScopedTask(
        scheduler, scheduler.after(std::chrono::milliseconds(qint64(std::ceil(wait * 1000))),
                                   [this] { showFrameNow(); }));
}

void PokemonEncounterPanelWindow::showEvent(QShowEvent* event) {
    PictureWindow::showEvent(event);
    // Only the Pokémon takes the pointer: around it clicks reach the desktop.
    islandwindow::setInputRegion(this, QRegion(kEncounterStage.toAlignedRect()));
    // sync() draws nothing while the window is hidden, so the first picture comes from this call.
    sync();
}

void PokemonEncounterPanelWindow::hideEvent(QHideEvent* event) {
    PictureWindow::hideEvent(event);
    forgetPictures();
    // Ends the hover here, so that the listener hears of it even if no leave event follows.
    setHovered(false);
}

void PokemonEncounterPanelWindow::setHovered(bool inside) {
    if (m_hovered == inside)
        return;
    // Stored before the callback, so a callback that hides the window and comes back through
    // hideEvent() meets the new value. The check above limits calls to real changes.
    m_hovered = inside;
    if (onHover)
        onHover(inside);
}

void PokemonEncounterPanelWindow::mouseMoveEvent(QMouseEvent* event) {
    setHovered(kEncounterStage.contains(event->position()));
    event->accept();
}

void PokemonEncounterPanelWindow::mousePressEvent(QMouseEvent* event) {
    setHovered(kEncounterStage.contains(event->position()));
    // Only a press on the stage while waiting is remembered, so one made during a throw cannot
    // become a click later. A second button replaces the first: left down, right down, left up,
    // right up gives no click at all.
    m_pressed =
        waiting() && kEncounterStage.contains(event->position()) ? event->button() : Qt::NoButton;
    event->accept();
}

void PokemonEncounterPanelWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Taken and cleared first, so every way out of this function ends the click.
    const Qt::MouseButton pressed = m_pressed;
    m_pressed = Qt::NoButton;
    event->accept();
    // A click: pressed and released on the Pokémon while it waits.
    if (pressed != event->button() || !kEncounterStage.contains(event->position()))
        return;
    // Asked again because a throw may have begun between press and release.
    if (!waiting())
        return;
    if (pressed == Qt::RightButton) {
        if (onMenu)
            onMenu();
    } else if (pressed == Qt::LeftButton) {
        press();
    }
}

// True for a stone as well as a Pokémon, so both can be clicked.
bool PokemonEncounterPanelWindow::waiting() const {
    const std::optional<PokemonEncounter>& e = m_store.encounter();
    return e && e->phase == PokemonEncounter::Phase::waiting;
}

void PokemonEncounterPanelWindow::press() {
    // The accessibility action arrives here without the mouse handlers' checks, so the phase is
    // tested again.
    if (waiting())
        m_store.throwDefault();
}

bool PokemonEncounterPanelWindow::event(QEvent* event) {
    if (event->type() == QEvent::Leave)
        setHovered(false);
    else if (event->type() == QEvent::Enter)
        setHovered(kEncounterStage.contains(static_cast<QEnterEvent*>(event)->position()));
    return PictureWindow::event(event);
}

} // namespace nimbrel
