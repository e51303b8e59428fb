pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// A player's picture: covers the area it is shown in (a NodeChildren of that area), the
// picture cropped to fill it, and a spinner over it while a download runs.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    implicitWidth: 96
    implicitHeight: 96

    NodeItem {
        id: icon
        node: root.ctl.node("icon")
        anchors.fill: parent
        Image {
            anchors.fill: parent
            source: icon.node ? icon.node.sprite : ""
            fillMode: Image.PreserveAspectCrop
            // Decoded at twice its size: sharp on a dense screen, small in memory.
            sourceSize.width: 2 * Math.max(1, width)
            sourceSize.height: 2 * Math.max(1, height)
            // Built-in avatars are shared by every element that shows them; a downloaded
            // picture is this element's own and goes with it.
            cache: !icon.node || !icon.node.sprite.startsWith("image:")
            asynchronous: false
            smooth: true
        }
    }
    NodeItem {
        node: root.ctl.node("preloader")
        anchors.fill: parent
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Loading"
        NodeItem {
            id: spinner
            node: root.ctl.node("_rectLoader")
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.6
            height: width
            Repeater {
                model: 8
                Rectangle {
                    required property int index
                    readonly property real dot: spinner.width / 6
                    x: (spinner.width - dot) / 2 * (1 + Math.cos(index * Math.PI / 4))
                    y: (spinner.height - dot) / 2 * (1 + Math.sin(index * Math.PI / 4))
                    width: dot
                    height: dot
                    radius: dot / 2
                    color: Theme.textAccent
                    opacity: 0.25 + 0.75 * index / 7
                }
            }
        }
    }
}
