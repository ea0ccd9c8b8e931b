import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The mirror's pane of the Widgets page: the switch of the island's mirror tab, and how a
// camera that cannot be opened is made available.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    preview: WidgetPreviewBox {
        height: 150

        Column {
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "person.crop.square.badge.video.fill"
                size: 40
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Loc.t("mediaui.mirrorLikeReal")
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("mediaui.mirrorTabFooterLinux")

                FormRow {
                    label: Loc.t("mediaui.enableMirrorTab")

                    Switch {
                        objectName: "mirrorEnabled"
                        checked: pane.settings !== null && pane.settings.mirrorEnabled
                        Accessible.name: Loc.t("mediaui.enableMirrorTab")
                        onToggled: pane.settings.mirrorEnabled = checked
                    }
                }
            }

            FormSection {
                objectName: "permissionSection"
                width: sections.width
                header: Loc.t("mediaui.permission")

                FormLabelRow {
                    width: parent.width
                    symbol: "video.slash.fill"
                    text: Loc.t("mediaui.permissionFooterLinux")
                }
            }
        }
    }
}
