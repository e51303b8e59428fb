import QtQuick
import Quillora.Platform
import QtQuick.Window

// The one window: the 1280 × 720 design canvas, scaled uniformly and letterboxed.
Window {
    id: window
    width: 1280
    height: 720
    visible: true
    color: "black"
    title: "Quillora Poker"
    required property Controller app

    Item {
        id: canvas
        width: 1280
        height: 720
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        clip: true

        AppUI { ctl: window.app }
    }
}
