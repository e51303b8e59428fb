import QtQuick

// Renders the dynamic children of a node, each by its template name, in sibling order.
// A template file's root has `property var ctl` and binds its elements through it.
// Place it inside the item of the node whose children it shows. With fill (popups,
// screens) every child covers this area; without it (rows) each child has its own size.
// A child's view lives as long as the child: adding, removing or reordering siblings
// leaves the other views as they are.
Item {
    id: root
    property var node: null
    property bool fill: true
    property var entries: []  // { child, view } in sibling order

    Component {
        id: viewComponent
        Loader {
            width: root.fill ? root.width : (item ? item.implicitWidth : 0)
            height: root.fill ? root.height : (item ? item.implicitHeight : 0)
        }
    }

    function sync() {
        var children = root.node ? root.node.children : []
        var kept = []
        for (var i = 0; i < entries.length; ++i) {
            if (children.indexOf(entries[i].child) >= 0) {
                kept.push(entries[i])
            } else {
                // Unloading ends the view's bindings now: the child is being destroyed.
                entries[i].view.active = false
                entries[i].view.parent = null
                entries[i].view.destroy()
            }
        }
        var next = []
        for (var k = 0; k < children.length; ++k) {
            var entry = null
            for (var j = 0; j < kept.length && !entry; ++j)
                if (kept[j].child === children[k])
                    entry = kept[j]
            if (!entry) {
                var view = viewComponent.createObject(root)
                view.setSource("qrc:/qml/" + children[k].templateName + ".qml", { "ctl": children[k] })
                entry = { child: children[k], view: view }
            }
            entry.view.z = k  // later siblings are drawn, and take presses, on top
            next.push(entry)
        }
        entries = next
    }

    Connections {
        target: root.node
        function onChildrenChanged() { root.sync() }
    }
    onNodeChanged: sync()
    Component.onCompleted: sync()
}
