import QtQuick
import Quillora.Platform

// A text element: the node's text, in the node's colour when it has one.
NodeItem {
    id: root
    property color defaultColor: "white"
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias elide: label.elide
    property alias style: label.style
    property alias styleColor: label.styleColor
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        text: root.node ? root.node.text : ""
        color: root.node && root.node.color.a > 0 ? root.node.color : root.defaultColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText  // server texts are never markup
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        font.pixelSize: 24
    }
}
