import QtQuick
import Quillora.Platform

// One chip of the tag strip; the strip gives it its height, the text its width.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    width: label.implicitWidth + 40
    height: 48

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: height / 2
        color: Theme.chip
    }
    NodeText {
        id: label
        node: root.ctl.node("label")
        anchors.fill: parent
        font.pixelSize: Theme.fontSmall
    }
}
