import QtQuick
import Quillora.Platform

// The busy indicator in its two looks.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Backdrop { blocksInput: true }  // blocks the screen while shown

    NodeItem {
        node: root.ctl.node("splashLoader")
        anchors.fill: parent
        Backdrop {
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.splashTop }
                GradientStop { position: 1; color: Theme.splashBottom }
            }
        }
        Image {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -90
            width: 200; height: 200
            source: "qrc:/Art/icon.png"
            fillMode: Image.PreserveAspectFit
        }
    }
    NodeItem {
        node: root.ctl.node("normalLoader")
        anchors.fill: parent
        Backdrop { color: Theme.scrimLight }
    }
    NodeItem {
        node: root.ctl.node("spinner")
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Loading"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 60
        width: 72; height: 72
        Repeater {
            model: 12
            Rectangle {
                required property int index
                x: 32 + 28 * Math.cos(index * Math.PI / 6) ; y: 32 + 28 * Math.sin(index * Math.PI / 6)
                width: 9; height: 9; radius: 4.5
                color: Theme.textAccent
                opacity: 0.2 + 0.8 * index / 11
            }
        }
    }
    NodeText {
        node: root.ctl.node("loadTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 130
        width: 600; height: 44
        font.pixelSize: Theme.fontLarge
    }
}
