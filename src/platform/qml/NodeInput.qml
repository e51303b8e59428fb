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
    // What assistive technology calls the field (default: its placeholder).
    property string accessibleName: field.placeholderText
    implicitWidth: 360
    implicitHeight: 56

    TextField {
        id: field
        anchors.fill: parent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        Accessible.role: Accessible.EditableText
        Accessible.name: root.accessibleName
        inputMethodHints: root.inputMethodHints
        enabled: root.node ? root.node.interactable : false
        text: root.node && root.node.value !== undefined ? String(root.node.value) : ""
        onTextEdited: if (root.node) root.node.edit(text)
    }
}
