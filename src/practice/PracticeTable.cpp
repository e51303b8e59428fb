#include "PracticeTable.h"

PracticeTable::PracticeTable(Random& rng, PracticeTableView* view) : _rng(rng), _view(view) {}

PracticeTable::~PracticeTable() = default;

void PracticeTable::SetView(PracticeTableView* view) {
    _view = view;
}

void PracticeTable::InitTable(int maxSeat, const std::string& localId,
                              const std::function<void(Random&)>& shuffleAvatars) {
    _maxSeat = maxSeat;
    _seats.assign(maxSeat, PracticeSeat{});
    for (int i = 0; i < maxSeat; ++i) {
        _seats[i]._player.si = i;
        _seats[i].isLocal = i == 0;
        if (i == 0) _seats[i]._player._id = localId;
    }
    if (shuffleAvatars) shuffleAvatars(_rng);
}

void PracticeTable::ClearResetTable() {
    StopAllRoutines();
    _seats.clear();
    _maxSeat = 0;
}

bool PracticeTable::LocalCall(int64_t) {
    return false;
}
bool PracticeTable::LocalAllIn() {
    return false;
}
bool PracticeTable::LocalCheck() {
    return false;
}
bool PracticeTable::LocalFold() {
    return false;
}
void PracticeTable::WinDeclareNow() {}

int64_t PracticeTable::TotalPotValue() const {
    return _potAmount;
}
int64_t PracticeTable::getHighBid() const {
    return 0;
}
