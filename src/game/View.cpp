#include "game/View.h"

#include "common/Fonts.h"
#include "game/Game.h"
#include "toolkit/Files.h"

void LoadOrcPictures(OrcPictures& pictures, const std::string& folder) {
    for (auto& part : pictures)
        for (auto& facing : part)
            for (auto& frame : facing) frame.Clear();
    // [part] -> file stems for each facing; frames count up from 1.
    struct Row {
        int part;
        int frames;
        const char* right;
        const char* left;
    };
    const Row rows[] = {{1, 3, "OrcRight\\Head", "OrcLeft\\Head"},
                        {2, 5, "OrcRight\\Torso", "OrcLeft\\Torso"},
                        {3, 3, "OrcRight\\Foot", "OrcLeft\\Foot"},
                        {4, 3, "OrcRight\\HandRight", "OrcLeft\\HandLeft"},
                        {5, 3, "OrcRight\\HandLeft", "OrcLeft\\HandRight"}};
    for (const Row& r : rows) {
        for (int facing = 1; facing <= 2; ++facing) {
            for (int k = 1; k <= r.frames; ++k) {
                std::string rel =
                    std::string(facing == 1 ? r.right : r.left) + std::to_string(k) + ".png";
                pictures[r.part][facing][k].LoadFromFile(tk::AssetPath(folder, rel));
            }
        }
    }
}

namespace {

struct ItemFile {
    ItemKind kind;
    const char* file;
};
constexpr ItemFile kItemFiles[] = {
    {ItemKind::Apple1, "Food\\Apple1.png"},
    {ItemKind::Apple2, "Food\\Apple2.png"},
    {ItemKind::Apple3, "Food\\Apple3.png"},
    {ItemKind::Banana1, "Food\\Banana1.png"},
    {ItemKind::Banana2, "Food\\Banana2.png"},
    {ItemKind::Banana3, "Food\\Banana3.png"},
    {ItemKind::Watermelon1, "Food\\WaterMelon1.png"},
    {ItemKind::Watermelon2, "Food\\WaterMelon2.png"},
    {ItemKind::Watermelon3, "Food\\WaterMelon3.png"},
    {ItemKind::Carrot1, "Food\\Carrot1.png"},
    {ItemKind::Carrot2, "Food\\Carrot2.png"},
    {ItemKind::Meat1, "Food\\Meat1.png"},
    {ItemKind::Meat2, "Food\\Meat2.png"},
    {ItemKind::Meat3, "Food\\Meat3.png"},
    {ItemKind::Boot, "Food\\NoEat1.png"},
    {ItemKind::Stone, "Food\\NoEat2.png"},
    {ItemKind::SlowTimeBonus, "Bonuses\\Time.png"},
    {ItemKind::PlusTenSecondsBonus, "Bonuses\\Clock.png"},
    {ItemKind::PointsToTimeBonus, "Bonuses\\FruitsToTime.png"},
    {ItemKind::DoubleSpeedBonus, "Bonuses\\Speed.png"},
    {ItemKind::MagnetBonus, "Bonuses\\Magnet.png"},
    {ItemKind::SpongeBonus, "Bonuses\\Sponge.png"},
};

std::size_t Slot(ItemKind k) {
    return static_cast<std::size_t>(k);
}

// A tag's label's size until its text sizes it.
constexpr float kTagLabelWidth = 600.0f;
constexpr float kTagLabelHeight = 200.0f;

inline const tk::Bitmap& PictureOf(const OrcPictures& pictures, const OrcFrame& f) {
    return pictures[static_cast<std::size_t>(f.part)][static_cast<std::size_t>(f.facing)]
                   [static_cast<std::size_t>(f.frame)];
}

// Most shows change no part of the orc: the tests before the setters keep them cheap.
inline void ShowPart(const OrcPart& part, const OrcPictures& pictures, tk::Image& image) {
    if (image.X() != part.x || image.Y() != part.y) image.SetPosition(part.x, part.y);
    const tk::Bitmap& picture = PictureOf(pictures, part.frame);
    if (!(image.Picture() == picture)) image.SetPicture(picture);
}

// The front hand over everything, the other one under the chest: the siblings are only
// searched and moved when a hand is out of place.
void PutHands(tk::Image& front, tk::Image& back) {
    const std::vector<tk::Control*>& siblings = front.Parent()->Children();
    if (siblings.back() != &front) front.BringToFront();
    if (siblings.front() != &back) back.SendToBack();
}

}  // namespace

void ShowOrc(const Orc& orc, const OrcPictures& pictures, OrcControls& body) {
    ShowPart(orc.feet, pictures, *body.feet);
    ShowPart(orc.head, pictures, *body.head);
    ShowPart(orc.chest, pictures, *body.chest);
    ShowPart(orc.leftHand, pictures, *body.leftHand);
    ShowPart(orc.rightHand, pictures, *body.rightHand);
    if (orc.frontHand == FrontHand::Left) {
        PutHands(*body.leftHand, *body.rightHand);
    } else if (orc.frontHand == FrontHand::Right) {
        PutHands(*body.rightHand, *body.leftHand);
    }
}

