import QtQuick

// Renders the dynamic children of a node, each by its template name, in sibling order.
// A template file's root has `property var ctl` and binds its elements through it.
// Place it inside the item of the node whose children it shows. With fill (popups,
// screens) every child covers this area; without it (rows) each child has its own size.
Item {
    id: root
    property var node: null
    property bool fill: true
    Repeater {
        model: root.node ? root.node.children : []
        delegate: Loader {
            required property var modelData
            width: root.fill ? root.width : (item ? item.implicitWidth : 0)
            height: root.fill ? root.height : (item ? item.implicitHeight : 0)
            Component.onCompleted: setSource("qrc:/qml/" + modelData.templateName + ".qml", { "ctl": modelData })
        }
    }
}
