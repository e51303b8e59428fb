pragma Singleton
import QtQuick

// The one look of the app: colours, type sizes, radii and spacing. Components and screens
// read it; no other QML file and no C++ holds a colour. C++ sets what an element means
// (`kind`, `interactable`), the components pick its colours here.
QtObject {
    // ---- surfaces ----
    readonly property color window: "#03100a"       // behind everything
    readonly property color feltTop: "#1d5c3a"      // a screen's felt
    readonly property color feltBottom: "#0b2e1c"
    readonly property color splashTop: "#123d27"
    readonly property color splashBottom: "#05160d"
    readonly property color tableTop: "#e0143b26"   // the table showing through a dialog
    readonly property color tableBottom: "#f0061a10"
    readonly property color dimmer: "#000000"       // a popup's dimmer; its node sets the opacity
    readonly property color scrim: "#b0000000"      // a fixed dimmer (busy, warning, chooser)
    readonly property color scrimLight: "#88000000"
    readonly property color panel: "#1e2a36"        // a dialog's panel (its lower part)
    readonly property color panelTop: "#263545"
    readonly property color divider: "#3d4e60"
    readonly property color shadow: "#66000000"
    readonly property color panelEdge: "#f3d27a"
    readonly property color toast: "#dd202020"
    readonly property color clear: "transparent"

    // ---- text ----
    readonly property color text: "#ffffff"
    readonly property color textMuted: "#9aa7b4"
    readonly property color textAccent: "#f3d27a"   // titles, highlights
    readonly property color textDisabled: "#8a96a3"
    readonly property color textSoft: "#dbe7e0"     // a quieter text on a coloured button
    readonly property color iconOff: "#6f6f6f"      // an icon's unlit part

    // ---- buttons by kind ----
    readonly property color primary: "#2e7d4f"
    readonly property color secondary: "#55606e"
    readonly property color danger: "#b23b3b"
    readonly property color accent: "#c28a1e"
    readonly property color info: "#2f6db5"
    readonly property color focusRing: "#ffffff"
    readonly property color selectedEdge: "#f3d27a"

    // A button's fill for its kind ("" is primary; "row" is a list row's surface).
    function buttonColor(kind: string): color {
        switch (kind) {
        case "secondary": return secondary
        case "danger": return danger
        case "accent": return accent
        case "info": return info
        case "row": return row
        default: return primary
        }
    }
    // A disabled button: no fill of its own, a faint outline and a muted label, so it never
    // reads as a grey (secondary) button.
    readonly property color disabledFill: "#1f2831"
    readonly property color disabledEdge: "#4b5865"

    // ---- lists and form elements ----
    readonly property color page: "#10181f"         // behind a list screen
    readonly property color row: "#1e2a36"          // a list row's surface
    readonly property color rowEdge: "#2f4152"
    readonly property color chip: "#2f4152"         // a tag of a strip
    readonly property color track: "#34495e"        // the empty part of a bar
    readonly property color positive: "#7fd18b"     // online, joined
    readonly property color notice: "#e0533d"       // a badge's dot
    readonly property color fieldBox: "#10181f"     // a toggle's box
    readonly property color sliderFillStart: "#c28a1e"  // a slider's track up to its knob
    readonly property color sliderFillEnd: "#f3d27a"

    // ---- type ----
    readonly property string fontFamily: "Roboto"
    readonly property int fontSmall: 18
    readonly property int fontBody: 22
    readonly property int fontLarge: 26
    readonly property int fontTitle: 32
    readonly property int fontHeading: 40
    readonly property int fontMinimum: 14   // the floor of a label that shrinks to fit

    // ---- shapes and spacing ----
    readonly property int radiusSmall: 8
    readonly property int radiusMedium: 16
    readonly property int radiusLarge: 24
    readonly property int edgeThin: 2
    readonly property int edgeThick: 3
    readonly property int spacingSmall: 8
    readonly property int spacingMedium: 16
    readonly property int spacingLarge: 24
    readonly property int spacingHuge: 40
    readonly property int buttonHeight: 64
    readonly property int topBarHeight: 104  // a screen's top bar (the dashboard's name, balances)
    readonly property int buttonWidth: 200
    readonly property int sliderTrack: 14   // a slider's track thickness

    // ---- cards and counters on a table ----
    readonly property int cardWidth: 100            // a card's template size (its art is 5:7)
    readonly property int cardHeight: 140
    readonly property color cardDim: "#99000000"    // over a card that is not in the hand
    readonly property int counterWidth: 168         // an amount's plate (its art: pot_plate)
    readonly property int counterHeight: 40

    // ---- the practice table's seats ----
    readonly property color timerCalm: "#35d46a"        // the turn ring, early
    readonly property color timerUrgent: "#ff3b30"      // ... and pulsing towards this
    readonly property color chipsText: "#ffe9a8"        // a balance in chips

    // The colour between a and b at t (0..1), for values that C++ gives as a blend. The hue
    // turns the short way round (green to red passes yellow and orange, never grey).
    function mix(a: color, b: color, t: real): color {
        const k = Math.max(0, Math.min(1, t))
        let dh = b.hsvHue - a.hsvHue
        if (dh > 0.5) dh -= 1
        if (dh < -0.5) dh += 1
        const h = (a.hsvHue + dh * k + 1) % 1
        return Qt.hsva(h, a.hsvSaturation + (b.hsvSaturation - a.hsvSaturation) * k,
                       a.hsvValue + (b.hsvValue - a.hsvValue) * k, a.a + (b.a - a.a) * k)
    }
}
