pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The dashboard: the top bar (avatar, name, chips and diamonds, store and settings), the five
// game modes as tiles and the toolbar of round badges. Popups opened from here are its dynamic
// children, drawn on top; the chips and diamonds bursts fly from the currency icons.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    // A game mode: its tile picture with the name on the tile's plate.
    component ModeTile: NodeButton {
        id: tile
        property string art: ""
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        picture: "qrc:/Art/" + art + ".png"
        width: 216
        height: 300
        Text {
            x: 20
            y: 240
            width: tile.width - 40
            height: 38
            text: tile.node ? tile.node.text : ""
            color: tile.enabledNow ? Theme.text : Theme.textDisabled
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.fontMinimum
            textFormat: Text.PlainText
            style: Text.Raised
            styleColor: Theme.shadow
            Accessible.ignored: true  // the button carries the name
        }
    }

    // A toolbar command: a round badge with its name under it.
    component Badge: Column {
        id: badge
        property Node node: null
        property string command: ""
        property string art: ""
        visible: node ? node.active : false
        spacing: 2
        NodeButton {
            node: badge.node
            ctl: root.ctl
            command: badge.command
            label: ""
            accessibleName: badge.node ? badge.node.text : ""
            picture: "qrc:/Art/" + badge.art + ".png"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 76
            height: 76
        }
        Text {
            width: 112
            text: badge.node ? badge.node.text : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            style: Text.Raised
            styleColor: Theme.shadow
            Accessible.ignored: true  // the button carries the name
        }
    }

    // A balance: the currency's icon on the left of a dark pill with the amount.
    component Balance: Item {
        id: balance
        property Node amount: null
        property string icon: ""
        width: 250
        height: 60
        Rectangle {
            x: 24
            y: 6
            width: parent.width - 24
            height: 48
            radius: height / 2
            color: Theme.scrim
            border.color: Theme.panelEdge
            border.width: Theme.edgeThin
        }
        NodeText {
            node: balance.amount
            x: 72
            y: 6
            width: parent.width - 72 - 56
            height: 48
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Bold
            shrinkToFit: true
        }
        Image {
            x: 0
            y: 0
            width: 60
            height: 60
            source: "qrc:/Art/" + balance.icon + ".png"
            sourceSize.width: 120
            sourceSize.height: 120
        }
    }

    Backdrop {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.feltTop }
            GradientStop { position: 1; color: Theme.feltBottom }
        }
        Image {
            anchors.fill: parent
            source: "qrc:/Art/dashboard_bg.png"
            fillMode: Image.PreserveAspectCrop
        }
    }

    NodeItem {
        node: root.ctl.node("container")
        anchors.fill: parent

        // ---- top bar ----
        Backdrop {
            y: -SafeArea.bleedY
            height: Theme.topBarHeight + SafeArea.bleedY
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.scrim }
                GradientStop { position: 1; color: Theme.scrimLight }
            }
        }
        Rectangle {
            x: -SafeArea.bleedX
            y: Theme.topBarHeight
            width: parent.width + 2 * SafeArea.bleedX
            height: Theme.edgeThin
            color: Theme.panelEdge
            opacity: 0.6
        }
        Rectangle {
            id: avatarFrame
            x: 24
            y: 10
            width: 84
            height: 84
            radius: Theme.radiusMedium
            color: Theme.panel
            border.color: Theme.panelEdge
            border.width: Theme.edgeThick
            NodeItem {
                node: root.ctl.node("avatarArea")
                anchors.fill: parent
                anchors.margins: Theme.edgeThick + 2
                NodeChildren { node: root.ctl.node("avatarArea"); anchors.fill: parent }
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
            label: ""
            accessibleName: node ? node.text : ""
            picture: "qrc:/Art/icon_profile.png"
            x: avatarFrame.x + avatarFrame.width - 26
            y: avatarFrame.y + avatarFrame.height - 30
            width: 38
            height: 38
        }
        Row {
            x: 128
            y: 32
            height: 40
            spacing: Theme.spacingSmall
            NodeText {
                node: root.ctl.node("usernameTxt")
                width: Math.min(implicitWidth, 300)
                height: 40
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                style: Text.Raised
                styleColor: Theme.shadow
            }
            NodeImage {
                node: root.ctl.node("KYCIMG")
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                sourceSize.width: 60
                sourceSize.height: 60
                fallback: "qrc:/Art/kyc.png"
            }
        }
        Balance {
            id: chipsBalance
            x: 560
            y: 22
            amount: root.ctl.node("userchipsTxt")
            icon: "chip"
        }
        Balance {
            id: diamondsBalance
            x: 840
            y: 22
            amount: root.ctl.node("usermoneyTxt")
            icon: "diamond"
            NodeButton {
                node: root.ctl.node("btnStore")
                ctl: root.ctl
                command: "store"
                label: ""
                accessibleName: node ? node.text : ""
                picture: "qrc:/Art/icon_store.png"
                x: parent.width - 50
                y: 6
                width: 48
                height: 48
            }
        }
        NodeButton {
            node: root.ctl.node("btnSetting")
            ctl: root.ctl
            command: "setting"
            label: ""
            accessibleName: node ? node.text : ""
            picture: "qrc:/Art/icon_setting.png"
            x: parent.width - 24 - 72
            y: 16
            width: 72
            height: 72
        }

        // ---- the game modes ----
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 152
            spacing: 24
            ModeTile { node: root.ctl.node("btnOffline"); command: "offline"; art: "mode_practice" }
            ModeTile { node: root.ctl.node("btnOnline"); command: "online"; art: "mode_online" }
            ModeTile { node: root.ctl.node("btnPrivate"); command: "private"; art: "mode_private" }
            ModeTile {
                node: root.ctl.node("btnTournament")
                command: "tournament"
                art: "mode_tournament"
            }
            ModeTile { node: root.ctl.node("btnComeplay"); command: "comeplay"; art: "mode_comeplay" }
        }

        // ---- toolbar ----
        Backdrop {
            y: parent.height - 126
            height: 126 + SafeArea.bleedY
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.clear }
                GradientStop { position: 0.35; color: Theme.scrimLight }
                GradientStop { position: 1; color: Theme.scrim }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 112
            spacing: Theme.spacingMedium
            Badge { node: root.ctl.node("btnFreechips"); command: "freechips"; art: "icon_freechips" }
            Badge { node: root.ctl.node("btnRoullete"); command: "roullete"; art: "icon_roullete" }
            Badge { node: root.ctl.node("btnBuddies"); command: "buddies"; art: "icon_buddies" }
            Badge { node: root.ctl.node("btnShare"); command: "share"; art: "icon_share" }
            Badge { node: root.ctl.node("btnRate"); command: "rate"; art: "icon_rate" }
            Badge { node: root.ctl.node("btnInfo"); command: "info"; art: "icon_info" }
            Badge { node: root.ctl.node("WithdrawBtn"); command: "withdraw"; art: "icon_withdraw" }
        }
    }

    // The bursts fly over everything on the screen, from the currency icons.
    NodeItem {
        node: root.ctl.node("chipsBlast")
        x: chipsBalance.x
        y: chipsBalance.y
        width: 60
        height: 60
        NodeChildren { node: root.ctl.node("chipsBlast"); anchors.fill: parent }
    }
    NodeItem {
        node: root.ctl.node("diamondsBlast")
        x: diamondsBalance.x
        y: diamondsBalance.y
        width: 60
        height: 60
        NodeChildren { node: root.ctl.node("diamondsBlast"); anchors.fill: parent }
    }

    NodeText { node: root.ctl.node("titleTxt"); width: 0; height: 0 }

    NodeChildren { node: root.ctl; anchors.fill: parent }
}
