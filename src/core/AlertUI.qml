pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The alert dialog. Button i carries the command of its place in the row; its label and
// kind come from the controller.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property var commands: ["okay", "exit", "cancel", "quit", "playtournament", "okay", "okay", "kyc", "login"]

    ModalPanel {
        ctl: root.ctl
        dimmer: root.ctl.node("_blurBG")
        panel: root.ctl.node("_rect")
        title: root.ctl.node("Title")
        panelWidth: 720
        panelHeight: 400

        // The table behind an exit question: the table's own room when it names one, else
        // the practice table's green; either lets the table show faintly through.
        backdrop: NodeItem {
            id: tableBackdrop
            node: root.ctl.node("playBG")
            anchors.fill: parent
            readonly property string room: node ? node.sprite : ""
            Backdrop {
                visible: tableBackdrop.room === ""
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.tableTop }
                    GradientStop { position: 1; color: Theme.tableBottom }
                }
            }
            Backdrop {
                visible: tableBackdrop.room !== ""
                color: Theme.window
                opacity: 0.9
                Image {
                    anchors.centerIn: parent
                    width: 1280
                    height: 720
                    source: tableBackdrop.room
                    sourceSize.width: 1280
                    sourceSize.height: 720
                    fillMode: Image.Stretch
                }
            }
        }

        NodeText {
            node: root.ctl.node("Msg")
            x: Theme.spacingHuge
            y: 96
            width: parent.width - 2 * Theme.spacingHuge
            height: 180
            font.pixelSize: Theme.fontLarge
            wrapMode: Text.WordWrap
        }
        NodeItem {
            node: root.ctl.node("ButtonObjs")
            x: Theme.spacingLarge
            y: parent.height - 100
            width: parent.width - 2 * Theme.spacingLarge
            height: 72
            Row {
                anchors.centerIn: parent
                spacing: Theme.spacingLarge
                Repeater {
                    model: 9
                    NodeButton {
                        required property int index
                        node: root.ctl.node("btn" + index)
                        ctl: root.ctl
                        command: root.commands[index]
                        width: Theme.buttonWidth
                        height: Theme.buttonHeight
                    }
                }
            }
        }
    }
}
