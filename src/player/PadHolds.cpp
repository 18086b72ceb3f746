/*
 * Turns the controls of every pad into pad key events. Hold keeps each control's state per pad and
 * counts, for each key, the controls holding it. An event is appended only when that count moves
 * from 0 to 1 or from 1 to 0. Stick feeds one axis into Hold, and Unplugged releases every control
 * of a pad before forgetting it.
 */
#include "player/PadHolds.h"

#include <cmath>

namespace player {

namespace {

PadKey KeyOf(int source)
{
    constexpr PadKey Keys[] = {PadKey::Left,  PadKey::Right, PadKey::Up,   PadKey::Down,  PadKey::Left,
                               PadKey::Right, PadKey::Up,    PadKey::Down, PadKey::South, PadKey::Start};
    return Keys[source];
}

}  // namespace

void PadHolds::Hold(int pad, Source source, bool held, std::vector<PadEvent>& events)
{
    bool& was = pads_[pad][source];
    if (was == held)
        return;
    was = held;
    const PadKey key = KeyOf(source);
    int& holders = holders_[static_cast<int>(key)];
    holders += held ? 1 : -1;
    if (held && holders == 1)
        events.push_back({key, true});
    else if (!held && holders == 0)
        events.push_back({key, false});
}

void PadHolds::Stick(int pad, Source negative, Source positive, double travel, std::vector<PadEvent>& events)
{
    const Source side = travel < 0 ? negative : positive;
    // The opposite side is let go first. A stick swung from -0.8 to 0.8 brings its left key up
    // before its right key goes down.
    Hold(pad, side == negative ? positive : negative, false, events);
    const bool wasHeld = pads_[pad][side];
    // A side already held stays down until travel falls below 0.25, while a free side needs 0.5.
    // At travel 0.3 a held side stays down, but a free side is not pressed.
    Hold(pad, side, std::abs(travel) >= (wasHeld ? StickReleased : StickPushed), events);
}

void PadHolds::Unplugged(int pad, std::vector<PadEvent>& events)
{
    if (!pads_.contains(pad))
        return;
    for (int source = 0; source < SourceCount; ++source)
        Hold(pad, static_cast<Source>(source), false, events);
    pads_.erase(pad);
}

}  // namespace player
