#pragma once

#include "app/Island/IslandPresentation.h"
#include "app/Island/PaneSlots.h"
#include "app/Island/State/ScreenNotch.h"

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace nimbrel {

class Settings;
struct ShellServices;
class ShellEvents;

// What one island's views show, worked out from the island's state, the settings and the
// neighbouring models, and the island's own actions (tab buttons, lock, drops). The views
// bind to it and write back only through its invokables. Main thread only.
class NotchViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with each island window")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(bool peekShows READ peekShows NOTIFY changed)
    Q_PROPERTY(bool plainlyClosed READ plainlyClosed NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(bool toolTab READ toolTab NOTIFY changed)
    Q_PROPERTY(QSizeF size READ size NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius NOTIFY changed)
    Q_PROPERTY(qreal bottomRadius READ bottomRadius NOTIFY changed)
    Q_PROPERTY(qreal ringInset READ ringInset NOTIFY changed)
    // "charge", "music", "slots", "agent" or empty.
    Q_PROPERTY(QString compact READ compact NOTIFY changed)
    // The pet of the closed island shows on a quiet closed island only; how it went or came
    // for the latest change, in one word so the view never reads a stale half: "hide" (the
    // island opened: out within 0.12 s), "return" (the island closed: back 0.3 s later, in
    // 0.2 s), "swapOut" or "swapIn" (music or an agent took the closed island or left it:
    // 0.2 s).
    Q_PROPERTY(bool closedPetShown READ closedPetShown NOTIFY changed)
    Q_PROPERTY(QString closedPetMotion READ closedPetMotion NOTIFY changed)
    // The pane's kind ("welcome", "quickUpload", "musicPeek", "nook", "khay", …) and the
    // key whose change replaces it.
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    Q_PROPERTY(QString paneKey READ paneKey NOTIFY changed)
    Q_PROPERTY(bool paneShown READ paneShown NOTIFY changed)
    // The two pane slots, maps {key, kind, front}: the front one shows the pane; the other
    // fades out the pane it replaced while the island stayed open (island::PaneSlots).
    Q_PROPERTY(QVariantList paneSlots READ paneSlots NOTIFY changed)
    Q_PROPERTY(bool hoverControls READ hoverControls NOTIFY changed)
    Q_PROPERTY(bool clusterLive READ clusterLive NOTIFY changed)
    Q_PROPERTY(bool statusLive READ statusLive NOTIFY changed)
    // The Bluetooth pane is the island's tab (the status corner lights its glyph).
    Q_PROPERTY(bool bluetoothTab READ bluetoothTab NOTIFY changed)
    Q_PROPERTY(bool dialShown READ dialShown NOTIFY changed)
    Q_PROPERTY(bool backgroundFx READ backgroundFx NOTIFY changed)
    Q_PROPERTY(bool backgroundPlaying READ backgroundPlaying NOTIFY changed)
    // Buttons of the tab header: maps {pane, title, icon, iconable, tooltip}; empty when
    // no tool tab is enabled.
    Q_PROPERTY(QVariantList headerEntries READ headerEntries NOTIFY changed)
    // The drop zones shown while files are dragged over the island.
    Q_PROPERTY(bool dropZones READ dropZones NOTIFY changed)
    Q_PROPERTY(bool uploadZone READ uploadZone NOTIFY changed)
    // Nook pages (lists of widget names).
    Q_PROPERTY(QVariantList nookPages READ nookPages NOTIFY changed)
    // The spring the island's size and outline follow for the latest change: "liquid"
    // (opening), "liquidClose" (closing), "chargePop" (the charge view) or "tab" (a tab
    // button or the Bluetooth toggle).
    Q_PROPERTY(QString spring READ spring NOTIFY changed)
    // The settings button shows once there is a settings window to open.
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings CONSTANT)

public:
    struct Deps {
        ScreenNotch& notch;
        Settings& settings;
        const ShellServices& services;
        ShellEvents& events;
        std::function<std::optional<QSizeF>()> deviceNotch;
        // Adds files to the tray; empty when there is no tray.
        std::function<void(const QList<QUrl>&)> addToTray;
        std::function<bool()> trayDraggingOut;
    };

    explicit NotchViewModel(Deps deps, QObject* parent = nullptr);

    const island::Presentation& presentation() const { return m_p; }
    island::Inputs inputs() const;

    bool open() const { return m_p.open; }
    bool peekShows() const { return m_p.peekShows; }
    bool plainlyClosed() const { return m_p.plainlyClosed; }
    bool wide() const { return m_p.wide; }
    bool toolTab() const { return m_p.toolTab; }
    QSizeF size() const { return m_p.size; }
    qreal topRadius() const { return m_p.outline.topRadius; }
    qreal bottomRadius() const { return m_p.outline.bottomRadius; }
    qreal ringInset() const { return m_p.outline.ringInset; }
    QString compact() const;
    bool closedPetShown() const { return m_p.petCompact; }
    QString closedPetMotion() const { return m_petMotion; }
    QString pane() const;
    // Whether the pane shown takes typing of its own (the calculator's keys, the
    // translator's editor): a click there keeps the keyboard in the island.
    bool paneTypes() const;
    QString paneKey() const { return m_p.paneKey; }
    bool paneShown() const { return m_p.paneShown; }
    QVariantList paneSlots() const;
    const island::PaneSlots& paneSlotState() const { return m_slots; }
    bool hoverControls() const { return m_p.hoverControls; }
    bool clusterLive() const { return m_p.clusterLive; }
    bool statusLive() const { return m_p.statusLive; }
    bool bluetoothTab() const { return m_deps.notch.tab() == PanelTab::bluetooth; }
    bool dialShown() const { return m_p.dialShown; }
    bool backgroundFx() const;
    bool backgroundPlaying() const { return m_p.backgroundPlaying; }
    QVariantList headerEntries() const { return m_header; }
    bool dropZones() const;
    bool uploadZone() const;
    QVariantList nookPages() const;
    bool canOpenSettings() const;
    QString spring() const { return m_spring; }

    // A tab button: keeps the island open for 2 s while the pointer may leave, then
    // switches.
    Q_INVOKABLE void selectTab(int tab);
    // The status corner's Bluetooth button: between the Bluetooth pane and the nook, with
    // no grace.
    Q_INVOKABLE void toggleBluetooth();
    Q_INVOKABLE void toggleLock();
    // The Pokémon tile: opens the game's tab on this island and keeps it open for 2 s.
    Q_INVOKABLE void openPokemon(bool journey);
    // Files dropped on the tray zone: into the tray, and the tray pane opens.
    Q_INVOKABLE void dropOnTray(const QList<QUrl>& urls);
    // Files dropped on the upload zone: their images, in order, go to the island's quick
    // upload (a drop without images changes nothing).
    Q_INVOKABLE void dropOnUpload(const QList<QUrl>& urls);
    Q_INVOKABLE void openSettings();
    // The nook pager's page (kept in the settings).
    Q_INVOKABLE void setNookPage(int page);
    // Whether the tab header and the top-right cluster fit the island as wide as it is
    // drawn now, on its way to `targetWidth` (island::headerAndClusterFit).
    Q_INVOKABLE static bool headerRoom(qreal width, qreal targetWidth, qreal radius,
                                       qreal headerWidth, qreal clusterWidth) {
        return island::headerAndClusterFit(width, targetWidth, radius, headerWidth, clusterWidth);
    }

    // Seconds of grace a tab switch grants.
    static constexpr double kTabSwitchGrace = 2;

signals:
    void changed();

private:
    void recompute(bool announce);
    void switchTab(PanelTab tab);

    Deps m_deps;
    island::Presentation m_p;
    island::PaneSlots m_slots;
    QVariantList m_header;
    QString m_spring = QStringLiteral("liquid");
    QString m_petMotion;
    bool m_tabSwitch = false;
};

} // namespace nimbrel
