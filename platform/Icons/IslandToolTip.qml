import QtQuick

// A control's help text that stays inside the island: declared inside the control, shown
// while `visible` (after the usual delay) with `text`. The tip itself (IslandTip, a Qt Quick
// Controls tool tip) is made the first time it is to show: until then neither the controls'
// module nor its style is loaded, and the closed island, which shows no help, never loads
// them. A tip opens in its control's window: while the control is in none (a view loaded
// on its own, or one taken out of its window) the tip is neither made nor shown.
Item {
    id: holder

    property string text
    // How long the pointer rests before the tip shows, in ms.
    property int delay: 600
    // The tip once made (a child of the control).
    property QtObject tip: null
    readonly property bool shown: visible && Window.window !== null

    width: 0
    height: 0
    onShownChanged: if (shown) make()
    Component.onCompleted: if (shown) make()

    function make() {
        if (tip || !parent || !shown)
            return
        const component = Qt.createComponent("IslandTip.qml")
        tip = component.createObject(parent, {
            text: Qt.binding(() => holder.text),
            delay: Qt.binding(() => holder.delay),
            visible: Qt.binding(() => holder.shown)
        })
    }
}
