pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// A burst of particles flying out of the centre of its area. Each particle is one picture
// bound to its node (position from the centre, scale, turn, opacity); the burst's picture is
// the controller's sprite.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property int particleSize: 44

    Repeater {
        model: 100
        Image {
            id: particle
            required property int index
            readonly property Node particleNode: root.ctl.node("p" + index)
            x: (root.width - width) / 2 + particleNode.x
            y: (root.height - height) / 2 + particleNode.y
            width: root.particleSize
            height: root.particleSize
            visible: particleNode.active
            opacity: particleNode.opacity
            scale: particleNode.scaleX
            rotation: particleNode.rotation
            source: root.ctl.sprite
            sourceSize.width: root.particleSize
            sourceSize.height: root.particleSize
            smooth: true
        }
    }
}
