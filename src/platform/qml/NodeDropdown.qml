pragma ComponentBehavior: Bound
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

        leftPadding: Theme.spacingMedium
        background: Rectangle {
            radius: Theme.radiusSmall
            color: Theme.fieldBox
            border.color: !box.enabled ? Theme.disabledEdge
                        : box.activeFocus || box.popup.visible ? Theme.panelEdge : Theme.rowEdge
            border.width: Theme.edgeThin
        }
        rightPadding: indicator.width + 2 * Theme.spacingMedium
        contentItem: Text {  // placed inside the box's padding
            text: box.displayText
            font: box.font
            color: box.enabled ? Theme.text : Theme.textDisabled
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Text {
            x: box.width - width - Theme.spacingMedium
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BE"
            font.pixelSize: Theme.fontLarge
            color: box.enabled ? Theme.textAccent : Theme.textDisabled
        }
        delegate: ItemDelegate {
            id: entry
            required property int index
            required property string modelData
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                text: entry.modelData
                font: box.font
                color: Theme.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle { color: entry.highlighted ? Theme.primary : Theme.panel }
        }
        popup.background: Rectangle {
            radius: Theme.radiusSmall
            color: Theme.panel
            border.color: Theme.rowEdge
            border.width: Theme.edgeThin
        }
    }
}
