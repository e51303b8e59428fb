pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The login screen: the title picture and the four ways in, each a round badge with its
// name under it.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    component Badge: Column {
        id: badge
        property Node node: null
        property string command: ""
        spacing: Theme.spacingSmall
        NodeButton {
            node: badge.node
            ctl: root.ctl
            command: badge.command
            label: ""
            accessibleName: badge.node ? badge.node.text : ""
            width: 150
            height: 150
        }
        Text {
            width: 150
            text: badge.node ? badge.node.text : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            style: Text.Raised
            styleColor: Theme.shadow
            Accessible.ignored: true  // the button carries the name
        }
    }

    Backdrop {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.feltTop }
            GradientStop { position: 1; color: Theme.feltBottom }
        }
        Image {
            anchors.fill: parent
            source: "qrc:/Art/login_bg.png"
            fillMode: Image.PreserveAspectCrop
        }
    }
    NodeImage {
        node: root.ctl.node("logo")
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: 560
        height: 243
        sourceSize.width: 560
    }
    NodeText {
        node: root.ctl.node("titleTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        y: 292
        width: 700
        height: 52
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        defaultColor: Theme.textAccent
        style: Text.Raised
        styleColor: Theme.shadow
        Accessible.role: Accessible.Heading
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 380
        spacing: 64
        Badge { node: root.ctl.node("btnGuest"); command: "guest" }
        Badge { node: root.ctl.node("btnFacebook"); command: "facebook" }
        Badge { node: root.ctl.node("btnGoogle"); command: "gmail" }
        Badge { node: root.ctl.node("btnMail"); command: "insta" }
    }
    // The Google sign-in's status log, newest line at the bottom.
    NodeText {
        node: root.ctl.node("statusTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        y: 598
        width: 900
        height: 110
        font.pixelSize: Theme.fontSmall
        defaultColor: Theme.textSoft
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        wrapMode: Text.NoWrap
        style: Text.Raised
        styleColor: Theme.shadow
    }
    NodeChildren { node: root.ctl; anchors.fill: parent }
}
