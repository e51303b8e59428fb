import QtQuick
import Quillora.Platform

// The frame of every popup: a dimmer over everything behind it (to the window's edges), an
// input blocker, the panel with its title and, when the popup has one, a close button. The
// popup's own elements go inside (they are laid out on the panel).
//
//     ModalPanel {
//         ctl: root.ctl
//         dimmer: root.ctl.node("_blurBG")   // optional: its node's opacity fades it
//         panel: root.ctl.node("_rect")
//         title: root.ctl.node("Title")
//         panelWidth: 720; panelHeight: 400
//         NodeText { node: root.ctl.node("Msg"); ... }
//     }
Item {
    id: root
    property Controller ctl: null
    property Node panel: null
    property Node title: null
    property Node dimmer: null            // none: a fixed dimmer
    property Node closeButton: null       // none: no close button
    property string closeCommand: "close"
    property string closeLabel: "Close"
    property real panelWidth: 720
    property real panelHeight: 400
    property real titleHeight: 64
    // A band at the top of the canvas left in view (a screen's top bar, with the window's edge
    // above it): neither dimmed nor covered, though not pressable while the popup is open. The
    // panel is centred in the rest.
    property real keepTop: 0
    // Items drawn over the dimmer, under the panel (another background).
    property alias backdrop: backdropArea.data
    // The panel's content.
    default property alias content: body.data

    anchors.fill: parent

    // What the dimmers cover: the canvas below the kept band, to the window's edges.
    readonly property real dimmedTop: keepTop > 0 ? keepTop : -SafeArea.bleedY
    component Dimmer: Backdrop {
        property real from: -SafeArea.bleedY
        y: from
        height: (parent ? parent.height : 0) + SafeArea.bleedY - from
    }
    Dimmer {
        visible: root.dimmer === null
        from: root.dimmedTop
        color: Theme.scrim
    }
    NodeItem {
        node: root.dimmer
        anchors.fill: parent
        Dimmer {
            from: root.dimmedTop
            color: Theme.dimmer
        }
    }
    Backdrop { blocksInput: true }
    Item {
        id: backdropArea
        anchors.fill: parent
    }
    NodeItem {
        id: panelItem
        node: root.panel
        x: (root.width - width) / 2
        y: root.keepTop + (root.height - root.keepTop - height) / 2
        width: root.panelWidth
        height: root.panelHeight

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
        Rectangle {  // under the title
            visible: root.title !== null
            x: Theme.spacingHuge
            y: root.titleHeight + Theme.spacingSmall
            width: parent.width - 2 * Theme.spacingHuge
            height: Theme.edgeThin
            color: Theme.divider
        }
        NodeText {
            node: root.title
            x: Theme.spacingHuge
            y: Theme.spacingLarge
            width: parent.width - 2 * Theme.spacingHuge
            height: root.titleHeight - Theme.spacingLarge
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            Accessible.role: Accessible.Heading
        }
        NodeButton {
            node: root.closeButton
            ctl: root.ctl
            command: root.closeCommand
            label: "\u2715"
            kind: "secondary"
            Accessible.name: root.closeLabel
            Accessible.ignored: root.closeButton === null
            width: 48
            height: 48
            x: parent.width - width - Theme.spacingMedium
            y: Theme.spacingMedium
        }
        Item {
            id: body
            anchors.fill: parent
        }
    }
}
