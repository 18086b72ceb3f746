#pragma once

#include "common/Module1.h"
#include "game/Rules.h"
#include "game/frmGameDesign.h"
#include "sprite/Bullet.h"
#include "toolkit/Arrays.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Menu.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/Timer.h"

// The game window: the program's start-up window and the home of the game.
// It holds the launcher, the shot, the explosion, the eleven targets, the
// status labels, the stage panel with its buttons, two timers and the menus,
// and the state of the game in play.
//
// Its handlers and procedures, by file of src/game/:
//   frmGame.cpp        the design, Form_Load, InitNow, FixLines, Form_Resize,
//                      Form_Unload
//   FrameLoop.cpp      Timer1_Timer, Animate, Timer2_Timer
//   PlayerControl.cpp  Form_MouseMove, Form_KeyDown, Form_KeyPress,
//                      Form_Click, mnuMouse_Click, mnukey_Click
//   ShotFlight.cpp     ResBullet
//   HitDetection.cpp   BulletHit
//   Stages.cpp         GameUp, CmdSave_Click, CmdReplay_Click, CmdExit_Click
//   HowToPlay.cpp      mnuHowToPlay_Click
//   About.cpp          mnuABT_Click
class frmGame : public tk::Form {
public:
    frmGame(tk::Application& app, Module1& module);

    // Controls, front to back.
    tk::PictureBox Launcher{"Launcher"};
    tk::Timer Timer2{"Timer2"};
    tk::Frame Frame1{"Frame1"};
    tk::CommandButton CmdSave{"CmdSave"};
    tk::CommandButton CmdReplay{"CmdReplay"};
    tk::CommandButton CmdExit{"CmdExit"};
    tk::ControlArray<tk::Label> Lblstage{"Lblstage", 3};
    tk::Shape Shape1{"Shape1"};
    tk::Timer Timer1{"Timer1"};
    tk::Image Image1{"Image1"};
    Bullet Blown{"Blown"};
    Bullet BulletPic{"BulletPic"};
    tk::ControlArray<Bullet> Picture1{"Picture1", rules::TargetCount};
    tk::Label LblScore{"LblScore"};
    tk::Label LblReady{"LblReady"};

    tk::Menu mnucontrol;
    tk::MenuItem mnuMouse;
    tk::MenuItem mnukey;
    tk::Menu mnuHelp;
    tk::MenuItem mnuHowToPlay;
    tk::MenuItem mnuABT;

    // The game in play.
    tk::Byte HitCount;
    tk::Integer TargetStep;
    tk::Integer WobbleStep;
    tk::Integer ShotsFired;
    tk::FixedArray<bool, rules::TargetCount> MovingRight;
    tk::Integer HitPoints;
    tk::Byte Stage;
    bool ShotFlying = false;
    tk::Integer TargetTopLimit;

    // Start-up and window handlers.
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void InitNow();
    void FixLines(const tk::Byte& Mode);

    // The frame loop.
    void Timer1_Timer();
    void Animate(const tk::Integer& Index);
    void Timer2_Timer();

    // Player control.
    void Form_MouseMove(int Button, int Shift, tk::Single X, tk::Single Y) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Click() override;
    void mnuMouse_Click();
    void mnukey_Click();
    void mnuHowToPlay_Click();
    void mnuABT_Click();

    // The shot and the targets.
    void ResBullet(const tk::Integer& myPoint);
    void BulletHit();

    // Stages and the end of the game.
    void GameUp();
    void CmdSave_Click();
    void CmdReplay_Click();
    void CmdExit_Click();

    Module1& Shared() const { return module_; }

private:
    void BuildDesign();
    void LoadSprite(Bullet& sprite, const frmGameDesign::SpriteDesign& design);

    Module1& module_;
};