void LoadItemPictures(ItemPictures& pictures, const std::string& folder) {
    for (auto& b : pictures) b.Clear();
    for (const ItemFile& f : kItemFiles)
        pictures[Slot(f.kind)].LoadFromFile(tk::AssetPath(folder, f.file));
}

void ShowItems(const FallingItems& items, const ItemPictures& pictures, tk::Control& layer) {
    const auto count = static_cast<std::size_t>(items.count);
    while (layer.Children().size() > count) delete layer.Children().back();
    while (layer.Children().size() < count) new tk::Image(&layer);
    for (std::size_t k = 1; k <= count; ++k) {
        const FallingItem& f = items.slots[k];
        auto* im = static_cast<tk::Image*>(layer.Children()[k - 1]);
        // Most ticks move an item and change nothing else: the tests before the setters keep
        // the frame's work on what did change.
        if (im->X() != f.x) im->SetX(f.x);
        if (im->Y() != f.y) im->SetY(f.y);
        if (im->Width() != f.width || im->Height() != f.height) im->SetSize(f.width, f.height);
        if (im->RotationAngle() != f.angle) im->SetRotationAngle(f.angle);
        const tk::Bitmap& picture = pictures[Slot(f.kind)];
        if (!(im->Picture() == picture)) im->SetPicture(picture);  // shared, not copied
        // A picture gets its fade (owned by it, destroyed with it) the first time its slot
        // fades; until then it is drawn whole, as a disabled fade draws it.
        if (f.fading && !im->Fade()) new tk::FadeEffect(im);
        if (tk::FadeEffect* fade = im->Fade()) {
            fade->SetProgress(f.fade);
            fade->SetEnabled(f.fading);
        }
    }
}

void ShowTags(const Tags& tags, tk::Control& layer) {
    const auto count = static_cast<std::size_t>(tags.count);
    while (layer.Children().size() > count) delete layer.Children().back();
    while (layer.Children().size() < count) {
        // No pointer handlers: a tag never takes a click or a hover.
        auto* label = new tk::Label(&layer);
        label->SetHeight(kTagLabelHeight);
        label->SetWidth(kTagLabelWidth);
        label->SetAutoSize(true);  // from now on the label takes the size of its text
        label->SetOutline(true);   // readable over sky, leaves and food alike
    }
    for (std::size_t k = 1; k <= count; ++k) {
        const Tag& t = tags.slots[k];
        auto* label = static_cast<tk::Label*>(layer.Children()[k - 1]);
        label->SetPosition(t.x, t.y);
        label->SetFontColor(tk::Color{t.colour.r, t.colour.g, t.colour.b, t.colour.a});
        tk::FontSpec font = label->Font();
        font.family = kFontFamily;
        font.size = t.fontSize;
        font.bold = true;
        label->SetFont(font);
        label->SetText(t.text);
    }
}

namespace {

// A gauge's top rests on the scene's bottom edge (out of sight) and rises this many pixels per
// second of its buff's level.
constexpr std::int32_t kGaugeRestY = 600;
constexpr std::int32_t kGaugeRisePerSecond = 8;

float GaugeY(const Buff& b) {
    return static_cast<float>(kGaugeRestY - kGaugeRisePerSecond * b.level);
}

}  // namespace

void ShowGauges(const Buffs& buffs, BuffGauges& gauges) {
    gauges.slowTime->SetY(GaugeY(buffs.slowTime));
    gauges.pointsToTime->SetY(GaugeY(buffs.pointsToTime));
    gauges.doubleSpeed->SetY(GaugeY(buffs.doubleSpeed));
    gauges.magnet->SetY(GaugeY(buffs.magnet));
    gauges.sponge->SetY(GaugeY(buffs.sponge));
}

void ShowScore(const Round& round, tk::Label& scoreLabel, const Texts& texts) {
    scoreLabel.SetText(texts.Score(round.score));
}

void ShowTime(const Round& round, tk::Label& timeLabel, const Texts& texts) {
    timeLabel.SetText(texts.TimeLeft(round.secondsLeft));
}

void FillList(const HighScores& table, tk::ListBox& list, std::int32_t underline) {
    list.Clear();
    for (const TableLine& line : TableLines(table)) {
        list.Add(line.text);
        // A name too long for the scroll is drawn shortened so that the score stays in view.
        list.At(list.Count() - 1).keepEnd = line.scoreBytes;
    }
    list.BeginUpdate();
    for (std::size_t p = 0; p < list.Count(); ++p) {
        tk::ListBox::Item& item = list.At(p);
        item.color = tk::Color{0, 0, 0, 255};
        item.font.bold = false;
        item.font.underline = static_cast<std::int32_t>(p + 1) == underline;
        item.font.size = 25;
        item.font.family = kFontFamily;
    }
    list.EndUpdate();
}

void ShowModel(Game& g) {
    ShowOrc(g.orc, g.pictures.orc, g.window.orc);
    ShowItems(g.items, g.pictures.items, *g.window.itemLayer);
    ShowTags(g.tags, *g.window.tagLayer);
    g.window.backdrop->SetX(g.locations.backdropX);
    g.window.woods->SetX(g.locations.woodsX);
}
