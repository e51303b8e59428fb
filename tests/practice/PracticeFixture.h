#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PracticeTable.h"
#include "Runtime.h"

// Everything the engine tells its view, with the real time it happened at.
struct PracticeEvent {
    double at = 0;
    std::string what;  // the method's name without "On": "Bet", "Turn", "Winner", ...
    int si = -1;
    int64_t amount = 0;
    bool flag = false;
    std::string text;
    Json data;
};

inline PracticeEvent Ev(std::string what, int si = -1, int64_t amount = 0, bool flag = false,
                        std::string text = {}, Json data = {}) {
    PracticeEvent e;
    e.what = std::move(what);
    e.si = si;
    e.amount = amount;
    e.flag = flag;
    e.text = std::move(text);
    e.data = std::move(data);
    return e;
}

class RecordingView : public PracticeTableView {
public:
    std::vector<PracticeEvent> events;
    // Called after an event is recorded (a test may act from inside the engine's call).
    std::function<void(const PracticeEvent&)> after;

    void OnSeated(int si) override { Add(Ev("Seated", si)); }
    void OnUnseated(int si) override { Add(Ev("Unseated", si)); }
    void OnWaitLabel(const std::string& text, bool shown) override {
        Add(Ev("WaitLabel", -1, 0, shown, text));
    }
    void OnCountdownTick(int secondsLeft) override { Add(Ev("CountdownTick", -1, secondsLeft)); }
    void OnPlayersCleared() override { Add(Ev("PlayersCleared")); }
    void OnDealer(int dealerIndex) override { Add(Ev("Dealer", dealerIndex)); }
    void OnBet(int si, int64_t amount, bool isBlind) override {
        Add(Ev("Bet", si, amount, isBlind));
    }
    void OnCheck(int si) override { Add(Ev("Check", si)); }
    void OnFold(int si) override { Add(Ev("Fold", si)); }
    void OnDealt(const Json& deal) override { Add(Ev("Dealt", -1, 0, false, {}, deal)); }
    void OnDealCard(int si, int pass, const std::string& code) override {
        Add(Ev("DealCard", si, pass, false, code));
    }
    void OnTurn(int si, double seconds) override { Add(Ev("Turn", si, int64_t(seconds))); }
    void OnLocalTurn(const LocalTurn& t) override {
        Add(Ev("LocalTurn", -1, t.start, false, {},
               {{"start", t.start}, {"call", t.call}, {"allin", t.allin}}));
    }
    void OnHint(const std::string& text, double seconds) override {
        Add(Ev("Hint", -1, int64_t(seconds), false, text));
    }
    void OnCollect(const Json& collected, int64_t pot) override {
        Add(Ev("Collect", -1, pot, false, {}, collected));
    }
    void OnFlipTableCard(int index) override { Add(Ev("FlipTableCard", index)); }
    void OnReturn(const Json& entry) override { Add(Ev("Return", -1, 0, false, {}, entry)); }
    void OnReveal() override { Add(Ev("Reveal")); }
    void OnWinner(const Json& winner, bool direct) override {
        Add(Ev("Winner", winner.value("si", -1), 0, direct, {}, winner));
    }
    void OnHouseShare(int64_t amount) override { Add(Ev("HouseShare", -1, amount)); }
    void OnTableReset() override { Add(Ev("TableReset")); }
    void OnLeaveDialog() override { Add(Ev("LeaveDialog")); }
    void OnTableCleared() override { Add(Ev("TableCleared")); }
    void OnHandRecord(const Json& line) override { Add(Ev("HandRecord", -1, 0, false, {}, line)); }

    std::vector<PracticeEvent> All(const std::string& what) const {
        std::vector<PracticeEvent> out;
        for (const PracticeEvent& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }
    const PracticeEvent* First(const std::string& what, int si = -2) const {
        for (const PracticeEvent& e : events)
            if (e.what == what && (si == -2 || e.si == si)) return &e;
        return nullptr;
    }
    const PracticeEvent* Last(const std::string& what) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }

private:
    void Add(PracticeEvent e) {
        e.at = Runtime::Current().clock().realTime();
        events.push_back(std::move(e));
        if (after) after(events.back());
    }
};

// A table on the virtual clock with a seeded Random and a recording view. Robots can be given
// scripts: a queue of decisions per seat, taken in turn (an empty queue calls or checks).
// New() replaces the table (one case of a table of cases each).
struct PracticeFixture : ::testing::Test {
    struct Game {
        explicit Game(uint64_t seed) : rng(seed), table(rng, &view) {}
        Random rng;
        RecordingView view;
        PracticeTable table;
        std::map<int, std::deque<RoboDecision>> scripts;
    };

    Runtime rt;
    VirtualFrameDriver drive{rt};
    std::unique_ptr<Game> game = std::make_unique<Game>(20261223);

    static constexpr double kFrame = 1.0 / 60.0;

    static RoboDecision Call(int64_t amount) { return {RoboDecision::Kind::Bet, amount}; }
    static RoboDecision Check() { return {RoboDecision::Kind::Check, 0}; }
    static RoboDecision Fold() { return {RoboDecision::Kind::Fold, 0}; }

    PracticeTable& table() { return game->table; }
    RecordingView& view() { return game->view; }
    const PracticeSeat& seat(int si) { return table().seats()[size_t(si)]; }

    void New(uint64_t seed = 20261223) {
        game.reset();
        game = std::make_unique<Game>(seed);
    }

    // Seats `seats` and fixes the first hand; robots follow their scripts.
    void Start(int seats, int dealer, std::vector<std::string> cards = {},
               std::vector<int64_t> chips = {}) {
        table().InitTable(seats, "me");
        PracticeTable::Rig rig;
        rig.dealer = dealer;
        rig.cards = std::move(cards);
        rig.chips = std::move(chips);
        Game* g = game.get();
        rig.robots = [g](int si, int64_t highest, int64_t own, int64_t) {
            auto& queue = g->scripts[si];
            if (queue.empty()) return highest > own ? Call(highest - own) : Check();
            RoboDecision d = queue.front();
            queue.pop_front();
            return d;
        };
        table().RigForTest(rig);
    }
    void Script(int si, std::vector<RoboDecision> decisions) {
        game->scripts[si] = std::deque<RoboDecision>(decisions.begin(), decisions.end());
    }

    // Runs frame by frame until `what` has happened `count` times (at most `limit` s).
    bool RunUntil(const std::string& what, double limit = 60, size_t count = 1) {
        const double end = rt.clock().realTime() + limit;
        while (view().All(what).size() < count && rt.clock().realTime() < end) drive.Run(kFrame);
        return view().All(what).size() >= count;
    }
    // Runs until the local player's n-th turn (1 = the first).
    bool RunUntilLocalTurn(size_t n = 1, double limit = 60) {
        const double end = rt.clock().realTime() + limit;
        while (!(view().All("LocalTurn").size() >= n && table().userTurn()) &&
               rt.clock().realTime() < end)
            drive.Run(kFrame);
        return view().All("LocalTurn").size() >= n && table().userTurn();
    }

    // Every chip of the table: balances, bets not yet collected, the pot and the house.
    int64_t ChipsOnTable() {
        int64_t sum = table().houseTotal() + table().potAmount();
        for (const PracticeSeat& s : table().seats()) sum += s._player.userchips + s.totalBetAmount;
        return sum;
    }
};
