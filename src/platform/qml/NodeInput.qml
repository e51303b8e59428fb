import QtQuick
import Quillora.Platform
import QtQuick.Controls

// A text input whose text is the node's value; typing writes the value back.
NodeItem {
    id: root
    property alias placeholderText: field.placeholderText
    property alias echoMode: field.echoMode
    property alias maximumLength: field.maximumLength
    property int inputMethodHints: Qt.ImhNone
    implicitWidth: 360
    implicitHeight: 56

    TextField {
        id: field
        anchors.fill: parent
        font.pixelSize: 22
        inputMethodHints: root.inputMethodHints
        enabled: root.node ? root.node.interactable : false
        text: root.node && root.node.value !== undefined ? String(root.node.value) : ""
        onTextEdited: if (root.node) root.node.edit(text)
    }
}
