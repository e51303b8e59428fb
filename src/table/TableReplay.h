#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JsonAccess.h"

class GS;
class VirtualFrameDriver;

// A recording of what a client received at a table: one JSON object a line,
// {"at": seconds since the first frame, "frame": the server frame as the session hands it
// on}, in the order received (tools/gameserver/record.js writes them). A replay feeds the
// frames through GS::OnReceiveData at their times on the virtual clock, running the frames
// of the runtime in between, so the table plays as it did (nothing is sent anywhere).
//
//     auto frames = TableReplay::Load(path, &error);
//     TableReplay replay(gs, std::move(*frames));
//     replay.PlayTo(drive, 12.5);   // every frame up to 12.5 s in, and the time between
class TableReplay {
public:
    struct Frame {
        double at = 0;
        Json frame;
    };

    // The frames of a recording's text; std::nullopt (the line and the reason in *error)
    // when a line that is not blank is not such an object, or its times go backwards.
    static std::optional<std::vector<Frame>> Parse(std::string_view text,
                                                   std::string* error = nullptr);
    static std::optional<std::vector<Frame>> Load(const std::string& path,
                                                  std::string* error = nullptr);

    TableReplay(GS& gs, std::vector<Frame> frames);

    // Plays from where the replay stands to `seconds` after its start: each frame due on
    // the way is fed at its time. Going back is not possible; an earlier time does nothing.
    void PlayTo(VirtualFrameDriver& drive, double seconds);
    // The time of the last frame.
    double duration() const { return frames_.empty() ? 0 : frames_.back().at; }
    double position() const { return position_; }
    // Frames fed so far.
    size_t fed() const { return next_; }
    const std::vector<Frame>& frames() const { return frames_; }

private:
    GS& gs_;
    std::vector<Frame> frames_;
    size_t next_ = 0;
    double position_ = 0;
};
