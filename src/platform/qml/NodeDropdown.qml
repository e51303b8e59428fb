import QtQuick
import QtQuick.Controls
import Quillora.Platform

// A drop-down list of the node's options; the chosen entry is the node's value, and
// choosing one writes it back (valueEdited).
NodeItem {
    id: root
    implicitWidth: 360
    implicitHeight: 56
    // What assistive technology calls the list (default: the node's text).
    property string accessibleName: node ? node.text : ""

    function chosenIndex(): int {
        if (!root.node)
            return -1
        const chosen = String(root.node.value)
        const entries = root.node.options
        for (let i = 0; i < entries.length; ++i)
            if (entries[i] === chosen)
                return i
        return -1
    }

    ComboBox {
        id: box
        anchors.fill: parent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.accessibleName
        model: root.node ? root.node.options : []
        currentIndex: root.chosenIndex()
        enabled: root.node ? root.node.interactable : false
        onActivated: function(index) { if (root.node) root.node.edit(root.node.options[index]) }
    }
}
