pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The alert dialog. Button i carries the command of its place in the row.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property var commands: ["okay", "exit", "cancel", "quit", "playtournament", "okay", "okay", "kyc", "login"]
    readonly property var labels: ["OK", "Exit", "Cancel", "Quit", "Play", "OK", "OK", "Fill KYC", "Login"]
    readonly property var colours: ["#2e7d4f", "#b23b3b", "#55606e", "#b23b3b", "#2e7d4f", "#2e7d4f", "#2e7d4f", "#c28a1e", "#2f6db5"]

    MouseArea { anchors.fill: parent }  // modal: nothing behind it takes the press

    NodeItem {
        node: root.ctl.node("_blurBG")
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "black" }
    }
    NodeItem {
        node: root.ctl.node("playBG")
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#e0143b26" }
                GradientStop { position: 1; color: "#f0061a10" }
            }
        }
    }
    NodeItem {
        node: root.ctl.node("_rect")
        anchors.centerIn: parent
        width: 720
        height: 400

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "#1e2a36"
            border.color: "#f3d27a"
            border.width: 3
        }
        NodeText {
            node: root.ctl.node("Title")
            x: 40; y: 24; width: parent.width - 80; height: 56
            font.pixelSize: 34
            font.bold: true
            defaultColor: "#f3d27a"
        }
        NodeText {
            node: root.ctl.node("Msg")
            x: 40; y: 96; width: parent.width - 80; height: 180
            font.pixelSize: 26
            wrapMode: Text.WordWrap
        }
        NodeItem {
            node: root.ctl.node("ButtonObjs")
            x: 20; y: parent.height - 100; width: parent.width - 40; height: 72
            Row {
                anchors.centerIn: parent
                spacing: 24
                Repeater {
                    model: 9
                    NodeButton {
                        required property int index
                        node: root.ctl.node("btn" + index)
                        ctl: root.ctl
                        command: root.commands[index]
                        label: root.labels[index]
                        baseColor: root.colours[index]
                        width: 200
                        height: 64
                    }
                }
            }
        }
    }
}
