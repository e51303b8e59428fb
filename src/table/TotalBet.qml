import QtQuick
import Quillora.Platform

// One amount: a plate with the currency's icon and the grouped amount. The view covers the
// area it is made in; the plate stands at its node's position from that area's top-left
// corner (a flying chip moves it).
Item {
    id: root
    required property Controller ctl
    implicitWidth: Theme.counterWidth
    implicitHeight: Theme.counterHeight

    NodeItem {
        id: plate
        node: root.ctl
        width: Theme.counterWidth
        height: Theme.counterHeight

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.counter
            border.width: Theme.edgeThin
            border.color: Theme.counterEdge
        }
        NodeImage {
            id: chips
            node: root.ctl.node("chipsIcon")
            x: -Theme.edgeThick
            anchors.verticalCenter: parent.verticalCenter
            width: plate.height + Theme.spacingSmall
            height: width
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fallback: "qrc:/Art/chip.png"
        }
        NodeImage {
            node: root.ctl.node("diamondIcon")
            x: chips.x
            anchors.verticalCenter: parent.verticalCenter
            width: chips.width
            height: chips.height
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fallback: "qrc:/Art/diamond.png"
        }
        NodeText {
            node: root.ctl.node("TotalBetText")
            anchors.left: chips.right
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingMedium
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.fontSmall
            font.bold: true
            shrinkToFit: true
        }
    }
}
