#pragma once

#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonEncounter.h"
#include "app/Pokemon/Art/PokemonAnimation.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonThrowAnimator.h"
#include "app/Pokemon/Encounters/PokemonThrowTimeline.h"
#include "platform/IslandWindow/PictureWindow.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QPainter;

namespace nimbrel {

class PokemonStore;

// What the wild encounter panel shows at one moment.
struct PokemonEncounterScene {
    bool exists = false;
    PokemonEncounter::Phase phase = PokemonEncounter::Phase::waiting;
    bool stone = false;
    bool known = false; // a species of the catalogue: it stands in its rarity's glow
    QColor tint;
    QString stoneID;
    PokemonBall ball = PokemonBall::poke;
    QImage sprite; // the creature's picture for this moment; none: a question mark
    PokemonThrowFrame motion;
};

// The Pokémon's square in the middle of the panel (PokemonEncounterPanels::kPanelSize, in
// points): the only part that takes the pointer.
inline constexpr QRectF kEncounterStage{30, 20, 60, 60};

// Draws the panel (PokemonEncounterPanels::kPanelSize, in points) for `scene` onto a
// transparent picture: the rarity's glow behind a waiting Pokémon, the creature with its faint
// shadow (or the mega stone), and the throw's ball, flash and sparkles where the moment has them.
void paintEncounterPanel(QPainter& painter, const PokemonEncounterScene& scene);

// The wild Pokémon on the desktop: a PictureWindow whose pictures are drawn here in C++.
// While the Pokémon waits, every frame of its animation is drawn once, when the encounter
// arrives, and the window then only swaps them at the moments the clip's frame changes on
// the shared timeline (at most 12 times a second): no drawing and no scene per frame. On an
// X server the frame player swaps them, handed the frame of the timeline's moment and the
// time to its change, so this process does not wake for them at all; elsewhere, with an
// injected scheduler, or once the player has ended, a timer here does, one wake-up a frame.
// The frames go when the window hides or the encounter ends. A
// throw draws each of its steps once, at most 30 a second, until everything rests. A click
// on the Pokémon throws a regular Poké Ball, a right click asks for the ball menu; clicks
// during and after a throw do nothing. To assistive technology the window is a button named
// for what a click does (encounterAccessibleName), described by its hover hint, whose press
// is that click.
class PokemonEncounterPanelWindow final : public PictureWindow {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMinFrameInterval{1000 / 12};

    explicit PokemonEncounterPanelWindow(PokemonStore& store);
    ~PokemonEncounterPanelWindow() override;

    // The pointer entering (true) or leaving (false) the Pokémon.
    std::function<void(bool)> onHover;
    // A right click on a waiting Pokémon.
    std::function<void()> onMenu;

    // Whether a Pokémon (or stone) waits to be clicked.
    bool waiting() const;
    // A click on the Pokémon: a regular Poké Ball thrown at a waiting one; otherwise nothing.
    void press();
    PokemonStore& store() const { return m_store; }

    void setReduceMotion(bool on);
    bool reduceMotion() const { return m_animator.reduceMotion(); }
    // Whether a swap of the waiting Pokémon's frames is due later (here or in the player).
    bool animating() const { return m_nextFrame.isPending() || playing(); }
    // The scheduler's task of that swap here; 0 when none is due (the player swaps them).
    TaskId frameTask() const { return m_nextFrame.isPending() ? m_nextFrame.id() : 0; }
    // The scene for the store's encounter now (frame `clipFrame` of the waiting animation
    // when one is given).
    PokemonEncounterScene scene(std::optional<int> clipFrame = std::nullopt) const;
    // The scene drawn into a picture of the panel's size at `devicePixelRatio`.
    static QImage draw(const PokemonEncounterScene& scene, qreal devicePixelRatio);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void sync();
    void showFrameNow();
    void forgetPictures();
    void setHovered(bool inside);
    std::optional<PokemonAnimationClip> waitingClip() const;

    PokemonStore& m_store;
    PokemonThrowAnimator m_animator;
    // The waiting animation whose frames the window holds, and what they were drawn for.
    std::optional<PokemonAnimationClip> m_clip;
    QUuid m_preparedFor;
    qreal m_preparedRatio = 0;
    ScopedTask m_nextFrame;
    // The frame player keeps the real clock: only with the application's own scheduler.
    bool m_mayPlay = false;
    bool m_hovered = false;
    Qt::MouseButton m_pressed = Qt::NoButton;
};

} // namespace nimbrel
