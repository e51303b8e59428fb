import QtQuick
import Quillora.Platform

// A button: sends its command text to the controller when pressed (a click, or Space / Enter
// while it has the keyboard focus) and interactable. Its colours follow the node's `kind`
// (see Theme.buttonColor); a button that is not interactable has its own disabled look, unless
// it is the chosen one of a group (kind "selected").
NodeItem {
    id: root
    property Controller ctl: null
    property string command: ""
    property string label: node ? node.text : ""
    // What assistive technology calls the button (default: its label).
    property string accessibleName: label
    property string kind: node ? node.kind : ""
    property int fontSize: Theme.fontBody
    // Room above the label (for a picture drawn in the button's upper part).
    property real labelTopMargin: 0
    property string picture: node && node.sprite !== "" ? node.sprite : ""
    readonly property bool enabledNow: node ? node.interactable && node.active : false
    readonly property bool selected: kind === "selected"
    // The chosen button of a group is not pressed again, and still shows as chosen.
    readonly property bool litNow: enabledNow || (selected && node !== null && node.active)
    readonly property color fillColor: Theme.buttonColor(kind)
    implicitWidth: Theme.buttonWidth
    implicitHeight: Theme.buttonHeight

    activeFocusOnTab: enabledNow
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: press()
    Keys.onSpacePressed: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    function press() {
        if (enabledNow && ctl)
            ctl.click(command)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMedium
        visible: root.picture === ""
        color: !root.litNow ? Theme.disabledFill
             : mouse.pressed ? Qt.darker(root.fillColor, 1.3) : root.fillColor
        border.color: !root.litNow ? Theme.disabledEdge
                    : root.selected ? Theme.selectedEdge : Qt.lighter(root.fillColor, 1.4)
        border.width: root.selected ? Theme.edgeThick : Theme.edgeThin
    }
    Image {
        anchors.fill: parent
        visible: root.picture !== ""
        source: root.picture
        fillMode: Image.PreserveAspectFit
        opacity: root.litNow ? 1 : 0.45
    }
    Text {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSmall
        anchors.rightMargin: Theme.spacingSmall
        anchors.topMargin: root.labelTopMargin
        text: root.label
        color: root.litNow ? Theme.text : Theme.textDisabled
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Accessible.ignored: true  // the button carries the name
    }
    Rectangle {  // keyboard focus
        anchors.fill: parent
        anchors.margins: -Theme.edgeThick - 2
        radius: Theme.radiusMedium + Theme.edgeThick + 2
        color: Theme.clear
        border.color: Theme.focusRing
        border.width: Theme.edgeThick
        visible: root.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.enabledNow
        onClicked: root.press()
    }
}
