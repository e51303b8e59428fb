import QtQuick
import Quillora.Platform

// A background, dimmer or input blocker: fills its parent (an item that covers the design
// canvas) and reaches out to the window's edges beyond the canvas on wide and tall windows.
Rectangle {
    id: root
    // Presses anywhere on it stop here (a modal's blocker).
    property bool blocksInput: false

    x: -SafeArea.bleedX
    y: -SafeArea.bleedY
    width: (parent ? parent.width : 0) + 2 * SafeArea.bleedX
    height: (parent ? parent.height : 0) + 2 * SafeArea.bleedY
    // Opaque by default: a Rectangle with a transparent colour draws no gradient either.
    color: blocksInput ? Theme.clear : Theme.window

    MouseArea {
        anchors.fill: parent
        enabled: root.blocksInput
        visible: root.blocksInput
    }
}
