#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "Card.h"
#include "FakeServices.h"
#include "GS.h"
#include "Node.h"
#include "Runtime.h"

// The core on fake services and the virtual clock, and one row node that card views and
// counters are made under (no view: a node's world position is its parents' plus its own).
struct TableFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    std::unique_ptr<Node> row = std::make_unique<Node>("row");

    // A card of the deck's kind, by its upper-case code ("K-12").
    static CardPtr Card(const std::string& code) {
        CARD card;
        card.card_sprite = {code, ":/Cards/" + code + ".png"};
        card.setCardDetail();
        return std::make_shared<const CARD>(card);
    }

    const std::vector<int>& played() { return fakes.audio().Played(); }
    size_t runningTweens() { return rt.tweens().Count(); }
};
