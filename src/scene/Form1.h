#pragma once
#include <memory>

#include "toolkit/App.h"
#include "toolkit/Scene.h"
#include "toolkit/Sound.h"
#include "toolkit/Timer.h"

// The game window and the whole scene: every component in creation (= drawing) order.
class TForm1 : public tk::Form {
  public:
    explicit TForm1(tk::Application& app);
    ~TForm1() override;

    tk::Image* BackIm;
    tk::Rect* Exit;
    tk::Rect* NewGame;
    std::unique_ptr<tk::Timer> MoveTimer;  // 4 ms: movement tick
    std::unique_ptr<tk::Timer> AnimTimer;  // 100 ms: walk cycle, buff drain
    std::unique_ptr<tk::Timer> Menu;       // 1000 ms: round clock
    std::unique_ptr<tk::Timer> Timer1;     // 5 ms: round tick
    std::unique_ptr<tk::MediaPlayer> MediaPlayer1;
    std::unique_ptr<tk::Timer> MusicLoop;  // 145000 ms: music rewind
    tk::Rect* ORC1;
    tk::Image* LeftIm;
    tk::Image* ChestIm;
    tk::Image* RightIm;
    tk::Image* HeadIm;
    tk::Image* FootIm;  // its position is the orc's anchor
    tk::Rect* FRUITS2;
    tk::Rect* TEXTTAGS3;
    tk::Rect* GUI4;
    tk::Rect* ScoreRec;
    tk::Label* Score;
    tk::Rect* TimeRec;
    tk::Label* Time;
    tk::Image* Woods;
    tk::Image* ChangeLevelRight;
    tk::Image* Scroll;
    tk::ListBox* ListBox1;
    tk::Image* ChangeLevelLeft;
    std::unique_ptr<tk::Timer> ChangeL;  // 10 ms: location transition
    tk::Rect* Records;
    tk::Image* InvertBuff;
    tk::Image* SlowBuff;
    tk::Image* magnetBuff;
    tk::Image* SpeedBuff;
    std::unique_ptr<tk::Timer> AmAmTimer;  // 100 ms: chewing
    tk::Image* SpongeBuff;

    // Every named control, in creation order (for dumps and tests).
    std::vector<tk::Control*> Named() const;
};
