import QtQuick
import Quillora.Platform

// A main screen without its own layout yet: a felt-coloured page with its name.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Backdrop {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.feltTop }
            GradientStop { position: 1; color: Theme.feltBottom }
        }
    }
    NodeText {
        node: root.ctl.node("titleTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        width: 600
        height: 60
        font.pixelSize: Theme.fontHeading
        font.weight: Font.Bold
        defaultColor: Theme.textAccent
        Accessible.role: Accessible.Heading
    }
    NodeChildren { node: root.ctl; anchors.fill: parent }
}
