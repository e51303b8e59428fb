pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The dynamic children of a node that each cover this area (screens, popups), drawn and
// pressed in sibling order. Place it inside the item of the node whose children it shows.
// A child's view lives as long as the child: adding, removing or reordering siblings leaves
// the other views as they are. A child's view is built the first time it shows, or with
// buildHidden as soon as the child is there (children made ahead to be shown later without
// building anything then). Rows of a list use NodeListView or NodeRepeater instead.
Item {
    id: root
    property Node node: null
    property bool buildHidden: false

    Repeater {
        model: root.node ? root.node.childModel() : null
        delegate: NodeTemplate {
            required property int index
            z: index  // later siblings are drawn, and take presses, on top
            whenShown: !root.buildHidden
            width: root.width
            height: root.height
        }
    }
}
