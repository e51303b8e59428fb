import QtQuick
import Quillora.Platform

// The bet selector of a table (the practice table's is the same panel): a low panel just above
// the turn options at the bottom right, below the seats of the right side, so that the table
// stays in view. Its title, the amount beside the table currency's icon and close; the slider
// between minus and plus with the lowest and highest amounts; the pot shortcuts, all-in and bet.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    NodeItem {
        id: panel
        node: root.ctl.node("popup")
        // Right-aligned with the turn options (16 from the edge), 10 above them (y 660).
        x: parent.width - width - Theme.spacingMedium
        y: 660 - height - 10
        width: 424
        height: 176
        readonly property real pad: 14
        // The icon beside the amount: the table currency's.
        readonly property bool diamonds: root.ctl.node("currency").kind === "diamonds"

        Rectangle {  // its shadow
            anchors.fill: parent
            anchors.topMargin: Theme.spacingSmall
            anchors.bottomMargin: -Theme.spacingSmall
            radius: Theme.radiusMedium
            color: Theme.shadow
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.panelTop }
                GradientStop { position: 1; color: Theme.panel }
            }
            border.color: Theme.panelEdge
            border.width: Theme.edgeThick
        }
        // Swallows presses between the buttons: none reaches the table below.
        MouseArea { anchors.fill: parent }

        NodeText {
            node: root.ctl.node("Title")
            x: panel.pad
            y: 12
            width: 86
            height: 44
            horizontalAlignment: Text.AlignLeft
            shrinkToFit: true
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            font.letterSpacing: 1
            defaultColor: Theme.textAccent
            Accessible.role: Accessible.Heading
        }
        // The amount.
        Rectangle {
            id: amountBox
            x: 104
            y: 12
            width: 250
            height: 44
            radius: Theme.radiusSmall
            color: Theme.fieldBox
            border.color: Theme.rowEdge
            border.width: Theme.edgeThin
            NodeItem {
                node: root.ctl.node("currency")
                x: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                Image {
                    anchors.fill: parent
                    source: panel.diamonds ? "qrc:/Art/diamond.png" : "qrc:/Art/chip.png"
                    sourceSize.width: 60
                    sourceSize.height: 60
                    smooth: true
                }
            }
        }
        NodeText {
            node: root.ctl.node("ValueText")
            x: amountBox.x + 44
            y: amountBox.y
            width: amountBox.width - 56
            height: amountBox.height
            shrinkToFit: true
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            defaultColor: Theme.chipsText
        }
        NodeButton {
            node: root.ctl.node("btnClose")
            ctl: root.ctl
            command: "close"
            label: "\u2715"
            accessibleName: "Close"
            kind: "secondary"
            width: 44
            height: 44
            x: parent.width - width - panel.pad
            y: 12
        }
        NodeButton {
            node: root.ctl.node("btnMinus")
            ctl: root.ctl
            command: "minus"
            accessibleName: "Lower bet"
            fontSize: Theme.fontLarge
            x: panel.pad
            y: 64
            width: 40
            height: 40
        }
        NodeSlider {
            id: slider
            node: root.ctl.node("slider")
            x: panel.pad + 48
            y: 64
            width: parent.width - 2 * (panel.pad + 48)
            height: 40
            knobSize: 34
        }
        NodeButton {
            node: root.ctl.node("btnPlus")
            ctl: root.ctl
            command: "plus"
            accessibleName: "Raise bet"
            fontSize: Theme.fontLarge
            x: parent.width - width - panel.pad
            y: 64
            width: 40
            height: 40
        }
        NodeText {
            node: root.ctl.node("minLabel")
            x: slider.x
            y: 102
            width: 120
            height: 20
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontMinimum
            defaultColor: Theme.textMuted
        }
        NodeText {
            node: root.ctl.node("maxLabel")
            x: slider.x + slider.width - width
            y: 102
            width: 120
            height: 20
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontMinimum
            defaultColor: Theme.textMuted
        }
        NodeButton {
            node: root.ctl.node("btnHalfPot")
            ctl: root.ctl
            command: "1/2pot"
            accessibleName: "Half pot"
            fontSize: Theme.fontSmall
            x: panel.pad
            y: 126
            width: 84
            height: 40
        }
        NodeButton {
            node: root.ctl.node("btnFullPot")
            ctl: root.ctl
            command: "fullPot"
            accessibleName: "Full pot"
            fontSize: Theme.fontSmall
            x: panel.pad + 90
            y: 126
            width: 84
            height: 40
        }
        // All-in and bet wear the table's option pictures (their words are drawn in).
        NodeButton {
            node: root.ctl.node("btnAllIn")
            ctl: root.ctl
            command: "AllIn"
            picture: "qrc:/Art/btn_allin.png"
            label: ""
            accessibleName: "ALL IN"
            x: parent.width - panel.pad - 2 * width - 6
            y: 126
            width: 106
            height: 40
        }
        NodeButton {
            node: root.ctl.node("btnConfirm")
            ctl: root.ctl
            command: "confirm"
            picture: "qrc:/Art/btn_bet.png"
            label: ""
            accessibleName: "BET"
            x: parent.width - panel.pad - width
            y: 126
            width: 106
            height: 40
        }
    }
}
