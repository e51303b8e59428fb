pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The settings panel: it waits just off the right edge (panelRect) and slides onto its
// reference (panelRectRef) when opened. Three switch rows (sound, vibration, music), each a
// button whose "on" mark shows the switch lit, and the version at the foot.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property real panelWidth: 640
    readonly property real panelHeight: 540

    // One switch: its picture, its name and caption, and the switch drawn off, with the
    // "on" mark over it.
    component SwitchRow: NodeButton {
        id: row
        property string art: ""
        property Node caption: null
        property Node mark: null
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        width: root.panelWidth - 2 * Theme.spacingHuge
        height: 104
        Picture {
            x: Theme.spacingMedium
            anchors.verticalCenter: parent.verticalCenter
            width: 76
            height: 76
            source: "qrc:/Art/" + row.art + ".png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            x: 112
            y: 18
            width: row.width - 112 - 150
            height: 36
            text: row.node ? row.node.text : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Bold
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Accessible.ignored: true  // the button carries the name
        }
        NodeText {
            node: row.caption
            x: 112
            y: 56
            width: row.width - 112 - 150
            height: 28
            font.pixelSize: Theme.fontSmall
            defaultColor: Theme.textMuted
            horizontalAlignment: Text.AlignLeft
            shrinkToFit: true
        }
        Item {  // the switch, off
            id: track
            x: row.width - width - Theme.spacingLarge
            anchors.verticalCenter: parent.verticalCenter
            width: 104
            height: 52
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.track
                border.color: Theme.rowEdge
                border.width: Theme.edgeThin
            }
            Rectangle {
                x: 6
                y: 6
                width: track.height - 12
                height: width
                radius: width / 2
                color: Theme.textMuted
            }
            NodeItem {  // on: lit, the knob at the right
                node: row.mark
                anchors.fill: parent
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.positive }
                        GradientStop { position: 1; color: Theme.primary }
                    }
                    border.color: Theme.selectedEdge
                    border.width: Theme.edgeThin
                }
                Rectangle {
                    x: parent.width - width - 6
                    y: 6
                    width: track.height - 12
                    height: width
                    radius: width / 2
                    color: Theme.text
                }
            }
        }
    }

    NodeItem {
        node: root.ctl.node("_blurBG")
        anchors.fill: parent
        Backdrop { color: Theme.dimmer }
    }
    Backdrop { blocksInput: true }

    // Where the panel rests when open.
    NodeItem {
        node: root.ctl.node("panelRectRef")
        x: (root.width - root.panelWidth) / 2
        y: (root.height - root.panelHeight) / 2
        width: root.panelWidth
        height: root.panelHeight
    }

    NodeItem {
        id: panel
        node: root.ctl.node("panelRect")
        x: root.width + SafeArea.bleedX + Theme.spacingHuge  // closed: beyond the right edge
        y: (root.height - root.panelHeight) / 2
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
        NodeImage {
            node: root.ctl.node("coin")
            fallback: "qrc:/Art/chip.png"
            x: Theme.spacingHuge
            y: Theme.spacingLarge - 4
            width: 48
            height: 48
            sourceSize.width: 96
            sourceSize.height: 96
        }
        NodeText {
            node: root.ctl.node("Title")
            x: Theme.spacingHuge + 64
            y: Theme.spacingLarge
            width: panel.width - 2 * Theme.spacingHuge - 64 - 56
            height: 40
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            Accessible.role: Accessible.Heading
        }
        NodeButton {
            node: root.ctl.node("closeBtn")
            ctl: root.ctl
            command: "close"
            label: "\u2715"
            accessibleName: "Close"
            kind: "secondary"
            width: 48
            height: 48
            x: panel.width - width - Theme.spacingMedium
            y: Theme.spacingMedium
        }
        Rectangle {  // under the title
            x: Theme.spacingHuge
            y: 80
            width: panel.width - 2 * Theme.spacingHuge
            height: Theme.edgeThin
            color: Theme.divider
        }
        Column {
            x: Theme.spacingHuge
            y: 104
            spacing: Theme.spacingMedium
            SwitchRow {
                node: root.ctl.node("btnSound")
                command: "sound"
                art: "icon_sound"
                caption: root.ctl.node("soundCaption")
                mark: root.ctl.node("SoundOnObj")
            }
            SwitchRow {
                node: root.ctl.node("btnVibrate")
                command: "vibrate"
                art: "icon_vibrate"
                caption: root.ctl.node("vibrateCaption")
                mark: root.ctl.node("VibrateOnObj")
            }
            SwitchRow {
                node: root.ctl.node("btnMusic")
                command: "music"
                art: "icon_music"
                caption: root.ctl.node("musicCaption")
                mark: root.ctl.node("musicObj")
            }
        }
        NodeText {
            node: root.ctl.node("versionText")
            x: Theme.spacingHuge
            y: panel.height - 56
            width: panel.width - 2 * Theme.spacingHuge
            height: 32
            font.pixelSize: Theme.fontSmall
            defaultColor: Theme.textMuted
        }
    }
}
