import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// The preview window of a tray file; what it shows is decided by `preview`
// (FilePreviewWindow).
Window {
    id: window

    property var preview: null

    width: 560
    height: 460
    minimumWidth: 280
    minimumHeight: 220
    // A window like any other: one opened after it (the settings, say) comes up over it.
    flags: Qt.Window
    color: "#1c1c1e"
    title: preview !== null ? preview.fileName : ""

    // Image: the picture, fitted. A new file gets a new picture item (one holder loads one
    // file).
    Repeater {
        model: window.preview !== null && window.preview.showsImage && window.visible
               ? [window.preview.url] : []

        delegate: FileThumb {
            required property var modelData

            objectName: "picture"
            x: 8
            y: 8
            width: window.width - 16
            height: window.height - 16
            url: modelData
            fill: false
            corner: 4
            maxSide: 1600
        }
    }

    // Plain text, as far as it was read.
    ScrollView {
        anchors.fill: parent
        anchors.margins: 12
        visible: window.preview !== null && window.preview.showsText

        TextArea {
            objectName: "text"
            readOnly: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: 12
            text: window.preview !== null ? window.preview.text
                                            + (window.preview.textCut ? "\n…" : "") : ""
            background: null
        }
    }

    // PDF, where Qt's module for it is installed.
    Loader {
        anchors.fill: parent
        active: window.preview !== null && window.preview.showsPdf && window.visible
        source: "qrc:/qt/qml/Nimbrel/FileTray/PdfPreview.qml"
        onLoaded: item.source = Qt.binding(() => window.preview.url)
    }

    // Audio and video play at once.
    Loader {
        anchors.fill: parent
        active: window.preview !== null && (window.preview.showsVideo || window.preview.showsAudio)
                && window.visible
        sourceComponent: MediaPreview {
            source: window.preview.url
            video: window.preview.showsVideo
            name: window.preview.fileName
        }
    }

    // Anything else: what it is, and a way to open it.
    Column {
        objectName: "other"
        anchors.centerIn: parent
        visible: window.preview !== null && window.preview.showsOther
        spacing: 10

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64

            FileThumb {
                id: otherIcon

                anchors.fill: parent
                url: window.preview !== null && window.preview.showsOther ? window.preview.url : ""
                maxSide: 0
            }
            Icon {
                anchors.centerIn: parent
                visible: !otherIcon.hasIcon
                name: otherIcon.symbol
                size: 56
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, window.width - 40)
            text: window.preview !== null ? window.preview.fileName : ""
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideMiddle
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.preview !== null ? window.preview.sizeText : ""
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
        Button {
            objectName: "open"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("trayfiles.previewOpen")
            onClicked: window.preview.openFile()
        }
    }
}
