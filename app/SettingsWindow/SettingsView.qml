import QtQuick
import QtQuick.Controls
import Nimbrel.Localization
import Nimbrel.SettingsWindow
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The settings window's content: the tab switcher above the three panes, which all live
// as long as the window; only the chosen one is visible and takes the pointer and keys.
Rectangle {
    id: root

    property Settings settings: null
    property var controller: null
    property var registry: null
    // The video scenes of the background chooser (SceneStore).
    property var scenes: null
    // The charge limit of the General tab (BatteryCenter).
    property var battery: null
    // 0 General, 1 Widgets, 2 Layout.
    property int tab: 0

    width: 900
    height: 640
    color: SettingsTheme.window
    // The controls' own greys, in this window's: a disabled control's text reads at 3:1
    // inside its dimmed row. Each text field sets its placeholder's grey itself: the
    // palette's placeholder role is a later revision than the palette type, and when that
    // type was first resolved elsewhere the whole window refused to load.
    palette.disabled.text: SettingsTheme.secondary
    palette.disabled.buttonText: SettingsTheme.secondary
    palette.disabled.windowText: SettingsTheme.secondary

    component PaneSlot: Item {
        required property int tag

        anchors.fill: parent
        opacity: root.tab === tag ? 1 : 0
        enabled: root.tab === tag
        visible: opacity > 0
        z: root.tab === tag ? 1 : 0

        // The incoming pane springs in as the outgoing one springs out, with the tab
        // switcher's own spring.
        Behavior on opacity {
            NumberAnimation {
                duration: ControlLooks.selectionDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ControlLooks.selectionCurve
            }
        }
    }

    PillSwitcher {
        id: tabs

        objectName: "tabSwitcher"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        items: [
            { "tag": 0, "title": Loc.t("tab.general") },
            { "tag": 1, "title": Loc.t("tab.widgets") },
            { "tag": 2, "title": Loc.t("tab.layout") }
        ]
        selection: root.tab
        onActivated: tag => root.tab = tag
    }

    Rectangle {
        id: divider

        y: tabs.y + tabs.height + 10
        width: parent.width
        height: 1
        color: SettingsTheme.separator
    }

    Item {
        id: stack

        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        PaneSlot {
            tag: 0

            GeneralSettingsView {
                objectName: "generalPane"
                anchors.fill: parent
                settings: root.settings
                controller: root.controller
                scenes: root.scenes
                battery: root.battery
            }
        }

        PaneSlot {
            tag: 1

            WidgetsSettingsView {
                objectName: "widgetsPane"
                anchors.fill: parent
                settings: root.settings
                registry: root.registry
            }
        }

        PaneSlot {
            tag: 2

            LayoutSettingsView {
                objectName: "layoutPane"
                anchors.fill: parent
                settings: root.settings
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: if (root.controller)
            root.controller.hide()
    }
}
