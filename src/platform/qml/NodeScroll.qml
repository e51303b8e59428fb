import QtQuick
import Quillora.Platform

// A scrolled area whose node (a ScrollNode) holds its scroll position and content size.
// Its children are the content; give the content's size:
//
//     NodeScroll {
//         node: root.ctl.node("pages")
//         contentWidth: pages.width
//         Row { id: pages; ... }
//     }
NodeItem {
    id: root
    default property alias content: flick.flickableData
    property alias contentWidth: flick.contentWidth
    property alias contentHeight: flick.contentHeight
    property alias flickableDirection: flick.flickableDirection
    property alias interactive: flick.interactive
    clip: true

    Flickable {
        id: flick
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
    }
    NodeScrollSync { node: root.node as ScrollNode; flickable: flick }
}
