import QtQuick
import Quillora.Platform

// The list kit on one screen: a long vertical list, a horizontal tag strip, sliding help
// pages and the form elements.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Backdrop { color: Theme.page }
    Backdrop { blocksInput: true }  // covers the screens below

    Column {
        x: 20; y: 16; width: 400
        spacing: 10

        NodeText {
            node: root.ctl.node("titleTxt")
            width: parent.width; height: 48
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontHeading
            font.bold: true
            defaultColor: Theme.textAccent
        }
        NodeText {
            node: root.ctl.node("statusTxt")
            width: parent.width; height: 28
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
        }
        NodeInput {
            node: root.ctl.node("search")
            ctl: root.ctl
            submitCommand: "search"
            placeholderText: "Search players"
            maximumLength: 16
            width: parent.width
        }
        NodeInput {
            node: root.ctl.node("pin")
            password: true
            placeholderText: "PIN"
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            width: parent.width
        }
        NodeDropdown {
            node: root.ctl.node("sortOrder")
            width: parent.width
        }
        NodeToggle {
            node: root.ctl.node("friendsOnly")
        }
        Grid {
            columns: 2
            spacing: 10
            NodeButton { node: root.ctl.node("btnRefill"); ctl: root.ctl; command: "refill"; width: 195; height: 52 }
            NodeButton { node: root.ctl.node("btnTop"); ctl: root.ctl; command: "top"; width: 195; height: 52 }
            NodeButton { node: root.ctl.node("btnLast"); ctl: root.ctl; command: "last"; width: 195; height: 52 }
            NodeButton { node: root.ctl.node("btnClear"); ctl: root.ctl; command: "clear"; width: 195; height: 52 }
        }
        NodeScroll {
            node: root.ctl.node("pages")
            width: parent.width; height: 160
            contentWidth: pageRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            Rectangle { width: pageRow.width; height: 160; color: Theme.row }
            NodeItem {
                node: root.ctl.node("pageRows")
                width: pageRow.width; height: 160
                Row {
                    id: pageRow
                    NodeRepeater { node: root.ctl.node("pageRows") }
                }
            }
        }
        NodeButton {
            node: root.ctl.node("btnNext"); ctl: root.ctl; command: "next"
            width: parent.width; height: 48
        }
    }

    NodeListView {
        node: root.ctl.node("tags")
        orientation: ListView.Horizontal
        spacing: 6
        x: 440; y: 16; width: 820; height: 48
    }
    NodeListView {
        node: root.ctl.node("list")
        x: 440; y: 76; width: 820; height: 628
    }
}
