import QtQuick
import Quillora.Platform

// A toggle with its mark: on when the node's value is true; the label is the node's text.
// Toggling (a click, or Space while it has the keyboard focus) writes the value back
// (valueEdited); a value C++ sets is only shown. Plain items, with a drawn mark: a list row
// can carry one without loading the controls.
NodeItem {
    id: root
    property int fontSize: Theme.fontBody
    readonly property bool checked: node ? node.value === true : false
    readonly property bool enabledNow: node ? node.interactable : false
    readonly property int padding: 6
    implicitWidth: padding + box.width + Theme.spacingSmall + label.implicitWidth + padding
    implicitHeight: Math.max(40, box.height + 2 * padding)

    activeFocusOnTab: enabledNow
    Accessible.role: Accessible.CheckBox
    Accessible.name: label.text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.onToggleAction: toggle()
    Accessible.onPressAction: toggle()
    Keys.onSpacePressed: toggle()

    function toggle() {
        if (enabledNow && node)
            node.edit(!checked)
    }

    Rectangle {
        id: box
        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(root.fontSize * 1.3)
        height: width
        radius: Theme.radiusSmall / 2
        color: Theme.fieldBox
        border.color: root.enabledNow ? Theme.textAccent : Theme.disabledEdge
        border.width: Theme.edgeThin

        // The mark: a short and a long stroke.
        readonly property real stroke: Math.max(2, Math.round(width * 0.14))
        Rectangle {
            visible: root.checked
            x: box.width * 0.2
            y: box.height * 0.5 - box.stroke / 2
            width: box.width * 0.3
            height: box.stroke
            radius: box.stroke / 2
            transformOrigin: Item.Left
            rotation: 45
            color: Theme.textAccent
        }
        Rectangle {
            visible: root.checked
            x: box.width * 0.38
            y: box.height * 0.73 - box.stroke / 2
            width: box.width * 0.55
            height: box.stroke
            radius: box.stroke / 2
            transformOrigin: Item.Left
            rotation: -52
            color: Theme.textAccent
        }
    }
    Text {
        id: label
        anchors.left: box.right
        anchors.leftMargin: Theme.spacingSmall
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        anchors.verticalCenter: parent.verticalCenter
        text: root.node ? root.node.text : ""
        color: root.enabledNow ? Theme.text : Theme.textDisabled
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Accessible.ignored: true  // the toggle carries the name
    }
    Rectangle {  // keyboard focus
        anchors.fill: parent
        radius: Theme.radiusSmall
        color: Theme.clear
        border.color: Theme.focusRing
        border.width: Theme.edgeThick
        visible: root.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.enabledNow
        onClicked: root.toggle()
    }
}
