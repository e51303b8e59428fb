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
        radius: Theme.radiusSmall
        color: Theme.row
        border.color: Theme.rowEdge
    }
    NodeImage {
        node: root.ctl.node("avatar")
        x: 14; y: 12; width: 60; height: 60
        sourceSize.width: 2 * width  // decoded at twice its size: sharp on a dense screen
        sourceSize.height: 2 * height
    }
    NodeText {
        node: root.ctl.node("nameTxt")
        x: 88; y: 10; width: 200; height: 32
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    NodeText {
        node: root.ctl.node("levelTxt")
        x: 88; y: 44; width: 80; height: 28
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.fontSmall
        defaultColor: Theme.textMuted
    }
    NodeItem {
        node: root.ctl.node("xpBar")
        x: 170; y: 54; width: 110; height: 10
        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.track }
        Rectangle {
            width: parent.width * (root.ctl.node("xpBar").fill)
            height: parent.height
            radius: height / 2
            color: Theme.textAccent
        }
    }
    NodeText {
        node: root.ctl.node("chipsTxt")
        x: 290; y: 10; width: 110; height: 32
        font.pixelSize: Theme.fontBody
        defaultColor: Theme.textAccent
    }
    NodeText {
        node: root.ctl.node("statusTxt")
        x: 290; y: 44; width: 110; height: 28
        font.pixelSize: Theme.fontSmall
        defaultColor: Theme.positive
    }
    NodeText {
        node: root.ctl.node("seatsTxt")
        x: 405; y: 10; width: 60; height: 32
        font.pixelSize: Theme.fontSmall
    }
    NodeText {
        node: root.ctl.node("stakesTxt")
        x: 405; y: 44; width: 60; height: 28
        font.pixelSize: Theme.fontSmall
        defaultColor: Theme.textMuted
    }
    NodeText {
        node: root.ctl.node("timerTxt")
        x: 470; y: 26; width: 55; height: 32
        font.pixelSize: Theme.fontSmall
    }
    NodeItem {
        node: root.ctl.node("badge")
        x: 60; y: 8; width: 18; height: 18
        Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.notice }
    }
    NodeToggle {
        node: root.ctl.node("favourite")
        anchors.right: join.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        fontSize: Theme.fontSmall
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
        fontSize: Theme.fontSmall
    }
    NodeButton {
        id: remove
        node: root.ctl.node("btnRemove")
        ctl: root.ctl
        command: "remove"
        accessibleName: "Remove"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 52; height: 52
        fontSize: Theme.fontSmall
    }
}
