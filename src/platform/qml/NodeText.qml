import QtQuick
import Quillora.Platform

// A text element: the node's text, in the node's colour when it has one. It keeps its size
// and elides what does not fit; a label may shrink to fit instead (shrinkToFit), down to
// minimumSize, and elides there what does not fit even at that size.
NodeItem {
    id: root
    property color defaultColor: Theme.text
    property bool shrinkToFit: false
    property int minimumSize: Theme.fontMinimum
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias elide: label.elide
    property alias maximumLineCount: label.maximumLineCount
    property alias style: label.style
    property alias styleColor: label.styleColor
    readonly property alias truncated: label.truncated
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label
        anchors.fill: parent
        text: root.node ? root.node.text : ""
        color: root.node && root.node.color.a > 0 ? root.node.color : root.defaultColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText  // server texts are never markup
        elide: Text.ElideRight
        // One line shrinks to its width (Text.Fit would keep the full size for a text too long
        // even at the floor); wrapped text shrinks to its box.
        fontSizeMode: !root.shrinkToFit ? Text.FixedSize
                    : wrapMode === Text.NoWrap ? Text.HorizontalFit : Text.Fit
        minimumPixelSize: root.minimumSize
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge
        Accessible.ignored: true  // the element carries the name
    }
}
