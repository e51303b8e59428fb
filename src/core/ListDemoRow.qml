import QtQuick
import Quillora.Platform

// One player row of the list demo; the list gives it its width.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    width: 800
    height: 84

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 10
        color: "#1e2a36"
        border.color: "#2f4152"
    }
    NodeImage {
        node: root.ctl.node("avatar")
        x: 14; y: 12; width: 60; height: 60
    }
    NodeText {
        node: root.ctl.node("nameTxt")
        x: 88; y: 10; width: 200; height: 32
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 24
        font.bold: true
    }
    NodeText {
        node: root.ctl.node("levelTxt")
        x: 88; y: 44; width: 80; height: 28
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 18
        defaultColor: "#9fb3c8"
    }
    NodeItem {
        node: root.ctl.node("xpBar")
        x: 170; y: 54; width: 110; height: 10
        Rectangle { anchors.fill: parent; radius: 5; color: "#34495e" }
        Rectangle {
            width: parent.width * (root.ctl.node("xpBar").fill)
            height: parent.height
            radius: 5
            color: "#f3d27a"
        }
    }
    NodeText {
        node: root.ctl.node("chipsTxt")
        x: 290; y: 10; width: 110; height: 32
        font.pixelSize: 22
        defaultColor: "#f3d27a"
    }
    NodeText {
        node: root.ctl.node("statusTxt")
        x: 290; y: 44; width: 110; height: 28
        font.pixelSize: 18
        defaultColor: "#7fd18b"
    }
    NodeText {
        node: root.ctl.node("seatsTxt")
        x: 405; y: 10; width: 60; height: 32
        font.pixelSize: 20
    }
    NodeText {
        node: root.ctl.node("stakesTxt")
        x: 405; y: 44; width: 60; height: 28
        font.pixelSize: 18
        defaultColor: "#9fb3c8"
    }
    NodeText {
        node: root.ctl.node("timerTxt")
        x: 470; y: 26; width: 55; height: 32
        font.pixelSize: 18
    }
    NodeItem {
        node: root.ctl.node("badge")
        x: 60; y: 8; width: 18; height: 18
        Rectangle { anchors.fill: parent; radius: 9; color: "#e0533d" }
    }
    NodeToggle {
        node: root.ctl.node("favourite")
        anchors.right: join.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        fontSize: 18
    }
    NodeButton {
        id: join
        node: root.ctl.node("btnJoin")
        ctl: root.ctl
        command: "join"
        anchors.right: remove.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 100; height: 52
        fontSize: 20
    }
    NodeButton {
        id: remove
        node: root.ctl.node("btnRemove")
        ctl: root.ctl
        command: "remove"
        baseColor: "#b23b3b"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 52; height: 52
        fontSize: 20
    }
}
