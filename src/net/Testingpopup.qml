pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The server chooser: one button per server type, the chosen one marked, and Connect.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    ModalPanel {
        ctl: root.ctl
        panel: root.ctl.node("_rect")
        title: root.ctl.node("Title")
        panelWidth: 600
        panelHeight: 340

        Row {
            y: 110
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingLarge
            Repeater {
                model: 2
                NodeButton {
                    required property int index
                    node: root.ctl.node("choice" + index)
                    ctl: root.ctl
                    command: "choose:" + index
                    width: 240
                    height: 72
                }
            }
        }
        NodeButton {
            node: root.ctl.node("confirm")
            ctl: root.ctl
            command: "confirm"
            width: 260
            height: Theme.buttonHeight
            x: (parent.width - width) / 2
            y: parent.height - height - Theme.spacingLarge
        }
    }
}
