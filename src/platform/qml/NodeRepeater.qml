import QtQuick
import Quillora.Platform

// A short list inside a Column, Row, Grid or Flow: one view per dynamic child of node, in
// sibling order, each its child's template at the template's own size; the positioner
// places them. Long lists use NodeListView, which builds only the rows in sight.
Repeater {
    id: root
    property Node node: null
    model: node ? node.childModel() : null
    delegate: NodeTemplate {}
}
