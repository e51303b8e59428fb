import QtQuick
import Quillora.Platform

// The view of one dynamic child: its template loaded with ctl set. Without a size of its
// own it takes the template's size, so a positioner or a list places it; given a width (a
// vertical list) or a height (a horizontal one) it passes that to the template and keeps
// the template's other side. When the child is destroyed the template is unloaded at once,
// before the child dies, so none of its bindings reads it.
// With whenShown the template is loaded the first time the child shows (active, scaled above
// zero) and kept from then on: hidden screens and overlays cost the start nothing.
Loader {
    id: root
    required property Controller ctl
    property bool whenShown: false
    readonly property bool shown: ctl ? ctl.active && ctl.scaleX !== 0 && ctl.scaleY !== 0 : false
    property bool requested: false

    property Connections lifetime: Connections {
        target: root.ctl
        function onAboutToBeDestroyed() { root.active = false }
    }
    function load() {
        if (requested || !active || (whenShown && !shown))
            return
        requested = true
        setSource(ctl.templateUrl, { "ctl": ctl })
    }
    onShownChanged: load()
    Component.onCompleted: load()
}
