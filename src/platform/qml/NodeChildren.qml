pragma ComponentBehavior: Bound
import QtQml
import QtQuick
import Quillora.Platform

// Renders the dynamic children of a node, each by its template name, in sibling order.
// A template file's root has `required property Controller ctl` and binds its elements
// through it.
// Place it inside the item of the node whose children it shows. With fill (popups,
// screens) every child covers this area; without it (rows) each child has its own size.
// A child's view lives as long as the child: adding, removing or reordering siblings
// leaves the other views as they are.
Item {
    id: root
    property Node node: null
    property bool fill: true
    property var entries: []  // { child, view } in sibling order

    Component {
        id: viewComponent
        Loader {
            width: root.fill ? root.width : implicitWidth  // a Loader's implicit size is its item's
            height: root.fill ? root.height : implicitHeight
        }
    }

    function sync() {
        var children = root.node ? root.node.children : null
        var count = children ? children.length : 0
        var kept = []
        for (var i = 0; i < entries.length; ++i) {
            var stays = false
            for (var c = 0; c < count && !stays; ++c)
                stays = children[c] === entries[i].child
            if (stays) {
                kept.push(entries[i])
            } else {
                // Unloading ends the view's bindings now: the child is being destroyed.
                entries[i].view.active = false
                entries[i].view.parent = null
                entries[i].view.destroy()
            }
        }
        var next = []
        for (var k = 0; k < count; ++k) {
            var entry = null
            for (var j = 0; j < kept.length && !entry; ++j)
                if (kept[j].child === children[k])
                    entry = kept[j]
            if (!entry) {
                var view = viewComponent.createObject(root)
                view.setSource(children[k].templateUrl, { "ctl": children[k] })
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
