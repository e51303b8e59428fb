import QtQuick
import Quillora.Platform

// An area that reports presses, releases, wheel turns and the arrow keys to its node (a
// SwipeNode); the controller decides what they do. Positions are in window pixels. It takes
// the keyboard focus when it appears, so the arrow keys reach it.
//
//     NodeSwipe { node: root.ctl.node("swipeArea"); anchors.fill: parent }
NodeItem {
    id: root
    readonly property SwipeNode swipe: root.node as SwipeNode

    focus: true
    Keys.onLeftPressed: if (swipe) swipe.step(-1)
    Keys.onRightPressed: if (swipe) swipe.step(1)
    Component.onCompleted: forceActiveFocus()

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            if (root.swipe)
                root.swipe.press(mapToItem(null, mouse.x, mouse.y).x)
        }
        onReleased: (mouse) => {
            if (root.swipe)
                root.swipe.release(mapToItem(null, mouse.x, mouse.y).x)
        }
        onWheel: (wheel) => {
            // Eighths of a degree; down the page (or a swipe to the left) is towards the next.
            const eighths = Math.abs(wheel.angleDelta.y) >= Math.abs(wheel.angleDelta.x)
                          ? wheel.angleDelta.y : wheel.angleDelta.x
            if (root.swipe && eighths !== 0)
                root.swipe.wheel(-eighths / 8)
        }
    }
}
