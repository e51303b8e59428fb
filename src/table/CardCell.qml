pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform
import Quillora.Table

// One card: its glow, the picture (face or back), the dimming and the shine. The view covers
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

        // A soft halo of three rings, widest and faintest outside.
        NodeItem {
            node: root.ctl.node("cardGlow")
            anchors.fill: parent
            anchors.margins: -card.width * 0.09
            Repeater {
                model: 3
                Rectangle {
                    id: halo
                    required property int index
                    readonly property real ring: card.width * 0.03
                    anchors.fill: parent
                    anchors.margins: halo.index * halo.ring
                    radius: card.corner + (3 - halo.index) * halo.ring
                    color: Theme.clear
                    border.width: halo.ring * 1.2
                    border.color: halo.index === 2 ? Theme.cardGlow : Theme.cardGlowSoft
                }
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

        // A band of light across the upper half of the face.
        NodeItem {
            node: root.ctl.node("shineObj")
            anchors.fill: parent
            anchors.margins: card.corner * 0.5
            clip: true
            Rectangle {
                width: parent.width * 0.45
                height: parent.height * 1.6
                x: parent.width * 0.15
                y: -parent.height * 0.55
                rotation: 30
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.clear }
                    GradientStop { position: 0.5; color: Theme.cardShine }
                    GradientStop { position: 1; color: Theme.clear }
                }
            }
        }
    }
}
