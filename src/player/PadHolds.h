#pragma once

#include <array>
#include <map>
#include <vector>

#include "player/PadKey.h"

namespace player {

// The controls of every pad plugged in, as pad keys going down and up,
// whatever reads the pads (SDL natively, the Gamepad API in a browser). A
// key is down while any pad holds it by any of its controls, so the d-pad
// and the stick of two pads never fight. A stick counts as pushed beyond
// half its travel and as let go below a quarter: a stick resting near the
// line does not chatter.
class PadHolds {
public:
    // Each control of a pad that holds a pad key.
    enum Source { PadLeft, PadRight, PadUp, PadDown, StickLeft, StickRight, StickUp, StickDown, South, Start };
    static constexpr int SourceCount = Start + 1;
    static constexpr double StickPushed = 0.5;
    static constexpr double StickReleased = 0.25;

    // `pad` names a pad as long as it is plugged in.
    void Hold(int pad, Source source, bool held, std::vector<PadEvent>& events);
    // One axis of a stick at `travel`, from -1 (`negative` fully) to 1
    // (`positive` fully).
    void Stick(int pad, Source negative, Source positive, double travel, std::vector<PadEvent>& events);
    // The pad is gone: the keys it held come up.
    void Unplugged(int pad, std::vector<PadEvent>& events);

private:
    std::map<int, std::array<bool, SourceCount>> pads_;
    // For each pad key, how many controls of all pads hold it.
    std::array<int, PadKeyCount> holders_{};
};

}  // namespace player
