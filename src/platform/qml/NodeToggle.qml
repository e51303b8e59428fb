import QtQuick
import QtQuick.Controls
import Quillora.Platform

// A toggle with its mark: on when the node's value is true; the label is the node's text.
// Toggling writes the value back (valueEdited).
NodeItem {
    id: root
    property int fontSize: 22
    property color labelColor: "white"
    property color markColor: "#f3d27a"
    implicitWidth: box.implicitWidth
    implicitHeight: Math.max(40, box.implicitHeight)

    CheckBox {
        id: box
        anchors.fill: parent
        font.pixelSize: root.fontSize
        text: root.node ? root.node.text : ""
        checked: root.node ? root.node.value === true : false
        enabled: root.node ? root.node.interactable : false
        onToggled: if (root.node) root.node.edit(checked)

        indicator: Rectangle {
            x: box.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            width: root.fontSize * 1.3
            height: width
            radius: 4
            color: "#10181f"
            border.color: box.enabled ? root.markColor : "#6b6b6b"
            border.width: 2
            Text {
                anchors.centerIn: parent
                visible: box.checked
                text: "\u2713"
                color: root.markColor
                font.pixelSize: root.fontSize
                font.bold: true
            }
        }
        contentItem: Text {
            leftPadding: box.indicator.width + box.spacing
            text: box.text
            font: box.font
            color: box.enabled ? root.labelColor : "#8a8a8a"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
