pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// A picture shown as a wedge from the top, clockwise, over the share `fill` (0..1) of a turn,
// painted in `tint` where the picture is (a seat's turn ring). It repaints whenever the share
// moves, at every frame of a turn, so it is painted as strips of at most 26 rows, one canvas
// each, every strip its part of the one drawing: the software renderer splits a blended fill
// of 96 spans or more across Qt's worker threads (a clipped wedge gives a row several spans),
// which woke them, and the GUI thread waiting for them, several times a frame.
Item {
    id: ring
    property real fill: 0
    property color tint: Theme.timerCalm
    property string source: ""
    readonly property int strips: Math.max(1, Math.ceil(height / 26))

    Repeater {
        model: ring.strips
        Canvas {
            id: strip
            required property int index
            y: Math.round(index * ring.height / ring.strips)
            width: ring.width
            height: Math.round((index + 1) * ring.height / ring.strips) - y
            readonly property real fill: ring.fill
            readonly property color tint: ring.tint
            property real paintedFill: -1
            // Only a strip that the wedge's change reaches repaints: the sector between the
            // painted edge and the new one, from the centre out (a row to spare each way).
            function reached(from: real, to: real): bool {
                if (from <= 0 || to <= 0)
                    return true
                const a0 = -Math.PI / 2 + 2 * Math.PI * Math.min(1, Math.min(from, to))
                const a1 = -Math.PI / 2 + 2 * Math.PI * Math.min(1, Math.max(from, to))
                const cy = ring.height / 2
                const r = ring.width
                let lo = Math.min(cy, cy + r * Math.sin(a0), cy + r * Math.sin(a1))
                let hi = Math.max(cy, cy + r * Math.sin(a0), cy + r * Math.sin(a1))
                for (const k of [-0.5, 0.5, 1.5]) {  // straight up or down inside the sector
                    if (a0 < k * Math.PI && k * Math.PI < a1) {
                        lo = Math.min(lo, cy + r * Math.sin(k * Math.PI))
                        hi = Math.max(hi, cy + r * Math.sin(k * Math.PI))
                    }
                }
                return lo - 1 < strip.y + strip.height && hi + 1 > strip.y
            }
            onFillChanged: if (reached(paintedFill, fill)) requestPaint()
            onTintChanged: requestPaint()
            onImageLoaded: requestPaint()
            Component.onCompleted: loadImage(ring.source)
            onPaint: {
                const ctx = strip.getContext("2d")
                strip.paintedFill = fill
                ctx.reset()
                if (fill <= 0 || !isImageLoaded(ring.source))
                    return
                const cx = ring.width / 2
                const cy = ring.height / 2
                ctx.save()
                ctx.translate(0, -y)
                ctx.beginPath()
                ctx.moveTo(cx, cy)
                ctx.arc(cx, cy, ring.width, -Math.PI / 2,
                        -Math.PI / 2 + 2 * Math.PI * Math.min(1, fill), false)
                ctx.closePath()
                ctx.clip()
                ctx.drawImage(ring.source, 0, 0, ring.width, ring.height)
                ctx.globalCompositeOperation = "source-atop"
                ctx.fillStyle = tint
                ctx.fillRect(0, 0, ring.width, ring.height)
                ctx.restore()
            }
        }
    }
}
