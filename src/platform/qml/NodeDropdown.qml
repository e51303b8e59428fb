import QtQuick
import QtQuick.Controls

// A drop-down list of the node's options; the chosen entry is the node's value, and
// choosing one writes it back (valueEdited).
NodeItem {
    id: root
    implicitWidth: 360
    implicitHeight: 56

    ComboBox {
        id: box
        anchors.fill: parent
        font.pixelSize: 22
        model: root.node ? root.node.options : []
        currentIndex: root.node ? root.node.options.indexOf(String(root.node.value)) : -1
        enabled: root.node ? root.node.interactable : false
        onActivated: function(index) { if (root.node) root.node.edit(root.node.options[index]) }
    }
}
