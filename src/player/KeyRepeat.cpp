#include "player/KeyRepeat.h"

namespace player {

namespace {

bool Repeats(PadKey key)
{
    return key == PadKey::Left || key == PadKey::Right || key == PadKey::Up || key == PadKey::Down;
}

}  // namespace

void KeyRepeat::Pressed(PadKey key, Time now)
{
    // Firing while the launcher walks keeps it walking: a button does not
    // take the repeat from the direction held.
    if (Repeats(key)) {
        repeating_ = key;
        next_ = now + pace_.delay;
    }
}

void KeyRepeat::Released(PadKey key)
{
    if (repeating_ == key)
        repeating_.reset();
}

std::optional<KeyRepeat::Due> KeyRepeat::Take(Time now)
{
    if (!repeating_ || now < next_)
        return std::nullopt;
    const Time interval = pace_.interval.count() > 0 ? pace_.interval : Time(1);
    const auto times = static_cast<int>((now - next_) / interval) + 1;
    next_ += interval * times;
    return Due{*repeating_, times};
}

std::optional<KeyRepeat::Time> KeyRepeat::Next() const
{
    if (!repeating_)
        return std::nullopt;
    return next_;
}

}  // namespace player
