import QtQuick
import Quillora.Platform
import QtQuick.Controls

// A slider whose position is the node's value (0..1 unless from/to say otherwise);
// moving it writes the value back.
NodeItem {
    id: root
    property alias from: slider.from
    property alias to: slider.to
    property alias stepSize: slider.stepSize
    property int orientation: Qt.Horizontal
    // What assistive technology calls the slider (default: the node's text).
    property string accessibleName: node ? node.text : ""
    implicitWidth: 300
    implicitHeight: 40

    Slider {
        id: slider
        anchors.fill: parent
        orientation: root.orientation
        Accessible.role: Accessible.Slider
        Accessible.name: root.accessibleName
        enabled: root.node ? root.node.interactable : false
        value: root.node && root.node.value !== undefined ? Number(root.node.value) : 0
        onMoved: if (root.node) root.node.edit(value)
    }
}
