import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The pane of a widget kind whose feature has no pane yet: its symbol, its name and
// "Coming soon", in the middle of the detail area.
Item {
    id: root

    property Settings settings: null
    property int kind: 0

    Column {
        anchors.centerIn: parent
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: WidgetKinds.icon(root.kind)
            size: 44
            color: SettingsTheme.secondary
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t(WidgetKinds.nameKey(root.kind))
            font.pixelSize: 20
            font.weight: Font.Bold
            color: SettingsTheme.primary
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("widgets.comingSoon")
            font.pixelSize: SettingsTheme.bodySize
            color: SettingsTheme.secondary
        }
    }
}
