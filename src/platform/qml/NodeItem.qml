import QtQuick
import Quillora.Platform

// The item of one view-model node: shown, offset, scale, rotation and opacity come from
// the node; the item reports where the layout put it (relative to its parent node's item).
Item {
    id: root
    property Node node: null
    readonly property bool isNodeItem: true

    visible: node ? node.active : false
    opacity: node ? node.opacity : 1
    transform: [
        Scale {
            origin.x: root.width / 2
            origin.y: root.height / 2
            xScale: root.node ? root.node.scaleX : 1
            yScale: root.node ? root.node.scaleY : 1
        },
        Rotation {
            origin.x: root.width / 2
            origin.y: root.height / 2
            angle: root.node ? root.node.rotation : 0
        },
        Translate {
            x: root.node ? root.node.x : 0
            y: root.node ? root.node.y : 0
        }
    ]

    // Where the layout put this item relative to the item of its parent node. It follows the
    // plain items in between too: a Row or an anchored group moves its content without
    // moving each item inside it.
    readonly property real laidOutX: offsetToNodeParent(true)
    readonly property real laidOutY: offsetToNodeParent(false)

    function offsetToNodeParent(horizontal: bool): real {
        var at = horizontal ? x : y
        for (var p = parent; p && !(p instanceof NodeItem); p = p.parent)
            at += horizontal ? p.x : p.y
        return at
    }
    function reportLayout() {
        if (node)
            node.reportLayout(laidOutX, laidOutY, width, height)
    }
    onLaidOutXChanged: reportLayout()
    onLaidOutYChanged: reportLayout()
    onWidthChanged: reportLayout()
    onHeightChanged: reportLayout()
    onNodeChanged: reportLayout()
}
