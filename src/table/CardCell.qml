import QtQuick
import Quillora.Platform
import Quillora.Table

// One card: its glow, the picture (face or back), the dimming and the sheen. The view covers
// the area it is made in; the card stands at its node's position from that area's top-left
// corner, at the template's size or at the size the controller gives (others' cards), and
// turns and scales about its centre.
Item {
    id: root
    required property CardController ctl
    implicitWidth: Theme.cardWidth
    implicitHeight: Theme.cardHeight

    readonly property Node picture: root.ctl.node("card_img")

    NodeItem {
        id: card
        node: root.ctl
        width: root.ctl.size.width > 0 ? root.ctl.size.width : Theme.cardWidth
        height: root.ctl.size.height > 0 ? root.ctl.size.height : Theme.cardHeight
        readonly property real corner: width * 0.08

        // A rim of light round the card (the picture is the card's size scaled by 1.2), drawn
        // twice over so that it reads at a glance on the felt.
        NodeImage {
            id: glow
            node: root.ctl.node("cardGlow")
            anchors.centerIn: parent
            width: card.width * 1.2
            height: card.height * 1.2
            fillMode: Image.Stretch
            Image {
                anchors.fill: parent
                source: glow.node.sprite
                smooth: true
            }
        }

        NodeImage {
            node: root.picture
            anchors.fill: parent
            fillMode: Image.Stretch
            Rectangle {
                anchors.fill: parent
                radius: card.corner
                color: Theme.cardDim
                visible: root.picture.kind === "dimmed"
            }
        }

        // The sheen over a face.
        NodeImage {
            node: root.ctl.node("shineObj")
            anchors.fill: parent
            fillMode: Image.Stretch
        }
    }
}
