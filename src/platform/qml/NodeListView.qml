pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// A long list: the dynamic children of node, each its child's template, in a ListView that
// builds only the rows in sight (and a little beyond). Vertical rows take the list's width
// and their template's height; horizontal rows the list's height and their template's
// width. The node is a ScrollNode: its scroll position and content size follow the list,
// and it can bring any row into view, built or not.
NodeItem {
    id: root
    property alias orientation: list.orientation
    property alias spacing: list.spacing
    property alias cacheBuffer: list.cacheBuffer
    readonly property bool vertical: list.orientation === ListView.Vertical
    readonly property ScrollNode scroll: node as ScrollNode
    // What assistive technology calls the list (default: the node's text).
    property string accessibleName: node ? node.text : ""
    clip: true
    Accessible.role: Accessible.List
    Accessible.name: accessibleName

    ListView {
        id: list
        anchors.fill: parent
        model: root.node ? root.node.childModel() : null
        boundsBehavior: Flickable.StopAtBounds
        // No current row: a list view keeps its current row built wherever it scrolls.
        currentIndex: -1
        keyNavigationEnabled: false
        delegate: NodeTemplate {
            width: root.vertical ? list.width : undefined
            height: root.vertical ? undefined : list.height
        }
    }
    NodeScrollSync { node: root.scroll; flickable: list }
    Connections {
        target: root.scroll
        function onRowIntoViewRequested(index: int) { list.positionViewAtIndex(index, ListView.Contain) }
    }
}
