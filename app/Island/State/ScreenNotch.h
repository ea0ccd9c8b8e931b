#pragma once

#include "app/Agent/AgentState.h"
#include "app/FeatureKit/ShellServices.h"
#include "app/Island/State/IslandWindow.h"
#include "app/Island/State/NotchGeometry.h"
#include "app/Settings/SettingsValues.h"
#include "platform/Screens/ScreenSource.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace nimbrel {

class Pasteboard;
class QuickUploadList;
class Settings;
class Uploader;

// Which shared spring a state change of the island is animated with. The controller sets
// it just before the change; the views read it when the change arrives.
namespace IslandSpring {
Q_NAMESPACE
enum class Kind { none, liquid, liquidClose, chargePop };
Q_ENUM_NS(Kind)
} // namespace IslandSpring

// A Pokémon shown by a capture peek.
struct PeekPokemon {
    int speciesID = 0;
    bool shiny = false;
    bool operator==(const PeekPokemon&) const = default;
};

// The state of one screen's island, shared by the controller that writes it and the views
// that draw it, plus the geometric questions the controller asks of it. Main thread only.
class ScreenNotch final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for each screen by the island controller")
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(bool peeking READ peeking NOTIFY peekingChanged)
    Q_PROPERTY(int pokemonPeekSpecies READ pokemonPeekSpecies NOTIFY pokemonPeekChanged)
    Q_PROPERTY(bool pokemonPeekShiny READ pokemonPeekShiny NOTIFY pokemonPeekChanged)
    Q_PROPERTY(bool pokemonPeekIsPreview READ pokemonPeekIsPreview NOTIFY pokemonPeekChanged)
    Q_PROPERTY(nimbrel::SettingsValues::PeekKind peekKind READ peekKind NOTIFY peekKindChanged)
    Q_PROPERTY(int chargePercent READ chargePercent NOTIFY chargeChanged)
    Q_PROPERTY(bool chargeFull READ chargeFull NOTIFY chargeChanged)
    Q_PROPERTY(bool chargeUnplugged READ chargeUnplugged NOTIFY chargeChanged)
    Q_PROPERTY(QString agentPeekState READ agentPeekStateName NOTIFY agentPeekChanged)
    Q_PROPERTY(QString agentPeekTitle READ agentPeekTitleText NOTIFY agentPeekChanged)
    Q_PROPERTY(QString agentPeekProject READ agentPeekProjectText NOTIFY agentPeekChanged)
    Q_PROPERTY(nimbrel::SettingsValues::PanelTab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool dragOver READ dragOver NOTIFY dragOverChanged)
    Q_PROPERTY(bool dragHasImage READ dragHasImage NOTIFY dragHasImageChanged)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(int quickUploadCount READ quickUploadCount NOTIFY quickUploadChanged)
    // The quick-upload list the island shows; null where the island cannot upload.
    Q_PROPERTY(QObject* quickUploadList READ quickUploadListObject CONSTANT)
    Q_PROPERTY(nimbrel::IslandSpring::Kind spring READ spring NOTIFY springChanged)
    Q_PROPERTY(QSizeF containerSize READ containerSize NOTIFY containerSizeChanged)
    Q_PROPERTY(QString screenName READ screenName CONSTANT)

