import QtQuick
import QtQuick.Controls
import Nimbrel.Localization
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.SystemControls
import Nimbrel.Settings

// The system monitor's pane of the Widgets page: the live widget as its preview, the widget
// switch and the switches of the optional metrics.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property SystemMonitorController monitor

    preview: WidgetPreviewBox {
        height: 170

        SystemMonitorView {
            objectName: "preview"
            anchors.centerIn: parent
            width: Math.min(250, parent.width)
            settings: pane.settings
            monitor: pane.monitor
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
                footer: Loc.t("widgets.sysmon.enableFooter")

                FormRow {
                    label: Loc.t("widgets.sysmon.enable")

                    Switch {
                        objectName: "enableMonitor"
                        checked: pane.settings ? pane.settings.systemMonitorEnabled : false
                        Accessible.name: Loc.t("widgets.sysmon.enable")
                        onToggled: pane.settings.systemMonitorEnabled = checked
                    }
                }
            }

            FormSection {
                width: parent.width
                header: Loc.t("widgets.sysmon.metricsHeader")
                footer: Loc.t("widgets.sysmon.metricsFooter")

                FormRow {
                    label: Loc.t("widgets.sysmon.showGPU")

                    Switch {
                        objectName: "showGPU"
                        checked: pane.settings ? pane.settings.sysmonShowGPU : true
                        Accessible.name: Loc.t("widgets.sysmon.showGPU")
                        onToggled: pane.settings.sysmonShowGPU = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.sysmon.showTemp")

                    Switch {
                        objectName: "showTemp"
                        checked: pane.settings ? pane.settings.sysmonShowTemp : true
                        Accessible.name: Loc.t("widgets.sysmon.showTemp")
                        onToggled: pane.settings.sysmonShowTemp = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.sysmon.showNet")

                    Switch {
                        objectName: "showNet"
                        checked: pane.settings ? pane.settings.sysmonShowNet : true
                        Accessible.name: Loc.t("widgets.sysmon.showNet")
                        onToggled: pane.settings.sysmonShowNet = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.sysmon.showDisk")

                    Switch {
                        objectName: "showDisk"
                        checked: pane.settings ? pane.settings.sysmonShowDisk : true
                        Accessible.name: Loc.t("widgets.sysmon.showDisk")
                        onToggled: pane.settings.sysmonShowDisk = checked
                    }
                }
            }

            // Current figures in the preview even while the widget is off.
            Component.onCompleted: if (pane.monitor) pane.monitor.refresh()
        }
    }
}
