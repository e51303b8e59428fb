pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The splash: its background, the still picture, and the icons that fly to their reference
// elements (both laid out at the canvas origin; their nodes' offsets place them).
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property int iconSize: 132

    NodeItem {
        node: root.ctl.node("splashUI")
        anchors.fill: parent

        Backdrop {
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.splashTop }
                GradientStop { position: 1; color: Theme.splashBottom }
            }
            Image {
                anchors.fill: parent
                source: "image://early/Art/splash_bg.png"  // SplashUI::kBackground
                fillMode: Image.PreserveAspectCrop
            }
        }
        NodeText {
            node: root.ctl.node("titleTxt")
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: 600
            height: 60
            font.pixelSize: Theme.fontHeading
        }
        NodeImage {
            node: root.ctl.node("defaultSpalsh")
            anchors.horizontalCenter: parent.horizontalCenter
            y: 96
            width: 760
            height: 330
            sourceSize.width: 760
        }
        NodeItem {
            node: root.ctl.node("refs")
            anchors.fill: parent
            Repeater {
                model: root.ctl.node("refs").value
                NodeItem {
                    required property int index
                    node: root.ctl.node("ref" + index)
                    width: root.iconSize
                    height: root.iconSize
                }
            }
        }
        NodeItem {
            node: root.ctl.node("icons")
            anchors.fill: parent
            Repeater {
                model: root.ctl.node("icons").value
                NodeImage {
                    required property int index
                    node: root.ctl.node("icon" + index)
                    width: root.iconSize
                    height: root.iconSize
                    sourceSize.width: root.iconSize
                }
            }
        }
    }
}
