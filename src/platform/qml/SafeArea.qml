pragma Singleton
import QtQuick

// How far the window reaches beyond the 1280 × 720 design canvas on each side, in canvas
// units: the window sets it (Main.qml). A window wider than 16:9 has room left and right, a
// taller one above and below; backgrounds and dimmers reach into it (Backdrop), the content
// stays on the canvas. canvasScale is how many window pixels a canvas unit covers, by which
// a Picture is decoded at the size it is drawn.
QtObject {
    property real bleedX: 0
    property real bleedY: 0
    property real canvasScale: 1
}
