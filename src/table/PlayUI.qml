pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The online table: the room and the felt of the table's look, the logos printed into the
// cloth, the seats of the layout (the local player at the bottom centre), the dealer point
// and the pot at the top of the cloth, the five community cards in the middle, the winner
// label below them, the blinds line and the leave button at the top left, the settings,
// buddies, chat and invite buttons at the top right, the tournament banner and the hint
// banner at the bottom left and the turn options at the bottom right. Seat views, cards and
// flying chips are dynamic children of their areas; the screen's own dynamic children (the
// network warning, the exit dialog, popups) are drawn over everything.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent
    KeptPictures { node: root.ctl.node("cardPictures") }
    // The seat of one position of a layout, centred on (cx, cy): an empty seat's mark until
    // a player sits there (the seat view hides the marker and stands on its centre).
    component Marker: NodeItem {
        property real cx: 0
        property real cy: 0
        x: cx - width / 2
        y: cy - height / 2
        width: 150
        height: 180
        Image {
            anchors.centerIn: parent
            width: 100
            height: 100
            source: "qrc:/Art/seat_invite.png"
            sourceSize.width: 200
            sourceSize.height: 200
        }
    }

    // A layout: its seat markers at the given centres, and where each seat's bet counter
    // stands (its centre).
    component Layout: NodeItem {
        id: layout
        property string prefix: ""
        property var centres: []
        property var bets: []
        anchors.fill: parent
        Repeater {
            model: layout.centres.length
            Marker {
                required property int index
                node: root.ctl.node(layout.prefix + index)
                cx: layout.centres[index].x
                cy: layout.centres[index].y
            }
        }
        Repeater {
            model: layout.bets.length
            NodeItem {
                required property int index
                node: root.ctl.node(layout.prefix + "Bet" + index)
                x: layout.bets[index].x - width / 2
                y: layout.bets[index].y - height / 2
                width: Theme.counterWidth
                height: Theme.counterHeight
            }
        }
    }

    // A button of the screen: a round badge whose picture says what it does.
    component Badge: NodeButton {
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        width: 56
        height: 56
    }

    // A logo printed into the cloth.
    component Logo: NodeItem {
        id: logo
        property string art: ""
        property real cx: 0
        property real cy: 0
        x: cx - width / 2
        y: cy - height / 2
        Image {
            anchors.fill: parent
            source: logo.art
            sourceSize.width: logo.width * 2
            sourceSize.height: logo.height * 2
            opacity: 0.85
        }
    }

    // A turn option: its picture carries the word.
    component Option: NodeButton {
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        width: 144
        height: 52
    }

    // The room and the table of the look (C++ picks both pictures).
    Backdrop {
        color: Theme.window
        NodeImage {
            node: root.ctl.node("playBG")
            anchors.centerIn: parent
            width: 1280
            height: 720
            fillMode: Image.Stretch
            fallback: "qrc:/Art/play_bg_1.png"
        }
    }
    NodeImage {
        node: root.ctl.node("playTable")
        anchors.fill: parent
        fillMode: Image.Stretch
        fallback: "qrc:/Art/play_felt_1.png"
    }
    Logo {
        node: root.ctl.node("logo1IMG1")
        art: "qrc:/Art/logo_side_diamonds.png"
        cx: 298
        cy: 344
        width: 112
        height: 112
    }
    Logo {
        node: root.ctl.node("logo2IMG")
        art: "qrc:/Art/logo_side_diamonds.png"
        cx: 982
        cy: 344
        width: 112
        height: 112
    }
    Logo {
        node: root.ctl.node("logo1IMGPink")
        art: "qrc:/Art/logo_side_chips.png"
        cx: 298
        cy: 344
        width: 112
        height: 112
    }
    Logo {
        node: root.ctl.node("logo2IMGPink")
        art: "qrc:/Art/logo_side_chips.png"
        cx: 982
        cy: 344
        width: 112
        height: 112
    }
    Logo {
        node: root.ctl.node("logoCenter")
        art: "qrc:/Art/logo_center.png"
        cx: 640
        cy: 478
        width: 280
        height: 80
    }
    Layout {
        node: root.ctl.node("threePlayersParent")
        prefix: "threePlayers"
        centres: [Qt.point(640, 602), Qt.point(185, 330), Qt.point(1095, 330)]
        bets: [Qt.point(600, 470), Qt.point(345, 214), Qt.point(935, 214)]
    }
    Layout {
        node: root.ctl.node("fivePlayerParent")
        prefix: "fivePlayers"
        centres: [Qt.point(640, 602), Qt.point(165, 400), Qt.point(420, 106),
                  Qt.point(860, 106), Qt.point(1115, 400)]
        bets: [Qt.point(600, 470), Qt.point(330, 425), Qt.point(420, 200),
               Qt.point(860, 200), Qt.point(950, 425)]
    }
    Layout {
        node: root.ctl.node("ninePlayerParent")
        prefix: "ninePlayers"
        centres: [Qt.point(640, 602), Qt.point(335, 560), Qt.point(150, 410),
                  Qt.point(150, 200), Qt.point(470, 106), Qt.point(810, 106),
                  Qt.point(1130, 200), Qt.point(1130, 410), Qt.point(965, 560)]
        // The bottom row's bets stand above their name tags, clear of the local player's.
        bets: [Qt.point(640, 478), Qt.point(470, 436), Qt.point(300, 420),
               Qt.point(300, 240), Qt.point(470, 200), Qt.point(810, 200),
               Qt.point(980, 240), Qt.point(980, 422), Qt.point(810, 436)]
    }

    // The dealer point: the deck the cards come from.
    NodeItem {
        node: root.ctl.node("dealerRef")
        x: 640 - width / 2
        y: 146
        width: 40
        height: 56
        Repeater {
            model: 3
            Image {
                required property int index
                x: index * 2
                y: -index * 2
                width: 40
                height: 56
                source: "qrc:/Cards/back.png"
                sourceSize.width: 80
                sourceSize.height: 112
            }
        }
    }

    // The pot counter.
    NodeItem {
        node: root.ctl.node("potArea")
        x: 640 - width / 2
        y: 212
        width: Theme.counterWidth
        height: Theme.counterHeight
        NodeChildren { node: root.ctl.node("potArea"); anchors.fill: parent }
    }

    // The community cards.
    Repeater {
        model: 5
        NodeItem {
            id: slot
            required property int index
            node: root.ctl.node("pileCard" + index)
            x: 640 + (index - 2) * 112 - width / 2
            y: 262
            width: 100
            height: 140
            Rectangle {  // where the card will lie
                anchors.fill: parent
                radius: 8
                color: Theme.clear
                border.color: Theme.panelEdge
                opacity: 0.3
                border.width: Theme.edgeThin
            }
            NodeChildren { node: root.ctl.node("pileCard" + slot.index); anchors.fill: parent }
        }
    }

    // The waiting label, on its own pill.
    NodeItem {
        node: root.ctl.node("waitingParent")
        x: 640 - width / 2
        y: 302
        width: 560
        height: 60
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.scrim
            border.color: Theme.panelEdge
            border.width: Theme.edgeThin
        }
        NodeText {
            node: root.ctl.node("waitingLbl")
            anchors.fill: parent
            anchors.margins: Theme.spacingSmall
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            shrinkToFit: true
        }
    }

    // The seat views, each at its template's size, standing where the seat puts itself.
    NodeItem {
        node: root.ctl.node("_playerParent")
        anchors.fill: parent
        NodeRepeater { node: root.ctl.node("_playerParent") }
    }

    // The winner label: the winning hand's name, over the seats' cards.
    NodeItem {
        node: root.ctl.node("WinnerLblObj")
        x: 640 - width / 2
        y: 398
        width: 380
        height: 88
        Image {
            anchors.fill: parent
            source: "qrc:/Art/winner_label.png"
            sourceSize.width: 760
            sourceSize.height: 176
        }
        NodeText {
            node: root.ctl.node("WinnerLblTxt")
            x: 55
            y: 31
            width: 270
            height: 42
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            style: Text.Raised
            styleColor: Theme.shadow
            shrinkToFit: true
        }
    }

    // The hint banner, at the bottom left: what the player may do, or what was won.
    NodeItem {
        node: root.ctl.node("TurnHintObj")
        x: 24
        y: 660
        width: 380
        height: 48
        Image {
            anchors.fill: parent
            source: "qrc:/Art/hint_banner.png"
            sourceSize.width: 760
            sourceSize.height: 96
        }
        NodeImage {
            node: root.ctl.node("chipsTurnHintIcon")
            x: 14
            y: 8
            width: 32
            height: 32
            sourceSize.width: 64
            sourceSize.height: 64
            fallback: "qrc:/Art/chip.png"
        }
        NodeImage {
            node: root.ctl.node("diamondsTurnHintIcon")
            x: 14
            y: 8
            width: 32
            height: 32
            sourceSize.width: 64
            sourceSize.height: 64
            fallback: "qrc:/Art/diamond.png"
        }
        NodeText {
            node: root.ctl.node("TurnHintTxt")
            x: 56
            y: 4
            width: parent.width - 72
            height: 40
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            shrinkToFit: true
        }
        NodeText {
            node: root.ctl.node("callTurnHint")
            x: 56
            y: 4
            width: parent.width - 72
            height: 40
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            shrinkToFit: true
        }
    }

    // The turn options, packed to the right.
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 660
        height: 52
        spacing: 10
        Option {
            node: root.ctl.node("btnFold")
            command: "fold"
            picture: "qrc:/Art/btn_fold.png"
        }
        Option {
            node: root.ctl.node("btnCheck")
            command: "check"
            picture: "qrc:/Art/btn_check.png"
        }
        Option {
            id: callOption
            node: root.ctl.node("btnCall")
            command: "callany"
            picture: "qrc:/Art/btn_call.png"
            NodeText {
                node: root.ctl.node("CallBtnText")
                x: 20
                y: 29
                width: 104
                height: 15
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Bold
                shrinkToFit: true
                minimumSize: 10
                opacity: callOption.enabledNow ? 1 : 0.45
            }
        }
        Option {
            node: root.ctl.node("btnBet")
            command: "raise"
            picture: "qrc:/Art/btn_bet.png"
        }
        Option {
            node: root.ctl.node("btnAllIn")
            command: "AllIn"
            picture: "qrc:/Art/btn_allin.png"
        }
    }

    // The blinds of the table, beside the leave button.
    NodeText {
        node: root.ctl.node("minMaxBlindText")
        x: 84
        y: 16
        width: 300
        height: 56
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.fontSmall
        font.weight: Font.Bold
        defaultColor: Theme.textAccent
        style: Text.Raised
        styleColor: Theme.shadow
        shrinkToFit: true
    }

    // The tournament's end, above the hint banner.
    NodeItem {
        node: root.ctl.node("TournamentEndTimer")
        x: 24
        y: 580
        width: 240
        height: 72
        Image {
            anchors.fill: parent
            source: "qrc:/Art/tournament_banner.png"
            sourceSize.width: 560
            sourceSize.height: 168
        }
        NodeText {
            node: root.ctl.node("TournamentEndTimerText")
            x: 55
            y: 12
            width: 175
            height: 48
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            shrinkToFit: true
            minimumSize: 10
        }
    }

    // Leave the table, and the table's other buttons.
    Badge {
        node: root.ctl.node("backBtn")
        command: "back"
        picture: "qrc:/Art/icon_leave.png"
        x: 16
        y: 16
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        spacing: 10
        Badge {
            node: root.ctl.node("settingBtn")
            command: "setting"
            picture: "qrc:/Art/icon_setting.png"
        }
        Badge {
            node: root.ctl.node("buddiesBtn")
            command: "buddie"
            picture: "qrc:/Art/icon_buddies.png"
        }
        Badge {
            node: root.ctl.node("chatBtn")
            command: "chat"
            picture: "qrc:/Art/icon_chat.png"
        }
        Badge {
            node: root.ctl.node("inviteBtn")
            command: "invite"
            picture: "qrc:/Art/icon_invite.png"
        }
    }
    // Chips in flight, the bet selector, the input blocker and, on top, the network warning,
    // the exit dialog and any popup over the table.
    NodeItem {
        node: root.ctl.node("flyLayer")
        anchors.fill: parent
        // The kept chips are built with the screen.
        NodeChildren { node: root.ctl.node("flyLayer"); anchors.fill: parent; buildHidden: true }
    }
    NodeItem {
        node: root.ctl.node("selectorArea")
        anchors.fill: parent
        NodeChildren { node: root.ctl.node("selectorArea"); anchors.fill: parent }
    }
    // While the connection is lost: nothing under the network warning takes a press (the
    // screen's commands are refused in C++ as well).
    NodeItem {
        node: root.ctl.node("inputBlocker")
        anchors.fill: parent
        Backdrop { blocksInput: true }
    }
    NodeChildren { node: root.ctl; anchors.fill: parent }
    NodeText { node: root.ctl.node("titleTxt"); width: 0; height: 0 }
}
