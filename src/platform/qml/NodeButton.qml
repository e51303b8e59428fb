import QtQuick
import Quillora.Platform

// A button: sends its command text to the controller when pressed and interactable.
NodeItem {
    id: root
    property Controller ctl: null
    property string command: ""
    property string label: node ? node.text : ""
    property color baseColor: "#2e7d4f"
    property color labelColor: "white"
    property int fontSize: 22
    property string picture: node && node.sprite !== "" ? node.sprite : ""
    implicitWidth: 180
    implicitHeight: 60

    Rectangle {
        anchors.fill: parent
        radius: height / 4
        visible: root.picture === ""
        color: !root.node || root.node.interactable ? (mouse.pressed ? Qt.darker(root.baseColor, 1.3) : root.baseColor) : "#6b6b6b"
        border.color: Qt.lighter(root.baseColor, 1.5)
        border.width: 2
    }
    Image {
        anchors.fill: parent
        visible: root.picture !== ""
        source: root.picture
        fillMode: Image.PreserveAspectFit
    }
    Text {
        anchors.fill: parent
        text: root.label
        color: root.labelColor
        font.pixelSize: root.fontSize
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.node ? root.node.interactable && root.node.active : false
        onClicked: if (root.ctl) root.ctl.click(root.command)
    }
}
