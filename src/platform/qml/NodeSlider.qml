import QtQuick
import Quillora.Platform
import QtQuick.Controls

// A slider whose position is the node's value (0..1 unless from/to say otherwise);
// moving it writes the value back. Its track is drawn in the theme's colours; the knob is a
// round mark, or the picture of the `knob` node when it has one.
NodeItem {
    id: root
    property alias from: slider.from
    property alias to: slider.to
    property alias stepSize: slider.stepSize
    property alias snapMode: slider.snapMode
    property int orientation: Qt.Horizontal
    readonly property bool horizontal: orientation === Qt.Horizontal
    // The knob's picture (its node's sprite), shown over the round mark.
    property Node knob: null
    property real knobSize: 56
    // Where the knob is, 0..1 along the track (for what follows it).
    readonly property alias position: slider.visualPosition
    // What assistive technology calls the slider (default: the node's text).
    property string accessibleName: node ? node.text : ""
    implicitWidth: 300
    implicitHeight: 40

    Slider {
        id: slider
        anchors.fill: parent
        orientation: root.orientation
        padding: root.knobSize / 2
        Accessible.role: Accessible.Slider
        Accessible.name: root.accessibleName
        enabled: root.node ? root.node.interactable : false
        value: root.node && root.node.value !== undefined ? Number(root.node.value) : 0
        onMoved: if (root.node) root.node.edit(value)

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding
            width: slider.availableWidth
            height: slider.availableHeight
            Rectangle {  // the track
                x: root.horizontal ? 0 : (parent.width - width) / 2
                y: root.horizontal ? (parent.height - height) / 2 : 0
                width: root.horizontal ? parent.width : Theme.sliderTrack
                height: root.horizontal ? Theme.sliderTrack : parent.height
                radius: Theme.sliderTrack / 2
                color: Theme.track
                border.color: Theme.disabledEdge
                border.width: 1
                Rectangle {  // the part up to the knob
                    x: 0
                    y: root.horizontal ? 0 : parent.height * (1 - slider.visualPosition)
                    width: root.horizontal ? parent.width * slider.visualPosition : parent.width
                    height: root.horizontal ? parent.height : parent.height * slider.visualPosition
                    radius: parent.radius
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.sliderFillStart }
                        GradientStop { position: 1; color: Theme.sliderFillEnd }
                    }
                }
            }
        }
        handle: Item {
            x: slider.leftPadding + (root.horizontal
                   ? slider.visualPosition * slider.availableWidth - width / 2
                   : (slider.availableWidth - width) / 2)
            y: slider.topPadding + (root.horizontal
                   ? (slider.availableHeight - height) / 2
                   : slider.visualPosition * slider.availableHeight - height / 2)
            width: root.knobSize
            height: root.knobSize
            scale: slider.pressed ? 1.08 : 1
            opacity: slider.enabled ? 1 : 0.5
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: Theme.edgeThick
                anchors.bottomMargin: -Theme.edgeThick
                radius: width / 2
                color: Theme.shadow
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.knob !== null ? Theme.fieldBox
                     : slider.pressed ? Qt.darker(Theme.textAccent, 1.2) : Theme.textAccent
                border.color: root.knob !== null ? Theme.panelEdge : Theme.text
                border.width: Theme.edgeThin
            }
            NodeImage {
                node: root.knob
                anchors.fill: parent
                anchors.margins: parent.width * 0.1
                sourceSize.width: width * 2
                sourceSize.height: height * 2
            }
        }
    }
}
