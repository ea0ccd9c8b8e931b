import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Tools
import Nimbrel.Settings

// The translator's panel: the two language menus with the swap button, the input box with
// paste and clear, and the result with its spinner and copy button. It keeps nothing of its
// own: the text and the result are the controller's, the languages the settings'.
// Every change of the input or of a language asks the controller again; the controller
// waits for the text to rest before it sends anything.
Item {
    id: root

    property Settings settings: null
    property TranslateController translator: null

    signal close()

    readonly property string from: settings ? settings.translateFrom : "auto"
    readonly property string to: settings ? settings.translateTarget : "vi"
    readonly property string input: translator ? translator.input : ""
    readonly property string output: translator ? translator.output : ""

    function retranslate() {
        if (translator)
            translator.translate(translator.input, from, to)
    }

    onInputChanged: retranslate()
    onFromChanged: retranslate()
    onToChanged: retranslate()

    component LangMenu: Item {
        id: menuRoot

        property string code
        property bool includeAuto
        signal chosen(string code)

        implicitHeight: label.implicitHeight + 10
        // The width that shows the whole label: flag, name, chevron and 10 on either side.
        readonly property real need: Math.ceil(flag.implicitWidth + langName.implicitWidth
                                               + chevron.width + 2 * label.spacing + 20)

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.10)
        }
        Row {
            id: label

            anchors.centerIn: parent
            spacing: 5

            Text {
                id: flag

                anchors.verticalCenter: parent.verticalCenter
                text: TransLangs.flag(menuRoot.code)
                font.pixelSize: 13
                color: "white"
            }
            Text {
                id: langName

                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, menuRoot.width - (menuRoot.need - implicitWidth))
                text: { Loc.language; return TransLangs.name(menuRoot.code) }
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
            Icon {
                id: chevron

                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: 8
                color: "white"
            }
        }
        TapHandler {
            onTapped: menu.popup(menuRoot, 0, menuRoot.height)
        }
        Menu {
            id: menu

            Instantiator {
                model: { Loc.language; return TransLangs.entries(menuRoot.includeAuto) }
                delegate: MenuItem {
                    required property var modelData

                    text: modelData.text
                    onTriggered: menuRoot.chosen(modelData.code)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }

    component IconButton: Item {
        id: button

        property string symbol
        signal clicked()

        width: 22
        height: 22

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Icon {
            anchors.centerIn: parent
            name: button.symbol
            size: 12
            color: Qt.rgba(1, 1, 1, 0.65)
        }
        TapHandler {
            onTapped: button.clicked()
        }
    }

    Column {
        anchors.fill: parent
        spacing: 8

        Item {
            id: langRow

            width: parent.width
            height: 26

            // The menus share the row around the swap button: halves when both names fit
            // in half, else the longer name takes what it needs and the other the rest (or,
            // when both cannot fit, each a share in proportion to its need).
            readonly property real room: width - swap.width - 16
            readonly property real fromWidth: {
                const a = fromMenu.need, b = toMenu.need, half = room / 2
                if (a <= half && b <= half)
                    return half
                if (a + b <= room)
                    return a > half ? a : room - b
                return room * a / (a + b)
            }

            LangMenu {
                id: fromMenu

                objectName: "fromMenu"
                anchors.left: parent.left
                anchors.right: swap.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                code: root.from
                includeAuto: true
                onChosen: code => root.settings.translateFrom = code
            }
            Item {
                id: swap

                objectName: "swapButton"
                x: langRow.fromWidth + 8
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 24
                enabled: root.from !== "auto"
                opacity: enabled ? 1 : 0.5

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.14)
                }
                Icon {
                    anchors.centerIn: parent
                    name: "arrow.left.arrow.right"
                    size: 12
                    color: "white"
                }
                TapHandler {
                    onTapped: root.translator.swapLanguages(root.settings)
                }
            }
            LangMenu {
                id: toMenu

                objectName: "toMenu"
                anchors.left: swap.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                code: root.to
                includeAuto: false
                onChosen: code => root.settings.translateTo = code
            }
        }

        Rectangle {
            id: inputBox

            width: parent.width
            height: (parent.height - langRow.height - divider.height - 3 * parent.spacing) / 2
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)

            Text {
                anchors.fill: editor
                anchors.margins: 2
                leftPadding: 6
                rightPadding: 6
                topPadding: 8
                visible: root.input === ""
                text: Loc.t("translate.inputPlaceholder")
                font.pixelSize: 13
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Flickable {
                id: editor

                anchors.fill: parent
                anchors.margins: 8
                anchors.bottomMargin: 30
                contentHeight: area.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextArea.flickable: TextArea {
                    id: area

                    objectName: "input"
                    text: root.input
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.pixelSize: 13
                    color: "white"
                    selectionColor: Qt.rgba(1, 1, 1, 0.3)
                    padding: 2
                    background: null
                    onTextChanged: if (root.translator && text !== root.translator.input)
                        root.translator.input = text
                    Keys.onEscapePressed: root.close()
                }
            }
            Row {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6
                spacing: 6

                IconButton {
                    objectName: "pasteButton"
                    symbol: "doc.on.clipboard"
                    onClicked: root.translator.pasteInput()
                }
                IconButton {
                    objectName: "clearButton"
                    visible: root.input !== ""
                    symbol: "xmark.circle.fill"
                    onClicked: root.translator.input = ""
                }
            }
        }

        Rectangle {
            id: divider

            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        Column {
            width: parent.width
            height: inputBox.height
            spacing: 6

            Item {
                width: parent.width
                height: 18

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Text {
                        objectName: "resultTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: { Loc.language; root.output; return root.translator ? root.translator.resultTitle(root.to) : "" }
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                    BusyIndicator {
                        objectName: "spinner"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        visible: running
                        running: root.translator !== null && root.translator.loading
                    }
                }
                Item {
                    objectName: "copyButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    visible: root.output !== ""

                    Icon {
                        anchors.centerIn: parent
                        name: "doc.on.doc"
                        size: 11
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                    TapHandler {
                        onTapped: root.translator.copyResult()
                    }
                }
            }
            Flickable {
                width: parent.width
                height: parent.height - 24
                contentHeight: result.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                TextEdit {
                    id: result

                    objectName: "result"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    readonly property bool failed: root.translator !== null && root.translator.failed
                    text: failed ? Loc.t("translate.failed") : root.output
                    font.pixelSize: failed ? 12 : 14
                    color: failed ? "#ff9f0a" : "white"
                    selectionColor: Qt.rgba(1, 1, 1, 0.3)
                }
            }
        }
    }
}
