pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The server chooser: one button per server type, the chosen one highlighted.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    MouseArea { anchors.fill: parent }  // modal
    Rectangle { anchors.fill: parent; color: "#b0000000" }

    NodeItem {
        node: root.ctl.node("_rect")
        anchors.centerIn: parent
        width: 560
        height: 340

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "#1e2a36"
            border.color: "#f3d27a"
            border.width: 3
        }
        NodeText {
            node: root.ctl.node("Title")
            x: 30; y: 24; width: parent.width - 60; height: 50
            font.pixelSize: 32
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            defaultColor: "#f3d27a"
        }
        Row {
            y: 110
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 30
            Repeater {
                model: 2
                NodeButton {
                    required property int index
                    node: root.ctl.node("choice" + index)
                    ctl: root.ctl
                    command: "choose:" + index
                    baseColor: node ? node.color : "#55606e"
                    width: 220
                    height: 70
                }
            }
        }
        NodeButton {
            node: root.ctl.node("confirm")
            ctl: root.ctl
            command: "confirm"
            baseColor: "#c28a1e"
            width: 260
            height: 70
            x: (parent.width - width) / 2
            y: parent.height - 100
        }
    }
}
