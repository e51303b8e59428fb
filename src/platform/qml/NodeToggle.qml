import QtQuick
import QtQuick.Controls
import Quillora.Platform

// A toggle with its mark: on when the node's value is true; the label is the node's text.
// Toggling writes the value back (valueEdited).
NodeItem {
    id: root
    property int fontSize: Theme.fontBody
    implicitWidth: box.implicitWidth
    implicitHeight: Math.max(40, box.implicitHeight)

    CheckBox {
        id: box
        anchors.fill: parent
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        text: root.node ? root.node.text : ""
        checked: root.node ? root.node.value === true : false
        enabled: root.node ? root.node.interactable : false
        onToggled: if (root.node) root.node.edit(checked)

        indicator: Rectangle {
            x: box.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            width: root.fontSize * 1.3
            height: width
            radius: Theme.radiusSmall / 2
            color: Theme.fieldBox
            border.color: box.enabled ? Theme.textAccent : Theme.disabledEdge
            border.width: Theme.edgeThin
            Text {
                anchors.centerIn: parent
                visible: box.checked
                text: "\u2713"
                color: Theme.textAccent
                font.pixelSize: root.fontSize
                font.bold: true
            }
        }
        contentItem: Text {
            leftPadding: box.indicator.width + box.spacing
            text: box.text
            font: box.font
            color: box.enabled ? Theme.text : Theme.textDisabled
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
