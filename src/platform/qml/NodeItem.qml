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

    function reportLayout() {
        if (!node)
            return
        var px = x, py = y
        for (var p = parent; p && !p.isNodeItem; p = p.parent) {
            px += p.x
            py += p.y
        }
        node.reportLayout(px, py, width, height)
    }
    onXChanged: reportLayout()
    onYChanged: reportLayout()
    onWidthChanged: reportLayout()
    onHeightChanged: reportLayout()
    onNodeChanged: reportLayout()
}
