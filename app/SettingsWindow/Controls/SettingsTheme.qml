pragma Singleton
import QtQuick

// The colours and type of the settings window and of the panes it hosts.
QtObject {
    readonly property color accent: "#0071e3"
    readonly property color window: "#f2f2f5"
    readonly property color primary: "#1d1d1f"
    // Texts read at 4.5:1 on every ground of the window: the secondary one on a segmented
    // bar, the tertiary one on the window's grey.
    readonly property color secondary: "#58585d"
    readonly property color tertiary: "#6c6c70"
    readonly property color controlBackground: "#ffffff"
    readonly property color groupBackground: "#ffffff"
    readonly property color material: "#e8e8ed"
    readonly property color separator: Qt.rgba(0, 0, 0, 0.1)
    readonly property color destructive: "#d70015"
    // A warning's text: the system orange deepened to read at 4.5:1 on the window's grey.
    readonly property color warning: "#a85100"
    // A disabled part of a form (a section, a row, a stepper) is dimmed to this once, where
    // it is disabled: its parts inside are not dimmed again. Its texts still read at 3:1.
    //   opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1
    readonly property real disabledOpacity: 0.7
    readonly property int bodySize: 13
    readonly property int captionSize: 11
}
