import QtQuick
import Quillora.Platform

// The bet selector of a table (the practice table's is the same panel): at the right of the
// table, which stays in view, with the amount beside the table currency's icon, the pot
// shortcuts, the slider between minus and plus, all-in and bet.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    NodeItem {
        id: panel
        node: root.ctl.node("popup")
        x: parent.width - width - Theme.spacingLarge
        y: 150
        width: 380
        height: 388
        // The icon beside the amount: the table currency's.
        readonly property bool diamonds: root.ctl.node("currency").kind === "diamonds"

        Rectangle {  // its shadow
            anchors.fill: parent
            anchors.topMargin: Theme.spacingSmall
            anchors.bottomMargin: -Theme.spacingSmall
            radius: Theme.radiusLarge
            color: Theme.shadow
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusLarge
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
            x: Theme.spacingLarge
            y: Theme.spacingMedium
            width: parent.width - 2 * Theme.spacingLarge - 56
            height: 48
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Bold
            font.letterSpacing: 2
            defaultColor: Theme.textAccent
            Accessible.role: Accessible.Heading
        }
        NodeButton {
            node: root.ctl.node("btnClose")
            ctl: root.ctl
            command: "close"
            label: "\u2715"
            accessibleName: "Close"
            kind: "secondary"
            width: 48
            height: 48
            x: parent.width - width - Theme.spacingMedium
            y: Theme.spacingMedium
        }
        // The amount.
        Rectangle {
            id: amountBox
            x: Theme.spacingLarge
            y: 76
            width: parent.width - 2 * Theme.spacingLarge
            height: 72
            radius: Theme.radiusMedium
            color: Theme.fieldBox
            border.color: Theme.rowEdge
            border.width: Theme.edgeThin
            NodeItem {
                node: root.ctl.node("currency")
                x: Theme.spacingMedium
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                Image {
                    anchors.fill: parent
                    source: panel.diamonds ? "qrc:/Art/diamond.png" : "qrc:/Art/chip.png"
                    sourceSize.width: 80
                    sourceSize.height: 80
                    smooth: true
                }
            }
        }
        NodeText {
            node: root.ctl.node("ValueText")
            x: amountBox.x + 64
            y: amountBox.y
            width: amountBox.width - 80
            height: amountBox.height
            shrinkToFit: true
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            defaultColor: Theme.chipsText
        }
        NodeButton {
            node: root.ctl.node("btnHalfPot")
            ctl: root.ctl
            command: "1/2pot"
            accessibleName: "Half pot"
            x: Theme.spacingLarge
            y: 164
            width: (parent.width - 2 * Theme.spacingLarge - Theme.spacingMedium) / 2
            height: 52
        }
        NodeButton {
            node: root.ctl.node("btnFullPot")
            ctl: root.ctl
            command: "fullPot"
            accessibleName: "Full pot"
            x: parent.width / 2 + Theme.spacingMedium / 2
            y: 164
            width: (parent.width - 2 * Theme.spacingLarge - Theme.spacingMedium) / 2
            height: 52
        }
        NodeButton {
            node: root.ctl.node("btnMinus")
            ctl: root.ctl
            command: "minus"
            accessibleName: "Lower bet"
            fontSize: Theme.fontTitle
            x: Theme.spacingLarge
            y: 236
            width: 48
            height: 48
        }
        NodeSlider {
            node: root.ctl.node("slider")
            x: Theme.spacingLarge + 56
            y: 236
            width: parent.width - 2 * Theme.spacingLarge - 112
            height: 48
            knobSize: 40
        }
        NodeButton {
            node: root.ctl.node("btnPlus")
            ctl: root.ctl
            command: "plus"
            accessibleName: "Raise bet"
            fontSize: Theme.fontTitle
            x: parent.width - Theme.spacingLarge - 48
            y: 236
            width: 48
            height: 48
        }
        NodeText {
            node: root.ctl.node("minLabel")
            x: Theme.spacingLarge + 56
            y: 286
            width: 120
            height: 24
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            defaultColor: Theme.textMuted
        }
        NodeText {
            node: root.ctl.node("maxLabel")
            x: parent.width - Theme.spacingLarge - 56 - width
            y: 286
            width: 120
            height: 24
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontSmall
            defaultColor: Theme.textMuted
        }
        // All-in and bet wear the table's option pictures (their words are drawn in).
        NodeButton {
            node: root.ctl.node("btnAllIn")
            ctl: root.ctl
            command: "AllIn"
            picture: "qrc:/Art/btn_allin.png"
            label: ""
            accessibleName: "ALL IN"
            x: parent.width / 2 - width - Theme.spacingSmall
            y: parent.height - height - Theme.spacingLarge
            width: 144
            height: 52
        }
        NodeButton {
            node: root.ctl.node("btnConfirm")
            ctl: root.ctl
            command: "confirm"
            picture: "qrc:/Art/btn_bet.png"
            label: ""
            accessibleName: "BET"
            x: parent.width / 2 + Theme.spacingSmall
            y: parent.height - height - Theme.spacingLarge
            width: 144
            height: 52
        }
    }
}
