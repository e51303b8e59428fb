pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The currency popup: two tiles, chips and diamonds.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    component Tile: NodeButton {
        id: tile
        property string icon: ""
        property Node heading: null
        property Node caption: null
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        width: 300
        height: 264
        y: 104
        Image {
            x: (tile.width - width) / 2
            y: 28
            width: 128
            height: 128
            source: tile.icon
            sourceSize.width: 256
            sourceSize.height: 256
            fillMode: Image.PreserveAspectFit
        }
        NodeText {
            node: tile.heading
            x: 0
            y: 164
            width: tile.width
            height: 40
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
        }
        NodeText {
            node: tile.caption
            x: Theme.spacingMedium
            y: 206
            width: tile.width - 2 * Theme.spacingMedium
            height: 32
            font.pixelSize: Theme.fontSmall
            defaultColor: Theme.textSoft
            shrinkToFit: true
        }
    }

    ModalPanel {
        ctl: root.ctl
        dimmer: root.ctl.node("_blurBG")
        panel: root.ctl.node("popupObj")
        title: root.ctl.node("Title")
        closeButton: root.ctl.node("btnClose")
        panelWidth: 760
        panelHeight: 420

        Tile {
            node: root.ctl.node("btnChips")
            command: "playchips"
            icon: "qrc:/Art/chip.png"
            heading: root.ctl.node("chipsLabel")
            caption: root.ctl.node("chipsCaption")
            x: parent.width / 2 - width - Theme.spacingLarge / 2
        }
        Tile {
            node: root.ctl.node("btnDiamonds")
            command: "playdiamonds"
            icon: "qrc:/Art/diamond.png"
            heading: root.ctl.node("diamondsLabel")
            caption: root.ctl.node("diamondsCaption")
            x: parent.width / 2 + Theme.spacingLarge / 2
        }
    }
}
