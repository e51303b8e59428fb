pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The e-mail popup: the login panel, or the registration panel after "Create an account";
// every field under its caption.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    ModalPanel {
        ctl: root.ctl
        panel: root.ctl.node("popupObj")
        title: root.ctl.node("Title")
        closeButton: root.ctl.node("closeBtn")
        panelWidth: 760
        // The registration form is the taller one.
        panelHeight: root.ctl.node("registerObj").active ? 504 : 488

        NodeItem {
            node: root.ctl.node("loginObj")
            anchors.fill: parent
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 96
                width: 520
                spacing: Theme.spacingMedium
                Field {
                    field: root.ctl.node("lMail")
                    caption: "E-mail address"
                    width: parent.width
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    maximumLength: 254
                }
                Field {
                    field: root.ctl.node("lPass")
                    caption: "Password"
                    width: parent.width
                    password: true
                    submitCommand: "login"
                    maximumLength: 128
                }
                Item { width: 1; height: Theme.spacingSmall }
                NodeButton {
                    node: root.ctl.node("btnLogin")
                    ctl: root.ctl
                    command: "login"
                    width: parent.width
                    fontSize: Theme.fontLarge
                }
                NodeButton {
                    node: root.ctl.node("btnReg")
                    ctl: root.ctl
                    command: "reg"
                    width: parent.width
                }
            }
        }
        NodeItem {
            node: root.ctl.node("registerObj")
            anchors.fill: parent
            Grid {
                id: form
                anchors.horizontalCenter: parent.horizontalCenter
                y: 96
                columns: 2
                columnSpacing: Theme.spacingLarge
                rowSpacing: Theme.spacingMedium
                Field {
                    field: root.ctl.node("fName")
                    caption: "First name"
                    maximumLength: 64
                }
                Field {
                    field: root.ctl.node("lName")
                    caption: "Last name"
                    maximumLength: 64
                }
                Field {
                    field: root.ctl.node("email")
                    caption: "E-mail address"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    maximumLength: 254
                }
                Field {
                    field: root.ctl.node("moNumber")
                    caption: "Mobile number"
                    hint: "7 to 15 digits"
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 20
                }
                Field {
                    field: root.ctl.node("password")
                    caption: "Password"
                    hint: "8 characters or more"
                    password: true
                    maximumLength: 128
                }
                Field {
                    field: root.ctl.node("cPassword")
                    caption: "Confirm password"
                    password: true
                    submitCommand: "register"
                    maximumLength: 128
                }
            }
            NodeButton {
                node: root.ctl.node("btnRegister")
                ctl: root.ctl
                command: "register"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - height - Theme.spacingLarge - Theme.spacingSmall
                width: 320
                fontSize: Theme.fontLarge
            }
        }
    }
    // A field under its caption; the hint shows while it is empty.
    component Field: Column {
        property alias field: input.node
        property alias caption: label.text
        property alias hint: input.placeholderText
        property alias password: input.password
        property alias submitCommand: input.submitCommand
        property alias maximumLength: input.maximumLength
        property alias inputMethodHints: input.inputMethodHints
        width: 320
        spacing: Theme.spacingSmall / 2
        Text {
            id: label
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            color: Theme.textMuted
        }
        NodeInput {
            id: input
            ctl: root.ctl
            width: parent.width
            height: 52
            accessibleName: label.text
        }
    }
    // Alerts raised over the popup.
    NodeChildren { node: root.ctl; anchors.fill: parent }
}
