import QtQuick
import Quillora.Platform

// The design canvas: main screens, overlays, toast.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    width: 1280
    height: 720

    NodeItem {
        node: root.ctl.node("screens")
        anchors.fill: parent
        NodeChildren { node: root.ctl.node("screens"); anchors.fill: parent }
    }
    NodeItem {
        node: root.ctl.node("overlays")
        anchors.fill: parent
        NodeChildren { node: root.ctl.node("overlays"); anchors.fill: parent }
    }
    NodeItem {
        id: toast
        node: root.ctl.node("toast")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        width: Math.min(900, toastText.implicitWidth + 2 * Theme.spacingHuge)
        height: 56
        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.toast }
        Text {
            id: toastText
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingLarge
            anchors.rightMargin: Theme.spacingLarge
            text: toast.node ? toast.node.text : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
