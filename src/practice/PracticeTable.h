#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PracticeTypes.h"
#include "Random.h"
#include "Scheduler.h"

// The practice table's engine: every seat's betting state, the robots, and every wait and
// order of a hand, as routines on the runtime's scheduler. It shows nothing: it tells its
// view (optional) what happened. It draws only from the Random it is given.
class PracticeTable : public Owner {
public:
    explicit PracticeTable(Random& rng, PracticeTableView* view = nullptr);
    ~PracticeTable() override;

    void SetView(PracticeTableView* view);

    // Seats the table and starts the first countdown. `shuffleAvatars` is called with the
    // engine's Random at the point where the avatar list is shuffled (may be empty).
    void InitTable(int maxSeat, const std::string& localId,
                   const std::function<void(Random&)>& shuffleAvatars = {});
    // Leaving: seats gone, robots retired; running routines end without acting.
    void ClearResetTable();

    // The local player's actions; each is refused (false) unless it is the local player's
    // turn, and each ends that turn at once, so a second press is refused.
    bool LocalCall(int64_t amount);
    bool LocalAllIn();
    bool LocalCheck();
    bool LocalFold();
    void WinDeclareNow();

    const std::vector<PracticeSeat>& seats() const { return _seats; }
    int maxSeat() const { return _maxSeat; }
    int deladerIndex() const { return _dealerIndex; }
    int turnIndex() const { return _turnIndex; }
    bool userTurn() const { return _userTurn; }
    bool isAllin() const { return _isAllin; }
    int64_t TotalPotValue() const;
    int64_t potAmount() const { return _potAmount; }
    int64_t bootAmount() const { return kBootAmount; }
    int64_t getHighBid() const;
    const std::vector<int>& openList() const { return _openList; }
    const std::vector<std::string>& pileCodes() const { return _pile; }
    int64_t houseTotal() const { return _houseTotal; }
    double turnStartedAt() const { return _turnStartedAt; }

    static constexpr int64_t kBootAmount = 25;

private:
    Random& _rng;
    PracticeTableView* _view = nullptr;
    std::vector<PracticeSeat> _seats;
    int _maxSeat = 0;
    int _dealerIndex = -1;
    int _turnIndex = -1;
    bool _userTurn = false;
    bool _isAllin = false;
    int64_t _potAmount = 0;
    int64_t _houseTotal = 0;
    double _turnStartedAt = 0;
    std::vector<int> _openList;
    std::vector<std::string> _pile;
};
