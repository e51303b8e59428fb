import QtQuick
import QtQuick.Controls
import Quillora.Platform

// A text field whose text is the node's value; typing writes the value back (valueEdited).
// Enter sends the submit command to the controller. C++ empties it (the node's Clear()) and
// gives it the keyboard focus (Focus()).
NodeItem {
    id: root
    property Controller ctl: null
    property string submitCommand: ""
    property bool password: false
    property alias placeholderText: field.placeholderText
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
        echoMode: root.password ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.inputMethodHints
        enabled: root.node ? root.node.interactable : false
        text: root.node && root.node.value !== undefined ? String(root.node.value) : ""
        onTextEdited: if (root.node) root.node.edit(text)
        onAccepted: if (root.ctl && root.submitCommand !== "") root.ctl.click(root.submitCommand)
        color: enabled ? Theme.text : Theme.textDisabled
        placeholderTextColor: Theme.textMuted
        selectionColor: Theme.info
        selectedTextColor: Theme.text
        leftPadding: Theme.spacingMedium
        rightPadding: Theme.spacingMedium
        background: Rectangle {
            radius: Theme.radiusSmall
            color: Theme.fieldBox
            border.color: !field.enabled ? Theme.disabledEdge
                        : field.activeFocus ? Theme.panelEdge : Theme.rowEdge
            border.width: Theme.edgeThin
        }
    }
    Connections {
        target: root.node
        function onFocusRequested() { field.forceActiveFocus() }
    }
}
