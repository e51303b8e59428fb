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
    // Built only while shown: a picture at rest is two items and its image.
    Repeater {
        model: root.ctl.node("preloader").active ? 1 : 0
        delegate: NodeItem {
            node: root.ctl.node("preloader")
            width: root.width
            height: root.height
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "Loading"
            NodeItem {
                node: root.ctl.node("_rectLoader")
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height) * 0.6
                height: width
                Image {
                    anchors.fill: parent
                    source: "qrc:/Art/spinner.png"
                    sourceSize.width: 2 * Math.max(1, width)
                    sourceSize.height: 2 * Math.max(1, height)
                    smooth: true
                }
            }
        }
    }
}
