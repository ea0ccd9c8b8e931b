import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Focus
import Nimbrel.Settings

// The focus pane of the Widgets page: the island's own focus panel, live on the one shared
// timer, as its preview; the focus tab's switch; and the button that opens the focus room.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    preview: WidgetPreviewBox {
        height: 150

        FocusToolPanel {
            objectName: "preview"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            onExpand: FocusLauncher.open()
        }
    }

    form: Flickable {
        contentHeight: formColumn.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: formColumn

            x: 18
            y: 18
            width: parent.width - 36
            spacing: 18

            FormSection {
                width: parent.width
                footer: Loc.t("widgets.focus.footer")

                FormRow {
                    label: Loc.t("widgets.focus.enable")

                    Switch {
                        objectName: "enableFocus"
                        checked: pane.settings ? pane.settings.focusToolEnabled : false
                        Accessible.name: Loc.t("widgets.focus.enable")
                        onToggled: pane.settings.focusToolEnabled = checked
                    }
                }
            }

            FormSection {
                width: parent.width
                visible: FocusLauncher.available
                footer: FocusLauncher.hotkeyHint(Localization.revision)

                Button {
                    objectName: "openRoom"
                    text: Loc.t("focus.expand")
                    Accessible.name: Loc.t("focus.expand")
                    onClicked: FocusLauncher.open()

                    contentItem: Row {
                        spacing: 6

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.up.left.and.arrow.down.right"
                            size: 13
                            color: SettingsTheme.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Loc.t("focus.expand")
                            color: SettingsTheme.primary
                        }
                    }
                }
            }
        }
    }
}
