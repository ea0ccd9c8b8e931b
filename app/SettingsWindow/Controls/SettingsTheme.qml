pragma Singleton
import QtQuick

// The colours and type of the settings window and of the panes it hosts.
QtObject {
    readonly property color accent: "#0071e3"
    readonly property color window: "#f2f2f5"
    readonly property color primary: "#1d1d1f"
    readonly property color secondary: "#5e5e63"
    readonly property color tertiary: "#8a8a8e"
    readonly property color controlBackground: "#ffffff"
    readonly property color groupBackground: "#ffffff"
    readonly property color material: "#e8e8ed"
    readonly property color separator: Qt.rgba(0, 0, 0, 0.1)
    readonly property color destructive: "#d70015"
    readonly property int bodySize: 13
    readonly property int captionSize: 11
}
