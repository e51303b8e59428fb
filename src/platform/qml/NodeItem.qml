import QtQuick

// The item of one view-model node: shown, offset, scale, rotation and opacity come from
// the node; the item reports where the layout put it (relative to its parent node's item).
Item {
    id: root
    property var node: null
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
    readonly property rect laidOut: {
        var px = x, py = y
        for (var p = parent; p && !p.isNodeItem; p = p.parent) {
            px += p.x
            py += p.y
        }
        return Qt.rect(px, py, width, height)
    }

    function reportLayout() {
        if (node)
            node.reportLayout(laidOut.x, laidOut.y, laidOut.width, laidOut.height)
    }
    onLaidOutChanged: reportLayout()
    onNodeChanged: reportLayout()
}
