import QtQuick
import Quillora.Platform

// The view of one dynamic child: its template loaded with ctl set. Without a size of its
// own it takes the template's size, so a positioner or a list places it; given a width (a
// vertical list) or a height (a horizontal one) it passes that to the template and keeps
// the template's other side. When the child is destroyed the template is unloaded at once,
// before the child dies, so none of its bindings reads it.
Loader {
    id: root
    required property Controller ctl

    property Connections lifetime: Connections {
        target: root.ctl
        function onAboutToBeDestroyed() { root.active = false }
    }
    Component.onCompleted: setSource(ctl.templateUrl, { "ctl": ctl })
}