public:
    using PanelTab = SettingsValues::PanelTab;
    using PeekKind = SettingsValues::PeekKind;
    using Spring = IslandSpring::Kind;

    struct Deps {
        Settings& settings;
        const ShellServices& services;
        const Clock& clock;
        Scheduler& scheduler;
        // The current pointer location in upward global coordinates.
        std::function<QPointF()> pointer;
        // The built-in notch of the machine (the same for every island).
        std::function<std::optional<QSizeF>()> deviceNotch;
        // Quick uploads; without an uploader the island has no quick-upload list.
        Uploader* uploader = nullptr;
        Pasteboard* pasteboard = nullptr;
    };

    ScreenNotch(const ScreenInfo& screen, Deps deps, QObject* parent = nullptr);
    ~ScreenNotch() override;

    // The window is created by the controller right after the island and owned by it.
    void attachWindow(std::unique_ptr<IslandWindow> window);
    IslandWindow* window() const { return m_window.get(); }

    const ScreenInfo& screen() const { return m_screen; }
    QString screenName() const { return m_screen.name; }
    const NotchGeometry& geo() const { return m_geo; }

    bool hovering() const { return m_hovering; }
    void setHovering(bool value, Spring spring = Spring::none);
    // Closes the island the pointer holds open (a locked one stays), ends any hover grace
    // and lets clicks through again: another window of ours takes the user's attention.
    void closeNow();
    SteadyTime hoverGraceUntil() const { return m_hoverGraceUntil; }

    bool peeking() const { return m_peeking; }
    void setPeeking(bool value, Spring spring);
    std::optional<PeekPokemon> pokemonPeek() const { return m_pokemonPeek; }
    int pokemonPeekSpecies() const { return m_pokemonPeek ? m_pokemonPeek->speciesID : -1; }
    bool pokemonPeekShiny() const { return m_pokemonPeek && m_pokemonPeek->shiny; }
    bool pokemonPeekIsPreview() const { return m_pokemonPeekIsPreview; }
    void setPokemonPeek(std::optional<PeekPokemon> pokemon, bool preview);
    PeekKind peekKind() const { return m_peekKind; }
    void setPeekKind(PeekKind kind);
    int chargePercent() const { return m_chargePercent; }
    bool chargeFull() const { return m_chargeFull; }
    bool chargeUnplugged() const { return m_chargeUnplugged; }
    void setCharge(int percent, bool full, bool unplugged);
    AgentState agentPeekState() const { return m_agentPeekState; }
    QString agentPeekStateName() const;
    std::optional<QString> agentPeekTitle() const { return m_agentPeekTitle; }
    std::optional<QString> agentPeekProject() const { return m_agentPeekProject; }
    QString agentPeekTitleText() const { return m_agentPeekTitle.value_or(QString()); }
    QString agentPeekProjectText() const { return m_agentPeekProject.value_or(QString()); }
    void setAgentPeek(AgentState state, std::optional<QString> title,
                      std::optional<QString> project);

    PanelTab tab() const { return m_tab; }
    void setTab(PanelTab tab);
    bool dragOver() const { return m_dragOver; }
    void setDragOver(bool value, Spring spring = Spring::none);
    bool dragHasImage() const { return m_dragHasImage; }
    void setDragHasImage(bool value);
    bool locked() const { return m_locked; }
    void setLocked(bool value, Spring spring = Spring::none);
    // The length of the island's quick-upload list, which holds the island open.
    int quickUploadCount() const { return m_quickUploadCount; }
    // Follows the list; set directly only where the island has none (tests of the shell).
    void setQuickUploadCount(int count);
    QuickUploadList* quickUploadList() const { return m_quickUpload.get(); }
    QObject* quickUploadListObject() const;
    bool canQuickUpload() const { return m_quickUpload != nullptr; }
    // Uploads the files at once and lists them on the island; with a delay above 0 the
    // list closes by itself that long after every upload succeeded.
    void startQuickUpload(const QList<QUrl>& urls, std::optional<double> autoCloseAfter);
    Q_INVOKABLE void retryQuickUpload(const QString& id);
    Q_INVOKABLE void endQuickUpload();

    Spring spring() const { return m_spring; }

    // Where the pointer keeps or opens the island.
    QRectF hoverZone() const;
    // The pointer at P, as the pointer tracking and the grace check see it: whether P lies
    // in hoverZone(). An open island whose shape moved away from under the pointer (a click
    // on a tab switched to a narrower pane) is held for the pointer: it stays open while the
    // pointer stays within the old and the new zone together, until the pointer enters the
    // new zone (from then on the usual rules apply) or leaves them both.
    bool followPointer(QPointF p);
    bool heldForPointer() const { return m_holdArea.has_value(); }
    // What counts as over the island while something is dragged.
    QRectF dragZone() const;
    // Size of the island window: large enough for every island state.
    QSizeF containerSize() const;
    // The largest size anything of this island takes: its screen's (points).
    QSizeF screenBounds() const;
    // The window frame that hangs the window from the top edge, centred on the notch.
    QRectF windowFrame() const;
    Q_INVOKABLE void reposition();

    // Keeps the island open for `seconds` although the pointer may be elsewhere; a check at
    // the end closes it unless the pointer is inside the zone or the island is locked.
    Q_INVOKABLE void beginTabSwitchGrace(double seconds);

    // Click-through: the window takes mouse events only inside the island's zones; while the
    // welcome shows it takes them in the welcome's zone whatever `takes` says.
    void setTakesMouseEvents(bool takes);

signals:
    void hoveringChanged();
    void peekingChanged();
    void pokemonPeekChanged();
    void peekKindChanged();
    void chargeChanged();
    void agentPeekChanged();
    void tabChanged();
    void dragOverChanged();
    void dragHasImageChanged();
    void lockedChanged();
    void quickUploadChanged();
    void springChanged();
    void containerSizeChanged();

private:
    void useSpring(Spring spring);
    // Puts the shown window above the others again.
    void raiseWindow();
    bool countsAsClosed() const;
    QRectF closedZone() const;
    QRectF inputZone() const;

    ScreenInfo m_screen;
    Deps m_deps;
    NotchGeometry m_geo;
    bool m_hovering = false;
    SteadyTime m_hoverGraceUntil = SteadyTime::min();
    bool m_peeking = false;
    std::optional<PeekPokemon> m_pokemonPeek;
    bool m_pokemonPeekIsPreview = false;
    PeekKind m_peekKind = PeekKind::music;
    int m_chargePercent = 0;
    bool m_chargeFull = false;
    bool m_chargeUnplugged = false;
    AgentState m_agentPeekState = AgentState::done;
    std::optional<QString> m_agentPeekTitle;
    std::optional<QString> m_agentPeekProject;
    PanelTab m_tab = PanelTab::nook;
    bool m_dragOver = false;
    bool m_dragHasImage = false;
    bool m_locked = false;
    int m_quickUploadCount = 0;
    std::unique_ptr<QuickUploadList> m_quickUpload;
    Spring m_spring = Spring::none;
    // The zone the pointer was last seen inside while the island was open, and the area
    // that holds the island open for the pointer (see followPointer()).
    std::optional<QRectF> m_pointerZone;
    std::optional<QRectF> m_holdArea;
    // Grace checks still pending; dropped with the island so none acts on a rebuilt one.
    QList<TaskId> m_graceChecks;
    std::unique_ptr<IslandWindow> m_window;
};

} // namespace nimbrel
