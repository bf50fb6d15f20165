#include "Dump.h"

#include "round/HighScores.h"
#include "scene/Game.h"
#include "toolkit/Scene.h"

using nlohmann::json;

namespace {
json Rect(const TRect& r) {
    return json::array({r.Left, r.Top, r.Right, r.Bottom});
}
json Entry(const RecRecords& e) {
    return json{{"NameLength", e.Name[0]}, {"Name", EntryName(e)}, {"Score", e.Score}};
}
}  // namespace

json DumpGame(const Game& g) {
    const GameState& s = g.st;
    const TForm1& f = g.form;
    json j;
    j["Pause"] = s.Pause;
    j["gameTime"] = s.gameTime;
    j["Scoree"] = s.Scoree;
    j["Location"] = s.Location;
    j["OrcMove"] = s.OrcMove;
    j["FallingCurrent"] = s.FallingCurrent;
    j["FallingSpeed"] = s.FallingSpeed;
    j["NumOfFall"] = s.NumOfFall;
    j["BonusChance"] = s.BonusChance;
    j["MuchFruits"] = s.MuchFruits;
    j["FallingItemsLength"] = s.FallingItems.size();
    j["LastEated"] = s.LastEated;
    j["Row"] = s.Row;
    j["NowEated"] = s.NowEated;
    j["Fruit"] = Rect(s.Fruit);
    j["Mounth"] = Rect(s.Mounth);
    j["Speed"] = s.Speed;
    j["SpeedR"] = s.SpeedR;
    j["SpeedL"] = s.SpeedL;
    j["SpeedY"] = s.SpeedY;
    j["Jump"] = s.Jump;
    j["Fatty"] = s.Fatty;
    j["RightLeftMove"] = s.RightLeftMove;
    j["RightLeftLast"] = s.RightLeftLast;
    j["X_LeftH"] = s.X_LeftH;
    j["X_RightH"] = s.X_RightH;
    j["Y_Head"] = s.Y_Head;
    j["Y_Chest"] = s.Y_Chest;
    j["Y_LeftH"] = s.Y_LeftH;
    j["Y_RightH"] = s.Y_RightH;
    j["Anim_i"] = s.Anim_i;
    j["Anim_j"] = s.Anim_j;
    j["Anim_i2"] = s.Anim_i2;
    j["Anim_j2"] = s.Anim_j2;
    j["ORCEAT"] = s.ORCEAT;
    j["Eating"] = s.Eating;
    j["Buff1"] = s.Buff1;
    j["Buff3"] = s.Buff3;
    j["Buff4"] = s.Buff4;
    j["Buff5"] = s.Buff5;
    j["Buff6"] = s.Buff6;
    j["MuchLables"] = s.MuchLables;
    j["TagsLength"] = s.Tags.size();
    j["Path"] = s.Path;
    j["RandSeed"] = s.Rng.State();
    j["FootIm"] = {{"X", f.FootIm->X()}, {"Y", f.FootIm->Y()}};
    j["HeadIm"] = {{"X", f.HeadIm->X()}, {"Y", f.HeadIm->Y()}};

    json items = json::array();
    for (std::int32_t i = 1;
         i <= s.MuchFruits && i < static_cast<std::int32_t>(s.FallingItems.size()); ++i) {
        const Fruits& it = s.FallingItems[static_cast<std::size_t>(i)];
        json o;
        o["slot"] = i;
        if (it.ImageL) {
            o["X"] = it.ImageL->X();
            o["Y"] = it.ImageL->Y();
            o["Width"] = it.ImageL->Width();
            o["Height"] = it.ImageL->Height();
            o["Angle"] = it.ImageL->RotationAngle();
        }
        o["Speed"] = it.Speed;
        o["types"] = it.types;
        o["RightLeft"] = it.RightLeft;
        if (it.Fade) {
            o["FadeProgress"] = it.Fade->Progress();
            o["FadeEnabled"] = it.Fade->Enabled();
        }
        items.push_back(o);
    }
    j["FallingItems"] = items;

    json tags = json::array();
    for (std::int32_t i = 1; i <= s.MuchLables && i < static_cast<std::int32_t>(s.Tags.size());
         ++i) {
        const Lables& t = s.Tags[static_cast<std::size_t>(i)];
        json o;
        o["slot"] = i;
        if (t.Text) {
            o["X"] = t.Text->X();
            o["Y"] = t.Text->Y();
            o["Text"] = t.Text->Text();
            o["FontSize"] = t.Text->Font().size;
            tk::Color c = t.Text->FontColor();
            o["Color"] = json::array({c.r, c.g, c.b, c.a});
        }
        o["Speed"] = t.Speed;
        o["Angle"] = t.Angle;
        o["LiveTime"] = t.LiveTime;
        o["Transparent"] = t.Transparent;
        o["R"] = t.R;
        o["G"] = t.G;
        o["B"] = t.B;
        tags.push_back(o);
    }
    j["Tags"] = tags;

    json recs = json::array();
    for (std::size_t i = 1; i <= 10; ++i) recs.push_back(Entry(s.RecordsLoad[i]));
    j["RecordsLoad"] = recs;
    json lines = json::array();
    for (const auto& it : f.ListBox1->Items()) {
        lines.push_back(
            {{"text", it.text}, {"underline", it.font.underline}, {"size", it.font.size}});
    }
    j["ListBox1"] = lines;

    j["ScoreText"] = f.Score->Text();
    j["TimeText"] = f.Time->Text();
    json vis;
    for (const tk::Control* c : f.Named()) vis[c->name] = c->Visible();
    j["visible"] = vis;
    json en;
    for (const tk::Control* c :
         {static_cast<const tk::Control*>(f.NewGame), static_cast<const tk::Control*>(f.Exit)})
        en[c->name] = c->Enabled();
    j["enabled"] = en;
    j["positions"] = {
        {"BackIm", {f.BackIm->X(), f.BackIm->Y()}},
        {"Woods", {f.Woods->X(), f.Woods->Y()}},
        {"SlowBuff", {f.SlowBuff->X(), f.SlowBuff->Y()}},
        {"InvertBuff", {f.InvertBuff->X(), f.InvertBuff->Y()}},
        {"SpeedBuff", {f.SpeedBuff->X(), f.SpeedBuff->Y()}},
        {"magnetBuff", {f.magnetBuff->X(), f.magnetBuff->Y()}},
        {"SpongeBuff", {f.SpongeBuff->X(), f.SpongeBuff->Y()}},
        {"LeftIm", {f.LeftIm->X(), f.LeftIm->Y()}},
        {"ChestIm", {f.ChestIm->X(), f.ChestIm->Y()}},
        {"RightIm", {f.RightIm->X(), f.RightIm->Y()}},
    };
    const tk::MessageBoxView* box = g.app.OpenMessage();
    j["MessageBox"] = box ? json(box->text) : json(nullptr);
    j["MediaPlayer1"] = {{"FileName", f.MediaPlayer1->FileName()},
                         {"Volume", f.MediaPlayer1->Volume()},
                         {"Playing", f.MediaPlayer1->Playing()}};
    json timers;
    for (const tk::Timer* t : {f.MoveTimer.get(), f.AnimTimer.get(), f.Menu.get(), f.Timer1.get(),
                               f.MusicLoop.get(), f.ChangeL.get(), f.AmAmTimer.get()}) {
        timers[t->Name()] = {
            {"fired", t->FireCount()}, {"enabled", t->Enabled()}, {"interval", t->Interval()}};
    }
    j["timers"] = timers;
    return j;
}
