import QtQuick
import Quillora.Platform

// A main screen without its own layout yet: a felt-coloured page with its name.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1d5c3a" }
            GradientStop { position: 1; color: "#0b2e1c" }
        }
    }
    NodeText {
        node: root.ctl.node("titleTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        width: 600
        height: 60
        font.pixelSize: 40
        defaultColor: "#f3d27a"
    }
    NodeChildren { node: root.ctl; anchors.fill: parent }
}
