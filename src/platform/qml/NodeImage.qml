import QtQuick
import Quillora.Platform

// A picture element: the node's sprite, tinted by nothing; the fill amount clips it
// from the left (horizontal) or from the bottom (vertical).
NodeItem {
    id: root
    property bool fillVertical: false
    property alias fillMode: picture.fillMode
    // The size the picture is decoded at (default: its own); a small picture of a large file
    // keeps only what it draws.
    property alias sourceSize: picture.sourceSize
    property string fallback: ""

    Item {
        id: clipper
        clip: root.node ? root.node.fill < 1 : false
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: root.fillVertical ? parent.width : parent.width * Math.max(0, Math.min(1, root.node ? root.node.fill : 1))
        height: root.fillVertical ? parent.height * Math.max(0, Math.min(1, root.node ? root.node.fill : 1)) : parent.height

        Image {
            id: picture
            x: 0
            y: clipper.height - root.height
            width: root.width
            height: root.height
            source: root.node && root.node.sprite !== "" ? root.node.sprite : root.fallback
            fillMode: Image.PreserveAspectFit
            smooth: true
            asynchronous: false
        }
    }
}
