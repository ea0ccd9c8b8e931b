import QtQuick

// A control's help text that stays inside the island: declared inside the control, shown
// while `visible` (after the usual delay) with `text`. The tip itself (IslandTip, a Qt Quick
// Controls tool tip) is made the first time it is to show: until then neither the controls'
// module nor its style is loaded, and the closed island, which shows no help, never loads
// them.
Item {
    id: holder

    property string text
    // The tip once made (a child of the control).
    property QtObject tip: null

    width: 0
    height: 0
    onVisibleChanged: if (visible) make()
    Component.onCompleted: if (visible) make()

    function make() {
        if (tip || !parent)
            return
        const component = Qt.createComponent("IslandTip.qml")
        tip = component.createObject(parent, {
            text: Qt.binding(() => holder.text),
            visible: Qt.binding(() => holder.visible)
        })
    }
}
