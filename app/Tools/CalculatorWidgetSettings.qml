import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Tools
import Nimbrel.Settings

// The calculator's pane of the Widgets page: a working calculator of its own, scaled down,
// above the switch of the island's calculator tab.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    preview: WidgetPreviewBox {
        height: 210

        Item {
            objectName: "calculatorFrame"
            anchors.centerIn: parent
            width: 268 * 0.42
            height: 420 * 0.42

            CalculatorView {
                objectName: "previewCalculator"
                width: 268
                height: 420
                anchors.centerIn: parent
                scale: 0.42
            }
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("widgets.calc.footer")

                FormRow {
                    label: Loc.t("widgets.calc.enable")

                    Switch {
                        objectName: "calculatorEnabled"
                        checked: pane.settings !== null && pane.settings.calculatorEnabled
                        Accessible.name: Loc.t("widgets.calc.enable")
                        onToggled: pane.settings.calculatorEnabled = checked
                    }
                }
            }
        }
    }
}
