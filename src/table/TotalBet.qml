import QtQuick
import Quillora.Platform

// One amount: a plate with the currency's icon in its socket and the grouped amount beside
// it. The view covers the area it is made in; the plate stands at its node's position from
// that area's top-left corner (a flying chip moves it).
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
        // The plate's socket: a circle of the plate's height at its left end.
        readonly property real socket: height

        Image {
            anchors.fill: parent
            source: "qrc:/Art/pot_plate.png"
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            smooth: true
        }
        NodeImage {
            id: chips
            node: root.ctl.node("chipsIcon")
            x: (plate.socket - width) / 2
            y: (plate.height - height) / 2
            width: plate.socket * 0.8
            height: width
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fallback: "qrc:/Art/chip.png"
        }
        NodeImage {
            node: root.ctl.node("diamondIcon")
            x: chips.x
            y: chips.y
            width: chips.width
            height: chips.height
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fallback: "qrc:/Art/diamond.png"
        }
        NodeText {
            node: root.ctl.node("TotalBetText")
            x: plate.socket
            width: plate.width - plate.socket - Theme.spacingMedium
            height: plate.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.fontSmall
            font.bold: true
            shrinkToFit: true
        }
    }
}
