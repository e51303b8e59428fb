import QtQuick
import Quillora.Platform

// The practice button the splash leaves on the dashboard when it ended without internet.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    NodeButton {
        node: root.ctl.node("btn")
        ctl: root.ctl
        command: "practice"
        kind: "accent"
        fontSize: Theme.fontLarge
        // Between the dashboard's mode tiles and its toolbar.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 484
        width: 340
        height: 72
    }
}
