#pragma once

#include <chrono>
#include <optional>

#include "player/PadKey.h"

namespace player {

// How a held key repeats: first after `delay`, then every `interval`.
struct RepeatPace {
    std::chrono::milliseconds delay;
    std::chrono::milliseconds interval;
};

// The pace where the desktop does not tell the keyboard's (a browser never
// does): half a second, then 30 times a second, as Qt's own default.
inline constexpr RepeatPace UsualPace{std::chrono::milliseconds(500), std::chrono::milliseconds(1000 / 30)};

// Repeats a held direction of a pad as a keyboard repeats a held key: only
// the direction pressed last repeats, from `delay` after it went down, every
// `interval`, until it comes up. The buttons never repeat, nor stop the
// direction's repeat. A caller that
// comes late gets every repeat that fell due meanwhile, as a keyboard's
// repeats wait in the queue of a busy program.
class KeyRepeat {
public:
    using Time = std::chrono::milliseconds;

    explicit KeyRepeat(RepeatPace pace) : pace_(pace) {}

    void Pace(RepeatPace pace) { pace_ = pace; }
    void Pressed(PadKey key, Time now);
    void Released(PadKey key);
    // The key that repeats and how many times it is due by `now`; none when
    // nothing is due.
    struct Due {
        PadKey key;
        int times;
    };
    std::optional<Due> Take(Time now);
    // When the next repeat falls due, if a key repeats.
    std::optional<Time> Next() const;

private:
    RepeatPace pace_;
    std::optional<PadKey> repeating_;
    Time next_{};
};

}  // namespace player
