import QtQuick
import Quillora.Platform

// The e-mail popup: the login panel, or the registration panel after "Create an account".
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
        panelHeight: 472

        NodeItem {
            node: root.ctl.node("loginObj")
            anchors.fill: parent
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 120
                width: 520
                spacing: Theme.spacingLarge
                NodeInput {
                    node: root.ctl.node("lMail")
                    ctl: root.ctl
                    width: parent.width
                    placeholderText: "E-mail address"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    maximumLength: 254
                }
                NodeInput {
                    node: root.ctl.node("lPass")
                    ctl: root.ctl
                    submitCommand: "login"
                    width: parent.width
                    password: true
                    placeholderText: "Password"
                    maximumLength: 128
                }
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
                y: 108
                columns: 2
                columnSpacing: Theme.spacingLarge
                rowSpacing: Theme.spacingMedium
                readonly property real fieldWidth: 320
                NodeInput {
                    node: root.ctl.node("fName")
                    width: form.fieldWidth
                    placeholderText: "First name"
                    maximumLength: 64
                }
                NodeInput {
                    node: root.ctl.node("lName")
                    width: form.fieldWidth
                    placeholderText: "Last name"
                    maximumLength: 64
                }
                NodeInput {
                    node: root.ctl.node("email")
                    width: form.fieldWidth
                    placeholderText: "E-mail address"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    maximumLength: 254
                }
                NodeInput {
                    node: root.ctl.node("moNumber")
                    width: form.fieldWidth
                    placeholderText: "Mobile number"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    maximumLength: 20
                }
                NodeInput {
                    node: root.ctl.node("password")
                    width: form.fieldWidth
                    password: true
                    placeholderText: "Password"
                    maximumLength: 128
                }
                NodeInput {
                    node: root.ctl.node("cPassword")
                    ctl: root.ctl
                    submitCommand: "register"
                    width: form.fieldWidth
                    password: true
                    placeholderText: "Confirm password"
                    maximumLength: 128
                }
            }
            NodeButton {
                node: root.ctl.node("btnRegister")
                ctl: root.ctl
                command: "register"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - height - Theme.spacingHuge
                width: 320
                fontSize: Theme.fontLarge
            }
        }
    }
    // Alerts raised over the popup.
    NodeChildren { node: root.ctl; anchors.fill: parent }
}
