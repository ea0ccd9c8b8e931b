import QtQuick
import Nimbrel.Agent

// The glyph of a session state (its raw name). A new state shows a new glyph, which starts
// its own animation.
Item {
    id: icon

    property string agentState: "idle"
    property real size: 12
    property color color: "white"

    implicitWidth: size
    implicitHeight: size

    Loader {
        anchors.fill: parent
        sourceComponent: ({
            "working": working,
            "waiting": waiting,
            "done": done,
            "idle": idle
        })[AgentStyle.glyph(icon.agentState)]
    }

    Component {
        id: working
        AgentWorkingIcon { size: icon.size; color: icon.color }
    }
    Component {
        id: waiting
        AgentWaitingIcon { size: icon.size; color: icon.color }
    }
    Component {
        id: done
        AgentDoneIcon { size: icon.size; color: icon.color }
    }
    Component {
        id: idle
        AgentIdleIcon { size: icon.size; color: icon.color }
    }
}
