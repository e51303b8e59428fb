pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The stake popup: the blinds over a slider of stakes, the table size, and play.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    ModalPanel {
        ctl: root.ctl
        dimmer: root.ctl.node("_blurBG")
        panel: root.ctl.node("popupObj")
        title: root.ctl.node("titleText")
        closeButton: root.ctl.node("btnClose")
        keepTop: Theme.topBarHeight  // the player's name and balances stay in view
        panelWidth: 880
        panelHeight: 584

        // ---- the stake ----
        Rectangle {  // its card
            id: stakeCard
            x: Theme.spacingHuge
            y: 86
            width: parent.width - 2 * Theme.spacingHuge
            height: 220
            radius: Theme.radiusMedium
            color: Theme.row
            border.color: Theme.rowEdge
            border.width: Theme.edgeThin
        }
        NodeText {
            node: root.ctl.node("stakeCaption")
            x: stakeCard.x
            y: stakeCard.y + 10
            width: stakeCard.width
            height: 24
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Bold
            font.letterSpacing: 3
            defaultColor: Theme.textMuted
        }
        Rectangle {  // the blinds' pill
            id: pill
            width: 440
            height: 64
            x: (parent.width - width) / 2
            y: stakeCard.y + 38
            radius: height / 2
            color: Theme.fieldBox
            border.color: Theme.panelEdge
            border.width: Theme.edgeThin
        }
        NodeImage {
            node: root.ctl.node("stakeIcon")
            x: pill.x + 9
            y: pill.y + 4
            width: 56
            height: 56
            sourceSize.width: 120
            sourceSize.height: 120
        }
        NodeText {
            node: root.ctl.node("stakesValue")
            x: pill.x + 80
            y: pill.y
            width: pill.width - 110
            height: pill.height
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            shrinkToFit: true
        }
        NodeButton {
            node: root.ctl.node("minus")
            ctl: root.ctl
            command: "minus"
            accessibleName: "Lower stake"
            kind: "secondary"
            fontSize: Theme.fontHeading
            x: stakeCard.x + Theme.spacingLarge
            y: stakeCard.y + 142
            width: 64
            height: 64
        }
        NodeSlider {
            id: slider
            node: root.ctl.node("slider")
            knob: root.ctl.node("handleIcon")
            from: 0
            to: Math.max(1, slider.node.options.length - 1)
            stepSize: 1
            snapMode: 1  // Slider.SnapAlways
            knobSize: 60
            x: stakeCard.x + 104
            y: stakeCard.y + 138
            width: stakeCard.width - 208
            height: 72
        }
        NodeButton {
            node: root.ctl.node("plus")
            ctl: root.ctl
            command: "plus"
            accessibleName: "Raise stake"
            kind: "secondary"
            fontSize: Theme.fontHeading
            x: stakeCard.x + stakeCard.width - width - Theme.spacingLarge
            y: stakeCard.y + 142
            width: 64
            height: 64
        }
        Rectangle {  // the bubble over the knob
            id: bubble
            width: Math.max(96, bubbleText.implicitWidth + 2 * Theme.spacingMedium)
            height: 30
            readonly property real knobCentre: slider.x + slider.knobSize / 2
                + slider.position * (slider.width - slider.knobSize)
            x: Math.max(stakeCard.x, Math.min(stakeCard.x + stakeCard.width - width,
                                              knobCentre - width / 2))
            y: slider.y - height + 2
            radius: height / 2
            color: Theme.fieldBox
            border.color: Theme.rowEdge
            border.width: 1
        }
        NodeText {
            id: bubbleText
            node: root.ctl.node("maxValue")
            x: bubble.x
            y: bubble.y
            width: bubble.width
            height: bubble.height
            font.pixelSize: Theme.fontMinimum + 2
            font.weight: Font.Medium
            defaultColor: Theme.textMuted
        }

        // ---- the table size ----
        NodeText {
            node: root.ctl.node("seatCaption")
            x: stakeCard.x
            y: 318
            width: stakeCard.width
            height: 24
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Bold
            font.letterSpacing: 3
            defaultColor: Theme.textMuted
        }
        // A table seen from above: the felt, its rail and one mark per seat, the player's at
        // the bottom.
        component TablePicture: Item {
            id: picture
            property int seats: 3
            property bool lit: true
            width: 92
            height: 52
            opacity: lit ? 1 : 0.45
            Rectangle {
                x: 10
                y: 9
                width: parent.width - 20
                height: parent.height - 18
                radius: height / 2
                color: Theme.feltBottom
                border.color: Theme.accent
                border.width: Theme.edgeThick
            }
            Repeater {
                model: picture.seats
                Rectangle {
                    required property int index
                    readonly property real angle: Math.PI / 2 + index * 2 * Math.PI / picture.seats
                    width: 10
                    height: 10
                    radius: 5
                    x: picture.width / 2 + (picture.width / 2 - 5) * Math.cos(angle) - 5
                    y: picture.height / 2 + (picture.height / 2 - 5) * Math.sin(angle) - 5
                    color: index === 0 ? Theme.textAccent : Theme.text
                    border.color: Theme.shadow
                    border.width: 1
                }
            }
        }
        component SeatRow: NodeItem {
            id: seatRow
            property string prefix: ""
            property string command: ""
            property bool locks: false
            x: (parent.width - width) / 2
            y: 348
            width: 3 * 220 + 2 * Theme.spacingLarge
            height: 112
            Row {
                spacing: Theme.spacingLarge
                Repeater {
                    model: 3
                    NodeButton {
                        id: seat
                        required property int index
                        node: root.ctl.node(seatRow.prefix + index)
                        ctl: root.ctl
                        command: seatRow.command + index
                        fontSize: Theme.fontLarge
                        labelTopMargin: 60
                        width: 220
                        height: 112
                        TablePicture {
                            seats: [3, 5, 9][seat.index]
                            lit: seat.litNow
                            x: (seat.width - width) / 2
                            y: 12
                        }
                        NodeImage {
                            node: seatRow.locks ? root.ctl.node("userSeat" + seat.index) : null
                            x: seat.width - width + 12
                            y: -12
                            width: 40
                            height: 40
                            sourceSize.width: 80
                            sourceSize.height: 80
                        }
                    }
                }
            }
        }
        SeatRow {
            node: root.ctl.node("otherOptions")
            prefix: "playerSelectList"
            command: "seat:"
            locks: true
        }
        SeatRow {
            node: root.ctl.node("offlineOption")
            prefix: "playerSelectListOffline"
            command: "offlineseat:"
        }

        NodeButton {
            node: root.ctl.node("play")
            ctl: root.ctl
            command: "play"
            fontSize: Theme.fontTitle
            width: 320
            height: 80
            x: (parent.width - width) / 2
            y: parent.height - height - Theme.spacingLarge
        }
    }
}
