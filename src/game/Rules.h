#pragma once

#include "game/frmGameDesign.h"
#include "toolkit/Color.h"
#include "toolkit/Numeric.h"

// The game's rules, each named once. The frame loop, the hit test, the
// player's controls, the score and the stages read them from here, and so do
// the tests and the tools that predict the game (tools/make_replay_game.py
// reads the plain numbers of this file).
namespace rules {

// Eleven targets, Picture1(0) to Picture1(10).
inline constexpr int TargetCount = 11;
// Eight stages; clearing the last one ends the game.
inline constexpr int LastStage = 8;

// The shot climbs this far per frame step and is ended once its top is no
// further down than the top band.
inline constexpr tk::Single ShotClimb = 150;
inline constexpr tk::Single TopBand = 50;
// A target moving left keeps going while its left edge is right of this.
inline constexpr tk::Single LeftLimit = 50;
// A shot leaves from the top of the firing launcher and climbs once before
// it is first tested, so no shot is ever tested further down than this above
// the bottom edge. Targets are held at that line.
inline constexpr tk::Single LowLineDepth = frmGameDesign::LauncherFiringHeight +
                                           frmGameDesign::BulletPic.Bounds.Height + ShotClimb;

// How far left of a target's left edge a shot still hits it.
inline constexpr int Tolerance = 100;

// Keyboard steps stop this far from either edge.
inline constexpr tk::Single KeyMargin = 90;

// Every shot fired and not scored costs this many points a stage.
inline constexpr int MissPenalty = 5;

// The colours of the "Ready" and "Busy" caption.
inline constexpr tk::OleColor ReadyColor = 0x00FFFF;
inline constexpr tk::OleColor BusyColor = 0x0000FF;

}  // namespace rules
