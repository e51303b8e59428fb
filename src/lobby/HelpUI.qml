pragma ComponentBehavior: Bound
import QtQuick
import Quillora.Platform

// The help: a full screen of pages side by side that slide by whole pages (the controller
// scrolls them), the page dots below, arrows at the sides and a close button. Everything
// fades in and out with the background (_blurBG). Swipes, the wheel and the arrow keys are
// reported by the swipe area; the pages do not scroll by themselves.
NodeItem {
    id: root
    required property Controller ctl
    node: ctl
    anchors.fill: parent

    readonly property Node rounds: ctl.node("Rounds")
    readonly property int pageCount: rounds ? rounds.options.length : 0

    Backdrop { blocksInput: true }

    NodeItem {
        node: root.ctl.node("_blurBG")
        anchors.fill: parent

        Backdrop { color: Theme.window }
        Image {
            x: -SafeArea.bleedX
            y: -SafeArea.bleedY
            width: parent.width + 2 * SafeArea.bleedX
            height: parent.height + 2 * SafeArea.bleedY
            source: "qrc:/Art/help_bg.png"
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 1280
            sourceSize.height: 720
        }

        NodeSwipe {
            node: root.ctl.node("swipeArea")
            x: 0
            y: 92
            width: parent.width
            height: 548

            NodeScroll {
                id: pages
                node: root.ctl.node("_scrolbar")
                anchors.fill: parent
                interactive: false
                flickableDirection: Flickable.HorizontalFlick
                contentWidth: pageRow.width
                contentHeight: height
                Row {
                    id: pageRow
                    Repeater {
                        model: root.pageCount
                        delegate: NodeItem {
                            id: page
                            required property int index
                            node: root.ctl.node("page" + index)
                            width: pages.width
                            height: pages.height

                            Item {  // the card of one page
                                id: card
                                x: (page.width - width) / 2
                                y: Theme.spacingMedium
                                width: 1048
                                height: page.height - 2 * Theme.spacingMedium
                                Rectangle {  // its shadow
                                    anchors.fill: parent
                                    anchors.topMargin: Theme.spacingSmall
                                    anchors.bottomMargin: -Theme.spacingSmall
                                    radius: Theme.radiusLarge
                                    color: Theme.shadow
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: Theme.radiusLarge
                                    gradient: Gradient {
                                        GradientStop { position: 0; color: Theme.panelTop }
                                        GradientStop { position: 1; color: Theme.panel }
                                    }
                                    border.color: Theme.panelEdge
                                    border.width: Theme.edgeThick
                                }
                            }
                            NodeImage {
                                node: root.ctl.node("pagePicture" + page.index)
                                x: card.x + Theme.spacingLarge
                                y: card.y + (card.height - height) / 2
                                width: 456
                                height: 456
                                sourceSize.width: 912
                                sourceSize.height: 912
                            }
                            NodeText {
                                node: root.ctl.node("pageTitle" + page.index)
                                x: card.x + 504
                                y: card.y + Theme.spacingHuge
                                width: card.width - 504 - Theme.spacingHuge
                                height: 48
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Theme.fontTitle
                                font.weight: Font.Bold
                                defaultColor: Theme.textAccent
                                shrinkToFit: true
                                Accessible.role: Accessible.Heading
                            }
                            Rectangle {  // under the title
                                x: card.x + 504
                                y: card.y + Theme.spacingHuge + 58
                                width: card.width - 504 - Theme.spacingHuge
                                height: Theme.edgeThin
                                color: Theme.divider
                            }
                            NodeText {
                                node: root.ctl.node("pageText" + page.index)
                                x: card.x + 504
                                y: card.y + Theme.spacingHuge + 76
                                width: card.width - 504 - Theme.spacingHuge
                                height: card.height - Theme.spacingHuge - 76 - Theme.spacingLarge
                                horizontalAlignment: Text.AlignLeft
                                verticalAlignment: Text.AlignTop
                                wrapMode: Text.WordWrap
                                elide: Text.ElideNone
                                font.pixelSize: Theme.fontSmall + 1
                                font.letterSpacing: 0.2
                                defaultColor: Theme.textSoft
                                shrinkToFit: true
                            }
                        }
                    }
                }
            }
        }

        NodeImage {
            node: root.ctl.node("coin")
            fallback: "qrc:/Art/chip.png"
            x: (parent.width - titleText.implicitWidth) / 2 - width - Theme.spacingMedium
            y: 26
            width: 48
            height: 48
            sourceSize.width: 96
            sourceSize.height: 96
        }
        NodeText {
            id: titleText
            node: root.ctl.node("Title")
            x: (parent.width - implicitWidth) / 2
            y: 24
            width: implicitWidth
            height: 52
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            defaultColor: Theme.textAccent
            style: Text.Raised
            styleColor: Theme.shadow
            Accessible.role: Accessible.Heading
        }
        NodeButton {
            node: root.ctl.node("closeBtn")
            ctl: root.ctl
            command: "close"
            label: "\u2715"
            accessibleName: "Close"
            width: 56
            height: 56
            x: parent.width - width - Theme.spacingLarge
            y: 22
        }
        NodeButton {
            node: root.ctl.node("btnPrevious")
            ctl: root.ctl
            command: "previous"
            label: "\u2039"
            fontSize: Theme.fontHeading
            accessibleName: node ? node.text : ""
            width: 56
            height: 96
            x: Theme.spacingMedium
            y: 92 + (548 - height) / 2
        }
        NodeButton {
            node: root.ctl.node("btnNext")
            ctl: root.ctl
            command: "next"
            label: "\u203a"
            fontSize: Theme.fontHeading
            accessibleName: node ? node.text : ""
            width: 56
            height: 96
            x: parent.width - width - Theme.spacingMedium
            y: 92 + (548 - height) / 2
        }

        NodeItem {
            node: root.rounds
            x: (parent.width - width) / 2
            y: 656
            width: dotRow.width
            height: dotRow.height
            Row {
                id: dotRow
                spacing: Theme.spacingMedium
                Repeater {
                    model: root.pageCount
                    delegate: NodeItem {
                        id: dot
                        required property int index
                        readonly property bool current: node ? node.kind === "selected" : false
                        node: root.ctl.node("dot" + index)
                        width: 22
                        height: 22
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: dot.current ? Theme.text : Theme.dimmer
                            border.color: dot.current ? Theme.selectedEdge : Theme.divider
                            border.width: Theme.edgeThick
                        }
                    }
                }
            }
        }
    }
}
