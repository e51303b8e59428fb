pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// One seat of the practice table: the avatar in the seat frame with the turn ring over its
// window, the balance on the frame's plate, the last action's mark, the dealer button and
// the hole cards. The local player's seat (kind "local") has the gold frame and its cards
// stand large beside it; a robot's cards peek out from behind its frame.
// The frame is 124 x 146 (its art at twice that): the avatar window is a circle of radius
// 42 round (62, 55), the plate's text area runs from (10, 111) to (114, 139).
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    readonly property bool local: ctl.kind === "local"
    readonly property real frameWidth: 124
    readonly property real frameHeight: 146
    implicitWidth: local ? 310 : frameWidth
    implicitHeight: frameHeight
    width: implicitWidth
    height: implicitHeight

    NodeItem {
        id: seat
        node: root.ctl.node("_playerBG")
        anchors.fill: parent

        NodeItem {
            node: root.ctl.node("winnerGlow")
            x: -24
            y: -24
            width: 172
            height: 194
            Picture {  // never scaled: blitted (see Picture)
                anchors.fill: parent
                source: "qrc:/Art/glow_winner.png"
                smooth: false
            }
        }
        NodeItem {
            node: root.ctl.node("turnGlow")
            x: -24
            y: -24
            width: 172
            height: 194
            Picture {  // never scaled: blitted (see Picture)
                anchors.fill: parent
                source: "qrc:/Art/glow_turn.png"
                smooth: false
            }
        }
        // A robot holds its cards behind its frame, on the side towards the table.
        NodeItem {
            id: robotCards
            node: root.local ? null : root.ctl.node("tmpCardParent")
            visible: !root.local
            x: node && node.kind === "left" ? -56 : 70
            y: -12
            width: 1
            height: 1
            NodeChildren {
                anchors.fill: parent
                node: robotCards.node
            }
        }
        NodeItem {
            id: avatar
            node: root.ctl.node("avatarArea")
            x: 20
            y: 13
            width: 84
            height: 84
            NodeChildren {
                anchors.fill: parent
                node: avatar.node
            }
        }
        NodeItem {
            node: root.ctl.node("frame")
            width: root.frameWidth
            height: root.frameHeight
            Picture {  // never scaled: blitted (see Picture)
                anchors.fill: parent
                source: root.local ? "qrc:/Art/seat_frame_local.png" : "qrc:/Art/seat_frame_robot.png"
                smooth: false
            }
        }
        // The turn ring over the frame's own ring: the share of the turn gone, in a colour
        // that C++ gives as a blend from calm to urgent.
        NodeItem {
            id: ring
            node: root.ctl.node("Filledimg")
            x: 10
            y: 3
            width: 104
            height: 104
            WedgePicture {
                anchors.fill: parent
                source: "qrc:/Art/timer_ring.png"
                fill: ring.node ? ring.node.fill : 0
                tint: Theme.mix(Theme.timerCalm, Theme.timerUrgent,
                                ring.node && ring.node.value !== undefined ? Number(ring.node.value) : 0)
            }
        }
        NodeText {
            node: root.ctl.node("userChips")
            x: 14
            y: 111
            width: 96
            height: 28
            defaultColor: Theme.chipsText
            shrinkToFit: true
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        // The mark of the last action, across the foot of the avatar window.
        Repeater {
            model: [
                { name: "callObj", art: "qrc:/Art/mark_call.png" },
                { name: "checkObj", art: "qrc:/Art/mark_check.png" },
                { name: "foldObj", art: "qrc:/Art/mark_fold.png" },
                { name: "blindObj", art: "qrc:/Art/mark_blind.png" }
            ]
            delegate: NodeItem {
                id: mark
                required property var modelData
                node: root.ctl.node(modelData.name)
                x: (root.frameWidth - width) / 2
                y: 82
                width: 84
                height: 30
                Image {
                    anchors.fill: parent
                    source: mark.modelData.art
                    sourceSize.width: 168
                    sourceSize.height: 60
                    smooth: true
                }
            }
        }
        // The dealer button on the frame's edge, on the side away from the local player's
        // cards.
        NodeItem {
            node: root.ctl.node("dealerIcon")
            x: root.local ? -6 : root.frameWidth - 34
            y: 70
            width: 40
            height: 40
            Image {
                anchors.fill: parent
                source: "qrc:/Art/dealer_button.png"
                sourceSize.width: 80
                sourceSize.height: 80
                smooth: true
            }
        }
        // The local player's cards stand beside the frame.
        NodeItem {
            id: localCards
            node: root.local ? root.ctl.node("tmpCardParent") : null
            visible: root.local
            x: root.frameWidth + 8
            y: -6
            width: 1
            height: 1
            NodeChildren {
                anchors.fill: parent
                node: localCards.node
            }
        }
    }
    // The bet counter; the table places it towards the pot (the node's offset).
    NodeItem {
        id: bet
        node: root.ctl.node("betSlot")
        x: (root.frameWidth - width) / 2
        y: root.frameHeight + 6
        width: Theme.counterWidth
        height: Theme.counterHeight
        NodeChildren {
            anchors.fill: parent
            node: bet.node
        }
    }
    // Chips in flight to the bet counter, from the middle of the seat.
    NodeItem {
        id: chips
        node: root.ctl.node("chipLayer")
        x: (root.frameWidth - width) / 2
        y: (root.frameHeight - height) / 2
        width: Theme.counterWidth
        height: Theme.counterHeight
        NodeChildren {
            anchors.fill: parent
            node: chips.node
            buildHidden: true  // the seat's kept chips
        }
    }
}
