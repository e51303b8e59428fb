import QtQuick

// Renders the dynamic children of a node, each by its template name, in sibling order.
// A template file's root has `property var ctl` and binds its elements through it.
// Place it inside the item of the node whose children it shows.
Item {
    id: root
    property var node: null
    Repeater {
        model: root.node ? root.node.children : []
        delegate: Loader {
            required property var modelData
            Component.onCompleted: setSource("qrc:/qml/" + modelData.templateName + ".qml", { "ctl": modelData })
        }
    }
}
