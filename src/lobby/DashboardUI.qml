pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The dashboard: the top bar (avatar, name, chips and diamonds), the five game modes and the
// toolbar. Popups opened from here are its dynamic children, drawn on top.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Backdrop {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.feltTop }
            GradientStop { position: 1; color: Theme.feltBottom }
        }
    }

    NodeItem {
        node: root.ctl.node("container")
        anchors.fill: parent

        // ---- top bar ----
        Rectangle {
            id: topBar
            x: 0
            y: 0
            width: parent.width
            height: 108
            color: Theme.scrimLight
        }
        Rectangle {
            id: avatarRing
            x: 28
            y: 12
            width: 84
            height: 84
            radius: Theme.radiusMedium
            color: Theme.panel
            border.color: Theme.panelEdge
            border.width: Theme.edgeThick
            NodeImage {
                node: root.ctl.node("profileImg")
                anchors.fill: parent
                anchors.margins: Theme.edgeThick + 1
                sourceSize.width: 160
                sourceSize.height: 160
            }
            MouseArea {
                anchors.fill: parent
                onClicked: profileButton.press()
            }
        }
        NodeButton {
            id: profileButton
            node: root.ctl.node("btnProfile")
            ctl: root.ctl
            command: "profile"
            x: 124
            y: 62
            width: 120
            height: 36
            fontSize: Theme.fontSmall
            kind: "secondary"
        }
        NodeText {
            node: root.ctl.node("usernameTxt")
            x: 124
            y: 14
            width: 300
            height: 44
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            shrinkToFit: true
        }
        NodeImage {
            node: root.ctl.node("KYCIMG")
            x: 256
            y: 64
            width: 32
            height: 32
        }

        Rectangle {
            id: chipsPill
            x: 520
            y: 26
            width: 250
            height: 56
            radius: height / 2
            color: Theme.panel
            border.color: Theme.divider
            border.width: Theme.edgeThin
            NodeText {
                node: root.ctl.node("userchipsTxt")
                x: 64
                width: parent.width - 80
                height: parent.height
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontLarge
                font.weight: Font.Bold
                shrinkToFit: true
            }
        }
        Rectangle {
            id: diamondsPill
            x: 800
            y: 26
            width: 250
            height: 56
            radius: height / 2
            color: Theme.panel
            border.color: Theme.divider
            border.width: Theme.edgeThin
            NodeText {
                node: root.ctl.node("usermoneyTxt")
                x: 64
                width: parent.width - 120
                height: parent.height
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontLarge
                font.weight: Font.Bold
                shrinkToFit: true
            }
        }
        NodeButton {
            node: root.ctl.node("btnStore")
            ctl: root.ctl
            command: "store"
            x: diamondsPill.x + diamondsPill.width - 52
            y: diamondsPill.y + 4
            width: 48
            height: 48
            label: "+"
            accessibleName: node ? node.text : ""
            fontSize: Theme.fontTitle
            kind: "accent"
        }
        NodeButton {
            node: root.ctl.node("btnSetting")
            ctl: root.ctl
            command: "setting"
            x: parent.width - 28 - 120
            y: 26
            width: 120
            height: 56
            kind: "secondary"
        }

        // ---- the game modes ----
        Row {
            id: modes
            anchors.horizontalCenter: parent.horizontalCenter
            y: 150
            spacing: 22
            Repeater {
                model: [
                    { name: "btnOffline", command: "offline", kind: "primary" },
                    { name: "btnOnline", command: "online", kind: "info" },
                    { name: "btnPrivate", command: "private", kind: "danger" },
                    { name: "btnTournament", command: "tournament", kind: "accent" },
                    { name: "btnComeplay", command: "comeplay", kind: "secondary" }
                ]
                NodeButton {
                    required property var modelData
                    node: root.ctl.node(modelData.name)
                    ctl: root.ctl
                    command: modelData.command
                    kind: modelData.kind
                    width: 216
                    height: 300
                    fontSize: Theme.fontLarge
                }
            }
        }

        // ---- toolbar ----
        Rectangle {
            x: 0
            y: parent.height - 112
            width: parent.width
            height: 112
            color: Theme.scrimLight
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 92
            spacing: Theme.spacingMedium
            Repeater {
                model: [
                    { name: "btnFreechips", command: "freechips" },
                    { name: "btnRoullete", command: "roullete" },
                    { name: "btnBuddies", command: "buddies" },
                    { name: "btnShare", command: "share" },
                    { name: "btnRate", command: "rate" },
                    { name: "btnInfo", command: "info" },
                    { name: "WithdrawBtn", command: "withdraw" }
                ]
                NodeButton {
                    required property var modelData
                    node: root.ctl.node(modelData.name)
                    ctl: root.ctl
                    command: modelData.command
                    kind: "secondary"
                    width: 150
                    height: 72
                    fontSize: Theme.fontSmall
                }
            }
        }
    }

    // The bursts fly over everything on the screen, from the currency icons.
    NodeItem {
        node: root.ctl.node("chipsBlast")
        x: chipsPill.x + 8
        y: chipsPill.y + 4
        width: 48
        height: 48
        NodeChildren { node: root.ctl.node("chipsBlast"); anchors.fill: parent }
    }
    NodeItem {
        node: root.ctl.node("diamondsBlast")
        x: diamondsPill.x + 8
        y: diamondsPill.y + 4
        width: 48
        height: 48
        NodeChildren { node: root.ctl.node("diamondsBlast"); anchors.fill: parent }
    }

    NodeText { node: root.ctl.node("titleTxt"); width: 0; height: 0 }

    NodeChildren { node: root.ctl; anchors.fill: parent }
}
