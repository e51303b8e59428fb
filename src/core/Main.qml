import QtQuick
import QtQuick.Window
import Quillora.Platform

// The one window: the 1280 × 720 design canvas, scaled uniformly and centred. The canvas is
// the safe area where every control sits; on a window of another shape (a 20:9 phone, a 4:3
// tablet) backgrounds and dimmers reach on to the window's edges (see SafeArea, Backdrop).
Window {
    id: window
    required property Controller app
    readonly property real canvasScale: Math.min(width / canvas.width, height / canvas.height)

    width: 1280
    height: 720
    visible: true
    color: Theme.window
    title: "Quillora Poker"

    Binding {
        target: SafeArea
        property: "bleedX"
        value: Math.max(0, (window.width / window.canvasScale - canvas.width) / 2)
    }
    Binding {
        target: SafeArea
        property: "canvasScale"
        value: window.canvasScale
    }
    Binding {
        target: SafeArea
        property: "bleedY"
        value: Math.max(0, (window.height / window.canvasScale - canvas.height) / 2)
    }

    Item {
        id: canvas
        width: 1280
        height: 720
        anchors.centerIn: parent
        scale: window.canvasScale

        AppUI { ctl: window.app }
    }
}
