import QtQuick
import Quillora.Platform

// The network warning: a tower icon filling up and down while the connection is lost.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    Backdrop { color: Theme.scrim; blocksInput: true }

    // The warning stands on a plate of its own: nothing of the screen under the dimmer (a
    // waiting label, the cards) shows through the tower or the text.
    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 22
        width: 760
        height: 250
        radius: Theme.radiusMedium
        color: Theme.panel
        border.color: Theme.panelEdge
        border.width: Theme.edgeThin
    }

    Item {
        id: tower
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        width: 120; height: 120
        // The empty tower, then the filled one clipped to the fill amount.
        Canvas {
            id: outline
            anchors.fill: parent
            onPaint: {
                var c = getContext("2d")
                c.reset()
                c.strokeStyle = Theme.iconOff; c.lineWidth = 8; c.lineCap = "round"
                for (var i = 0; i < 4; ++i) {
                    c.beginPath(); c.moveTo(16 + i * 28, 110); c.lineTo(16 + i * 28, 110 - 24 * (i + 1)); c.stroke()
                }
            }
        }
        NodeItem {
            node: root.ctl.node("NwTowerIcon")
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height
            Item {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: parent.width * Math.max(0, Math.min(1, root.ctl.node("NwTowerIcon").fill))
                height: parent.height
                clip: true
                Canvas {
                    width: tower.width; height: tower.height
                    onPaint: {
                        var c = getContext("2d")
                        c.reset()
                        c.strokeStyle = Theme.textAccent; c.lineWidth = 8; c.lineCap = "round"
                        for (var i = 0; i < 4; ++i) {
                            c.beginPath(); c.moveTo(16 + i * 28, 110); c.lineTo(16 + i * 28, 110 - 24 * (i + 1)); c.stroke()
                        }
                    }
                }
            }
        }
    }
    NodeText {
        node: root.ctl.node("warningTxt")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: tower.bottom
        anchors.topMargin: 24
        width: 700; height: 44
        font.pixelSize: Theme.fontLarge
    }
}
