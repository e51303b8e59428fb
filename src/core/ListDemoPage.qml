import QtQuick
import Quillora.Platform

// One help page of the list demo.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    width: 400
    height: 160

    NodeText {
        node: root.ctl.node("title")
        x: 10; y: 8; width: parent.width - 20; height: 36
        font.pixelSize: Theme.fontLarge
        font.bold: true
        defaultColor: Theme.textAccent
    }
    NodeText {
        node: root.ctl.node("body")
        x: 10; y: 50; width: parent.width - 20; height: 100
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.WordWrap
    }
}
