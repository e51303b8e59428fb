import QtQuick
import Quillora.Platform

// A picture decoded at the width it is drawn in the window (its width × the canvas scale; the
// height follows the picture's shape), so that it is drawn pixel for pixel. A file narrower
// than that keeps its own size. Only the width is bound: an anchored picture learns its width
// first, and a second side arriving later would decode it again.
//
// Where such a picture is never scaled or turned, `smooth: false` lets the software renderer
// blit it on the GUI thread: a smoothed draw with transparency over 96 rows or more is split
// across Qt's worker threads, whatever its scale, waking them and the GUI thread that waits
// for them at every frame that repaints it.
Image {
    sourceSize.width: Math.ceil(width * SafeArea.canvasScale)
    smooth: true
}
