import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Weather
import Nimbrel.Settings

// The weather widget of the nook: the card of the current weather (symbol and
// temperature, condition, place and the detail rows), a message when nothing could be
// loaded, or a spinner while the first data is on its way. With the theme background the
// card sits on the weather's gradient and, when animated, its sky.
Item {
    id: root

    property WeatherController weather: null
    property Settings settings: null

    WeatherCard {
        id: card

        weather: root.weather
        settings: root.settings
    }

    Component.onCompleted: card.appeared()

    // The theme background: a layer inset by 5 points, rounded, with its own shadow.
    Item {
        anchors.fill: parent
        anchors.margins: 5
        visible: card.state === WeatherCard.Card && card.themeBackground

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.18)
        }

        WeatherScene {
            objectName: "cardSky"
            anchors.fill: parent
            code: card.code
            isDay: card.isDay
            animated: card.animated
            running: parent.visible
            cornerRadius: 16
        }
    }

    Row {
        objectName: "card"
        anchors.centerIn: parent
        visible: card.state === WeatherCard.Card
        spacing: 14

        Column {
            id: lead

            anchors.verticalCenter: parent.verticalCenter

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.symbol
                size: 30
                color: card.symbolColor
                Accessible.name: card.condition
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.temperature
                color: "white"
                font.pixelSize: 26
                font.weight: Font.DemiBold
                style: card.themeBackground ? Text.Raised : Text.Normal
                styleColor: Qt.rgba(0, 0, 0, 0.25)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            id: details

            // The card's width less its padding, the gap and the symbol's column.
            readonly property real room: root.width - 28 - 14 - lead.width

            FontMetrics {
                id: metricFont

                font.pixelSize: 11
            }

            spacing: 3
            width: Math.min(implicitWidth, room)

            // The condition takes the form its room allows: one line at its size, or a
            // little smaller, or two lines broken between words in the city line's place, or
            // none where a word of it is wider than the room (the symbol tells the weather).
            // The column is as wide as its widest line needs, within the room.
            Text {
                id: condition

                readonly property var form: card.conditionForm(text, Qt.font({
                                                                    pixelSize: 12,
                                                                    weight: Font.Medium
                                                                }), details.room)

                objectName: "condition"
                visible: form.lines > 0
                width: Math.min(implicitWidth, details.room)
                text: card.condition
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.9)
                font.pixelSize: form.pixelSize
                font.weight: Font.Medium
                wrapMode: form.lines > 1 ? Text.WordWrap : Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: Math.max(1, form.lines)
            }
            Text {
                objectName: "city"
                width: Math.min(implicitWidth, details.room)
                visible: card.city !== "" && condition.form.showsCity
                text: card.city
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 10
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                width: 1
                height: 1
            }
            Repeater {
                objectName: "metrics"
                model: card.metrics

                Row {
                    required property var modelData
                    spacing: 5

                    Item {
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter

                        Icon {
                            anchors.centerIn: parent
                            name: modelData.symbol
                            size: 10
                            color: modelData.color
                        }
                    }
                    // A reading takes the form its room allows: the whole line; its value
                    // above its words (the air quality's band, another reading's name)
                    // where the card has the width and the height; else the value alone
                    // beside the symbol. Its lines never break inside a word.
                    Text {
                        id: reading

                        readonly property real room: details.room - 19
                        // The card's height less its padding and its column with this
                        // reading on one line.
                        readonly property real spare: root.height - 16 - details.implicitHeight
                                                      + parent.height
                                                      - Math.max(14, valueLine.implicitHeight)
                        readonly property bool split: modelData.band !== ""
                        readonly property int form: split
                                                    ? card.readingForm(room, spare,
                                                                       needs(modelData.text),
                                                                       Math.max(needs(modelData.value),
                                                                                needs(modelData.band)),
                                                                       bandLine.implicitHeight)
                                                    : WeatherCard.Line

                        function needs(s) {
                            return Math.ceil(metricFont.advanceWidth(s)) + 1;
                        }

                        objectName: "reading"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(form === WeatherCard.Stacked
                                        ? Math.max(needs(modelData.value), needs(modelData.band))
                                        : needs(text), room)
                        text: form === WeatherCard.Stacked ? modelData.value + "\n" + modelData.band
                            : form === WeatherCard.Value ? modelData.value : modelData.text
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 11
                        // A reading with no words to split off wraps between words only.
                        wrapMode: split ? Text.NoWrap : Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.name: modelData.text

                        // Unshown: the heights of the reading's one line and of the line
                        // the band's words add below it.
                        Text {
                            id: valueLine

                            visible: false
                            text: modelData.band ? modelData.value : modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                        Text {
                            id: bandLine

                            visible: false
                            text: modelData.band ? modelData.band : ""
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "failed"
        anchors.centerIn: parent
        visible: card.state === WeatherCard.Failed
        spacing: 6

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud.slash"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("statusbar.weatherFailed")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
        }
        Rectangle {
            id: tryAgain

            objectName: "tryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            width: tryAgainText.implicitWidth + 20
            height: 22
            radius: 11
            color: Qt.rgba(1, 1, 1, tryAgainArea.containsMouse ? 0.24 : 0.14)
            Accessible.role: Accessible.Button
            Accessible.name: tryAgainText.text
            Accessible.onPressAction: card.tryAgain()

            Text {
                id: tryAgainText

                anchors.centerIn: parent
                text: Loc.t("statusbar.weatherTryAgain")
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            MouseArea {
                id: tryAgainArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: card.tryAgain()
            }
        }
    }

    // Made the first time the weather loads, and kept.
    Loader {
        readonly property bool loading: card.state === WeatherCard.Loading

        anchors.centerIn: parent
        active: false
        visible: loading
        source: "WeatherSpinner.qml"
        onLoadingChanged: if (loading) active = true
        Component.onCompleted: if (loading) active = true
    }
}
