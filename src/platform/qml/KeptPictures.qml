pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// Keeps the pictures named by a node's options decoded while they are listed: one unseen
// picture per entry, loaded on Qt's loader threads when the list arrives. A picture element
// showing one of them later (synchronously, at its own size) finds it in Qt's picture cache
// instead of decoding it inside a frame; the cache itself keeps an unreferenced picture only
// while it fits its small budget. An empty list lets them go.
Item {
    id: root
    property Node node: null
    visible: false

    Repeater {
        model: root.node ? root.node.options : []
        Image {
            required property string modelData
            source: modelData
            asynchronous: true
        }
    }
}
