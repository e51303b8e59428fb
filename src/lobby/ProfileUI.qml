pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Quillora.Platform

// The profile popup: the picture with the avatar arrows and the photo button, the name and
// its edit button on the left; the balances, then the statistics (another player) or the
// login methods (the own profile), and the buddy buttons on the right. The photo chooser
// opens over it; the file dialog follows the filePicker node.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    // A balance: its icon on a dark pill, the amount, and a caption when it has one.
    component Balance: NodeItem {
        id: balance
        property Node amount: null
        property Node caption: null
        width: 270
        height: 64
        Rectangle {
            x: 28
            y: 8
            width: parent.width - 28
            height: 48
            radius: height / 2
            color: Theme.scrim
            border.color: Theme.panelEdge
            border.width: Theme.edgeThin
        }
        Image {
            width: 64
            height: 64
            source: balance.node ? balance.node.sprite : ""
            sourceSize.width: 128
            sourceSize.height: 128
        }
        NodeText {
            node: balance.amount
            x: 76
            y: 8
            width: parent.width - 76 - (balance.caption ? 116 : Theme.spacingMedium)
            height: 48
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Bold
            defaultColor: Theme.chipsText
            shrinkToFit: true
        }
        NodeText {
            node: balance.caption
            x: parent.width - 116
            y: 8
            width: 100
            height: 48
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Medium
            defaultColor: Theme.textMuted
        }
    }

    // One statistic: its icon, caption and value.
    component Statistic: Item {
        id: stat
        property Node caption: null
        property Node amount: null
        property string icon: ""
        width: 580
        height: 78
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            color: Theme.row
            border.color: Theme.rowEdge
            border.width: Theme.edgeThin
        }
        Image {
            x: Theme.spacingMedium
            y: (parent.height - height) / 2
            width: 56
            height: 56
            source: "qrc:/Art/" + stat.icon + ".png"
            sourceSize.width: 112
            sourceSize.height: 112
        }
        NodeText {
            node: stat.caption
            x: 88
            width: 300
            height: parent.height
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontBody
            font.weight: Font.Medium
            defaultColor: Theme.textMuted
        }
        NodeText {
            node: stat.amount
            x: parent.width - width - Theme.spacingLarge
            width: 190
            height: parent.height
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            shrinkToFit: true
        }
    }

    // A login method (or a way to a photo): its badge, its name, and what a press does under
    // it (the caption) when it has one; pressed as one button.
    component LoginTile: NodeButton {
        id: tile
        property Node caption: null
        readonly property string name: node ? node.text : ""
        ctl: root.ctl
        label: ""
        accessibleName: caption ? name + " " + caption.text : name
        kind: "secondary"
        picture: ""
        width: 284
        height: 96
        Image {
            x: Theme.spacingSmall
            y: (parent.height - height) / 2
            width: 76
            height: 76
            source: tile.node ? tile.node.sprite : ""
            sourceSize.width: 136
            sourceSize.height: 136
            opacity: tile.litNow ? 1 : 0.45
        }
        Column {
            x: 96
            width: parent.width - 96 - Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                visible: tile.caption !== null
                text: tile.name
                color: tile.litNow ? Theme.textSoft : Theme.textDisabled
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: tile.caption ? tile.caption.text : tile.name
                color: tile.litNow ? Theme.text : Theme.textDisabled
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.weight: Font.Bold
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    // A round picture button (the arrows, the photo button).
    component RoundButton: NodeButton {
        ctl: root.ctl
        label: ""
        accessibleName: node ? node.text : ""
        width: 60
        height: 60
    }

    ModalPanel {
        ctl: root.ctl
        dimmer: root.ctl.node("_blurBG")
        panel: root.ctl.node("popupObj")
        title: root.ctl.node("titleText")
        closeButton: root.ctl.node("closeBtn")
        panelWidth: 1040
        panelHeight: 560

        // ---- the picture and the name ----
        Image {
            id: frame
            x: 70
            y: 92
            width: 280
            height: 280
            source: "qrc:/Art/profile_frame.png"
            sourceSize.width: 560
            sourceSize.height: 560
        }
        NodeItem {
            node: root.ctl.node("avatarArea")
            x: frame.x + 36
            y: frame.y + 36
            width: frame.width - 72
            height: frame.height - 72
            NodeChildren { node: root.ctl.node("avatarArea"); anchors.fill: parent }
        }
        RoundButton {
            node: root.ctl.node("btnPre")
            command: "pre"
            x: frame.x - 40
            y: frame.y + (frame.height - height) / 2
        }
        RoundButton {
            node: root.ctl.node("btnNext")
            command: "next"
            x: frame.x + frame.width - 20
            y: frame.y + (frame.height - height) / 2
        }
        RoundButton {
            node: root.ctl.node("btnEditProfile")
            command: "updatepicture"
            width: 72
            height: 72
            x: frame.x + frame.width - 84
            y: frame.y + frame.height - 84
        }
        NodeText {
            node: root.ctl.node("usernameTxt")
            x: 30
            y: 386
            width: 360
            height: 56
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
            shrinkToFit: true
        }
        NodeInput {
            node: root.ctl.node("nameField")
            ctl: root.ctl
            submitCommand: "editname"
            x: 50
            y: 386
            width: 320
            placeholderText: "Your name"
            maximumLength: 16
        }
        NodeButton {
            node: root.ctl.node("btnSave")
            ctl: root.ctl
            command: "editname"
            label: root.ctl.node("editBtnText").text
            x: 110
            y: 456
            width: 200
            height: 56
        }

        // ---- the balances ----
        Row {
            x: 420
            y: 92
            spacing: 40
            Balance {
                node: root.ctl.node("chipsObj")
                amount: root.ctl.node("chipsText")
            }
            Balance {
                node: root.ctl.node("dimondsObj")
                amount: root.ctl.node("dimondsText")
            }
            Balance {
                node: root.ctl.node("walleteObj")
                amount: root.ctl.node("walletTxt")
                caption: root.ctl.node("walletLbl")
                width: 580
            }
        }

        // ---- statistics, or the login methods ----
        NodeItem {
            node: root.ctl.node("statasticsObj")
            x: 420
            y: 184
            width: 580
            height: 262
            Column {
                spacing: 14
                Statistic {
                    caption: root.ctl.node("handsPlayedLbl")
                    amount: root.ctl.node("handsPlayedTxt")
                    icon: "stat_hands"
                }
                Statistic {
                    caption: root.ctl.node("biggestPotWonLbl")
                    amount: root.ctl.node("biggestPotWonTxt")
                    icon: "stat_pot"
                }
                Statistic {
                    caption: root.ctl.node("bestWinningHandLbl")
                    amount: root.ctl.node("bestWinningHandTxt")
                    icon: "stat_best"
                }
            }
        }
        NodeItem {
            node: root.ctl.node("loginObj")
            x: 420
            y: 184
            width: 580
            height: 262
            NodeText {
                node: root.ctl.node("loginCaption")
                width: parent.width
                height: 40
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontBody
                font.weight: Font.Medium
                defaultColor: Theme.textMuted
            }
            Grid {
                y: 48
                columns: 2
                spacing: 12
                LoginTile {
                    node: root.ctl.node("btnFbLogIn")
                    caption: root.ctl.node("txtFB")
                    command: "fblogIn"
                }
                LoginTile {
                    node: root.ctl.node("btnGoogle")
                    caption: root.ctl.node("txtGoogle")
                    command: "google"
                }
                LoginTile {
                    node: root.ctl.node("btnPokerLogIn")
                    caption: root.ctl.node("txtCustomLogin")
                    command: "insta"
                }
                LoginTile {
                    node: root.ctl.node("btnPokerLogOut")
                    caption: root.ctl.node("txtCustomLogout")
                    command: "instalogout"
                }
            }
        }

        // ---- buddies ----
        NodeItem {
            node: root.ctl.node("buddyObj")
            x: 420
            y: 462
            width: 580
            height: 64
            Row {
                spacing: 20
                NodeButton {
                    node: root.ctl.node("btnAdd")
                    ctl: root.ctl
                    command: "add"
                    width: 280
                }
                NodeButton {
                    node: root.ctl.node("btnRemove")
                    ctl: root.ctl
                    command: "remove"
                    width: 280
                }
                NodeButton {
                    node: root.ctl.node("btnBlock")
                    ctl: root.ctl
                    command: "block"
                    width: 280
                }
                NodeButton {
                    node: root.ctl.node("btnUnblock")
                    ctl: root.ctl
                    command: "unblock"
                    width: 280
                }
            }
        }

        // ---- the photo chooser ----
        Rectangle {  // the panel under an open chooser is dimmed and takes no presses
            anchors.fill: parent
            radius: Theme.radiusLarge
            color: Theme.scrimLight
            opacity: chooser.node ? Math.min(1, chooser.node.scaleX) : 0
            visible: opacity > 0
            MouseArea { anchors.fill: parent }
        }
        NodeItem {
            id: chooser
            node: root.ctl.node("profileSelectionRect")
            x: (parent.width - width) / 2
            y: 100
            width: 640
            height: 380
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
            NodeText {
                node: root.ctl.node("chooserTitle")
                x: Theme.spacingHuge
                y: Theme.spacingMedium
                width: parent.width - 2 * Theme.spacingHuge
                height: 56
                font.pixelSize: Theme.fontLarge
                font.weight: Font.Bold
                defaultColor: Theme.textAccent
                Accessible.role: Accessible.Heading
            }
            NodeButton {
                node: root.ctl.node("btnChooserClose")
                ctl: root.ctl
                command: "closechooser"
                label: "\u2715"
                accessibleName: node ? node.text : ""
                kind: "secondary"
                width: 48
                height: 48
                x: parent.width - width - Theme.spacingMedium
                y: Theme.spacingMedium
            }
            Rectangle {
                id: sampleFrame
                x: Theme.spacingHuge
                y: 104
                width: 220
                height: 220
                radius: Theme.radiusMedium
                color: Theme.fieldBox
                border.color: Theme.panelEdge
                border.width: Theme.edgeThin
                NodeItem {
                    node: root.ctl.node("sampleArea")
                    anchors.fill: parent
                    anchors.margins: Theme.edgeThick + 2
                    NodeChildren { node: root.ctl.node("sampleArea"); anchors.fill: parent }
                }
            }
            Column {
                x: sampleFrame.x + sampleFrame.width + Theme.spacingHuge
                y: 116
                spacing: Theme.spacingLarge
                LoginTile {
                    node: root.ctl.node("btnCamera")
                    command: "camera"
                    kind: "info"
                    width: 300
                    height: 96
                }
                LoginTile {
                    node: root.ctl.node("btnGallery")
                    command: "gallery"
                    kind: "primary"
                    width: 300
                    height: 96
                }
            }
            FileDialog {
                id: picker
                title: root.ctl.node("filePicker").text
                nameFilters: ["Pictures (*.png *.jpg *.jpeg)"]
                fileMode: FileDialog.OpenFile
                onAccepted: root.ctl.click("picked:" + selectedFile)
                onRejected: root.ctl.click("pickcancel")
            }
            Connections {
                target: root.ctl.node("filePicker")
                function onActiveChanged() {
                    if (root.ctl.node("filePicker").active)
                        picker.open()
                    else
                        picker.close()
                }
            }
        }
    }
}
