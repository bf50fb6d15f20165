#include "Dump.h"

#include <cstdint>

#include "game/Game.h"
#include "game/Screens.h"
#include "toolkit/Scene.h"

using nlohmann::json;

// The dump is a stable interface that other tools read: its field names are fixed and older
// than the code's own names. This file is the one place that maps between the two.

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 where the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// A file name as dump text: UTF-8 as it is, and each byte that is no part of well-formed UTF-8
// as the four characters \xNN (a Linux file name is any bytes; JSON text is UTF-8 only).
std::string TextOf(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8SequenceAt(bytes, i);
        if (n > 0) {
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        const auto c = static_cast<unsigned char>(bytes[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

json Rect(const ScreenRect& r) {
    return json::array({r.left, r.top, r.right, r.bottom});
}
json Entry(const ScoreEntry& e) {
    return json{{"NameLength", e.name[0]}, {"Name", EntryName(e)}, {"Score", e.score}};
}
template <typename E>
std::int32_t Num(E e) {
    return static_cast<std::int32_t>(e);
}

// Game variables by their dump names.
void DumpVariables(const Game& g, json& j) {
    const Orc& o = g.orc;
    const FallingItems& it = g.items;
    const std::pair<const char*, json> fields[] = {
        {"Pause", Num(g.round.phase)},
        {"gameTime", g.round.secondsLeft},
        {"Scoree", g.round.score},
        {"Location", Num(g.locations.current)},
        {"OrcMove", g.locations.transitionLeft},
        {"FallingCurrent", it.ticksToWave},
        {"FallingSpeed", it.waveInterval},
        {"NumOfFall", it.perWave},
        {"BonusChance", it.secondsToBonus},
        {"MuchFruits", it.count},
        {"FallingItemsLength", it.slots.size()},
        {"LastEated", Num(it.lastEaten)},
        {"Row", it.comboRow},
        // The family of the item being eaten; after every catch it equals the last one eaten.
        {"NowEated", Num(it.lastEaten)},
        {"Fruit", Rect(it.lastCatchSquare)},
        {"Mounth", Rect(o.mouth)},
        {"Speed", o.speed},
        {"SpeedR", o.driveRight},
        {"SpeedL", o.driveLeft},
        {"SpeedY", o.riseSpeed},
        {"Jump", Num(o.jump)},
        {"Fatty", o.girth},
        {"RightLeftMove", Num(o.walk)},
        {"RightLeftLast", Num(o.facing)},
        {"X_LeftH", o.leftHandX},
        {"X_RightH", o.rightHandX},
        {"Y_Head", o.headY},
        {"Y_Chest", o.chestY},
        {"Y_LeftH", o.leftHandY},
        {"Y_RightH", o.rightHandY},
        {"Anim_i", o.walkFrame},
        {"Anim_j", o.walkFrameFalling},
        {"Anim_i2", o.chewCount},
        {"Anim_j2", o.chewCountFalling},
        {"ORCEAT", o.chewFrame},
        {"Eating", o.eating},
        {"Buff1", g.buffs.slowTime.level},
        {"Buff3", g.buffs.pointsToTime.level},
        {"Buff4", g.buffs.doubleSpeed.level},
        {"Buff5", g.buffs.magnet.level},
        {"Buff6", g.buffs.sponge.level},
        {"MuchLables", g.tags.count},
        {"TagsLength", g.tags.slots.size()},
        {"Path", TextOf(g.folder)},
        {"RandSeed", g.rng.State()},
    };
    for (const auto& [name, value] : fields) j[name] = value;
}

// Controls and timers by their dump names, in the window's creation order.
std::vector<std::pair<const char*, const tk::Control*>> NamedControls(const GameWindow& w) {
    return {{"BackIm", w.backdrop},
            {"Exit", w.exitButton},
            {"NewGame", w.newGameButton},
            {"ORC1", w.orc.group},
            {"LeftIm", w.orc.leftHand},
            {"ChestIm", w.orc.chest},
            {"RightIm", w.orc.rightHand},
            {"HeadIm", w.orc.head},
            {"FootIm", w.orc.feet},
            {"FRUITS2", w.itemLayer},
            {"TEXTTAGS3", w.tagLayer},
            {"GUI4", w.hud},
            {"ScoreRec", w.scorePlate},
            {"Score", w.scoreLabel},
            {"TimeRec", w.timePlate},
            {"Time", w.timeLabel},
            {"Woods", w.woods},
            {"ChangeLevelRight", w.arrowToAutumn},
            {"Scroll", w.recordsScroll},
            {"ListBox1", w.recordsList},
            {"ChangeLevelLeft", w.arrowToMeadow},
            {"Records", w.recordsButton},
            {"InvertBuff", w.gauges.pointsToTime},
            {"SlowBuff", w.gauges.slowTime},
            {"magnetBuff", w.gauges.magnet},
            {"SpeedBuff", w.gauges.doubleSpeed},
            {"SpongeBuff", w.gauges.sponge}};
}
std::vector<std::pair<const char*, const tk::Timer*>> NamedTimers(const Clocks& c) {
    return {{"MoveTimer", &c.movementTick}, {"AnimTimer", &c.animationTick},
            {"Menu", &c.roundClock},        {"Timer1", &c.roundTick},
            {"MusicLoop", &c.musicLoop},    {"ChangeL", &c.locationTransition},
            {"AmAmTimer", &c.chewingTick}};
}

json Position(const tk::Control* c) {
    return json::array({c->X(), c->Y()});
}
json Position(const OrcPart& p) {
    return json::array({p.x, p.y});
}

}  // namespace

json DumpGame(Game& g) {
    const GameWindow& w = g.window;
    json j;
    DumpVariables(g, j);
    j["FootIm"] = {{"X", g.orc.feet.x}, {"Y", g.orc.feet.y}};
    j["HeadIm"] = {{"X", g.orc.head.x}, {"Y", g.orc.head.y}};

    json items = json::array();
    for (std::int32_t i = 1;
         i <= g.items.count && i < static_cast<std::int32_t>(g.items.slots.size()); ++i) {
        const FallingItem& it = g.items.slots[static_cast<std::size_t>(i)];
        json o;
        o["slot"] = i;
        o["X"] = it.x;
        o["Y"] = it.y;
        o["Width"] = it.width;
        o["Height"] = it.height;
        o["Angle"] = it.angle;
        o["Speed"] = it.speed;
        o["types"] = Num(it.kind);
        o["RightLeft"] = Num(it.flight);
        o["FadeProgress"] = it.fade;
        o["FadeEnabled"] = it.fading;
        items.push_back(o);
    }
    j["FallingItems"] = items;

    json tags = json::array();
    for (std::int32_t i = 1;
         i <= g.tags.count && i < static_cast<std::int32_t>(g.tags.slots.size()); ++i) {
        const Tag& t = g.tags.slots[static_cast<std::size_t>(i)];
        json o;
        o["slot"] = i;
        o["X"] = t.x;
        o["Y"] = t.y;
        o["Text"] = t.text;
        o["FontSize"] = t.fontSize;
        o["Color"] = json::array({t.colour.r, t.colour.g, t.colour.b, t.colour.a});
        o["Speed"] = t.speed;
        o["Angle"] = t.angle;
        o["LiveTime"] = t.lifeLeft;
        o["Transparent"] = t.alpha;
        o["R"] = t.red;
        o["G"] = t.green;
        o["B"] = t.blue;
        tags.push_back(o);
    }
    j["Tags"] = tags;

    json recs = json::array();
    for (std::size_t i = 1; i <= 10; ++i) recs.push_back(Entry(g.records.places[i]));
    j["RecordsLoad"] = recs;
    json lines = json::array();
    for (const auto& it : w.recordsList->Items()) {
        lines.push_back(
            {{"text", it.text}, {"underline", it.font.underline}, {"size", it.font.size}});
    }
    j["ListBox1"] = lines;

    j["ScoreText"] = w.scoreLabel->Text();
    j["TimeText"] = w.timeLabel->Text();
    json vis;
    for (const auto& [name, c] : NamedControls(w)) vis[name] = c->Visible();
    j["visible"] = vis;
    j["enabled"] = {{"NewGame", w.newGameButton->Enabled()}, {"Exit", w.exitButton->Enabled()}};
    j["positions"] = {
        {"BackIm", Position(w.backdrop)},
        {"Woods", Position(w.woods)},
        {"SlowBuff", Position(w.gauges.slowTime)},
        {"InvertBuff", Position(w.gauges.pointsToTime)},
        {"SpeedBuff", Position(w.gauges.doubleSpeed)},
        {"magnetBuff", Position(w.gauges.magnet)},
        {"SpongeBuff", Position(w.gauges.sponge)},
        {"LeftIm", Position(g.orc.leftHand)},
        {"ChestIm", Position(g.orc.chest)},
        {"RightIm", Position(g.orc.rightHand)},
    };
    const tk::MessageBoxView* box = g.app.OpenMessage();
    j["MessageBox"] = box ? json(box->text) : json(nullptr);
    j["MediaPlayer1"] = {{"FileName", w.music->FileName()},
                         {"Volume", w.music->Volume()},
                         {"Playing", w.music->Playing()}};
    json timers;
    for (const auto& [name, t] : NamedTimers(g.clocks)) {
        timers[name] = {
            {"fired", t->FireCount()}, {"enabled", t->Enabled()}, {"interval", t->Interval()}};
    }
    j["timers"] = timers;
    j["Effects"] = w.effects->TakeStarted();
    // The player's own controls: the pause and the sound. None of them is a game variable.
    j["Paused"] = g.app.Paused();
    j["PauseOverlay"] = w.pauseOverlay->Visible();
    j["PlayerVolume"] = {{"Percent", g.settings.volume},
                         {"Mute", g.settings.mute},
                         {"Master", w.music->MasterVolume()},
                         {"MusicPaused", w.music->Paused()}};
    j["VolumeLabel"] = w.volumeLabel->Visible() ? json(w.volumeLabel->Text()) : json(nullptr);
    // The gamepads: what they hold together, and the menu's highlight (by the control's name
    // above; null for none).
    json held = json::array();
    for (int b = 0; b < static_cast<int>(tk::PadButton::Count); ++b) {
        if (g.app.Pads().Held(static_cast<tk::PadButton>(b)))
            held.push_back(tk::PadButtonName(static_cast<tk::PadButton>(b)));
    }
    j["PadHeld"] = held;
    json highlight = nullptr;
    for (const auto& [name, c] : NamedControls(w)) {
        if (c == g.padMenu.highlighted) highlight = name;
    }
    if (g.padMenu.highlighted == w.optionsButton) highlight = "Options";
    if (g.padMenu.highlighted == w.helpButton) highlight = "Help";
    j["PadHighlight"] = highlight;
    // The screen in front: menu, records, round, paused, options, help, confirm, transition or
    // message.
    j["Screen"] = ScreenName(ScreenInFront(g));
    // On a screen over the scene (the pause menu, the options, ...): the text of the choice
    // highlighted there, else null.
    const std::string choice = HighlightedChoice(g);
    j["Choice"] = choice.empty() ? json(nullptr) : json(choice);
    return j;
}
