/*
 * Turns the text of a recording into timed frames and feeds them out as a virtual clock advances.
 * Load only reads the file and leaves the checks to Parse, whose frames have finite, non-negative
 * times that never decrease. PlayTo keeps its place between calls in next_, the first frame not
 * yet fed, and position_, the time reached, so each frame is fed once.
 */
#include "TableReplay.h"

#include <QFile>
#include <cmath>

#include "GS.h"
#include "JsonText.h"
#include "Runtime.h"

std::optional<std::vector<TableReplay::Frame>> TableReplay::Parse(std::string_view text,
                                                                  std::string* error) {
    std::vector<Frame> frames;
    size_t lineNumber = 0;
    // Reads lineNumber by reference, so the message names the line in hand; blank lines are
    // counted too.
    const auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (JsonAccess::TrimBlanks(line).empty()) continue;
        std::string why;
        auto value = JsonText::Parse(line, &why);
        if (!value) return fail(why);
        if (!value->is_object() || !value->contains("frame") || !value->contains("at") ||
            !(*value)["at"].is_number())
            return fail("not {\"at\": seconds, \"frame\": {...}}");
        const double at = (*value)["at"].get<double>();
        if (!std::isfinite(at) || at < 0) return fail("a time that is not a moment");
        // Equal times pass, and such frames keep their order in the text.
        if (!frames.empty() && at < frames.back().at) return fail("the time goes backwards");
        frames.push_back({at, std::move((*value)["frame"])});
    }
    return frames;
}

std::optional<std::vector<TableReplay::Frame>> TableReplay::Load(const std::string& path,
                                                                 std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    return Parse(std::string_view(text.constData(), size_t(text.size())), error);
}

TableReplay::TableReplay(GS& gs, std::vector<Frame> frames) : gs_(gs), frames_(std::move(frames)) {}

void TableReplay::PlayTo(VirtualFrameDriver& drive, double seconds) {
    // From position 2 with frames at 3, 3 and 7, PlayTo(5) advances 1, feeds both frames at 3,
    // then advances 2 below; the frame at 7 waits.
    while (next_ < frames_.size() && frames_[next_].at <= seconds) {
        const Frame& f = frames_[next_];
        if (f.at > position_) drive.Advance(f.at - position_);
        position_ = std::max(position_, f.at);
        // Moved on before the frame is handed over, so fed() already counts it while its handlers
        // run.
        ++next_;
        gs_.OnReceiveData(f.frame);
    }
    if (seconds > position_) {
        drive.Advance(seconds - position_);
        position_ = seconds;
    }
}
