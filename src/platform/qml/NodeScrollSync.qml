import QtQuick
import Quillora.Platform

// Keeps a Flickable's scroll position and content size in a ScrollNode: what the user
// scrolls is reported to the node, what C++ scrolls is applied to the view. Offsets count
// from the start of the content (0,0), whatever the view's origin.
QtObject {
    id: sync
    property ScrollNode node: null
    property Flickable flickable: null

    function report() {
        if (node && flickable)
            node.reportScroll(flickable.contentX - flickable.originX, flickable.contentY - flickable.originY)
    }
    function reportSize() {
        if (node && flickable)
            node.reportContentSize(flickable.contentWidth, flickable.contentHeight)
    }
    function apply() {
        if (!node || !flickable)
            return
        const x = node.contentX + flickable.originX
        const y = node.contentY + flickable.originY
        if (Math.abs(flickable.contentX - x) > 0.01)
            flickable.contentX = x
        if (Math.abs(flickable.contentY - y) > 0.01)
            flickable.contentY = y
    }

    property Connections fromView: Connections {
        target: sync.flickable
        function onContentXChanged() { sync.report() }
        function onContentYChanged() { sync.report() }
        function onContentWidthChanged() { sync.reportSize() }
        function onContentHeightChanged() { sync.reportSize() }
    }
    property Connections fromNode: Connections {
        target: sync.node
        function onScrollChanged() { sync.apply() }
    }
    Component.onCompleted: {
        reportSize()
        apply()
    }
}
