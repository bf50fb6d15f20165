/*
 * Maintains the scene tree and the state that drawing reads. Setters store a value and, mostly
 * only when it differs, call Invalidate, which marks the root Form dirty. A control takes its root
 * from its parent at construction, so the Form must exist before the controls placed under it. The
 * order of children_ serves both as drawing order and, read backwards, as the order in which
 * HitTest looks for a pointer target.
 */
#include "toolkit/Scene.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "toolkit/Text.h"

namespace tk {

namespace {
std::atomic<std::uint64_t> g_nextSerial{1};
}

// With a null parent root_ stays null, so this Invalidate does nothing; Form sets its own root_
// afterwards.
Control::Control(Control* parent) : parent_(parent), serial_(g_nextSerial++) {
    if (parent_) {
        parent_->children_.push_back(this);
        root_ = parent_->root_;
    }
    Invalidate();
}

// The loop ends only because each child's destructor calls Detach, which erases that child from
// children_.
Control::~Control() {
    // Children first, newest first, so each detach finds its entry at the back.
    while (!children_.empty()) delete children_.back();
    Detach();
}

void Control::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Search from the back: removals are usually of the newest child.
    for (auto it = sib.end(); it != sib.begin();) {
        --it;
        if (*it == this) {
            // The erase invalidates the iterator, so the loop must stop here.
            sib.erase(it);
            break;
        }
    }
    Invalidate();
    parent_ = nullptr;
}

void Control::Invalidate() {
    if (root_) root_->MarkDirty();
}

void Control::SetX(float x) {
    if (x_ != x) {
        x_ = x;
        Invalidate();
    }
}
void Control::SetY(float y) {
    if (y_ != y) {
        y_ = y;
        Invalidate();
    }
}
void Control::SetPosition(float x, float y) {
    SetX(x);
    SetY(y);
}
void Control::SetSize(float w, float h) {
    if (w_ != w || h_ != h) {
        w_ = w;
        h_ = h;
        Invalidate();
    }
}

float Control::SceneX() const {
    float x = x_;
    for (const Control* p = parent_; p; p = p->parent_) x += p->x_;
    return x;
}
float Control::SceneY() const {
    float y = y_;
    for (const Control* p = parent_; p; p = p->parent_) y += p->y_;
    return y;
}

void Control::SetVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        Invalidate();
    }
}

bool Control::Shown() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::BringToFront() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    // A control already in front is left alone, which saves a redraw.
    if (it != sib.end() && it + 1 != sib.end()) {
        sib.erase(it);
        sib.push_back(this);
        Invalidate();
    }
}

void Control::SendToBack() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it != sib.end() && it != sib.begin()) {
        sib.erase(it);
        // With children A, B, C, sending C back gives C, A, B: the others keep their relative
        // order.
        sib.insert(sib.begin(), this);
        Invalidate();
    }
}

// ---- FadeEffect

FadeEffect::FadeEffect(Image* target) : target_(target) {
    if (target_) {
        // The old effect's destructor sets target_->fade_ to null, so the delete must come before
        // the new pointer is stored.
        delete target_->fade_;
        target_->fade_ = this;
        target_->Invalidate();
    }
}

FadeEffect::~FadeEffect() {
    Detach();
}

// Clears both ends of the link; a second call, such as the destructor's after an explicit Detach,
// finds target_ null and does nothing.
void FadeEffect::Detach() {
    if (target_) {
        target_->fade_ = nullptr;
        target_->Invalidate();
        target_ = nullptr;
    }
}

void FadeEffect::SetEnabled(bool e) {
    if (enabled_ != e) {
        enabled_ = e;
        if (target_) target_->Invalidate();
    }
}

void FadeEffect::SetProgress(float p) {
    if (progress_ != p) {
        progress_ = p;
        // Progress set while disabled is stored without a redraw; SetEnabled marks the form dirty
        // when the effect is switched on.
        if (target_ && enabled_) target_->Invalidate();
    }
}

// ---- Image

Image::~Image() {
    // The effect's destructor calls back into this image, which works here because its members and
    // base are still alive.
    delete fade_;
}

void Image::SetPicture(const Bitmap& b) {
    if (!(bitmap_ == b)) {
        bitmap_.Assign(b);
        Invalidate();
    }
}

void Image::LoadPicture(const std::string& path) {
    // Loading goes into a local copy, so if it throws, bitmap_ is not assigned; SetPicture then
    // redraws only if the result differs.
    Bitmap b = bitmap_;
    b.LoadFromFile(path);
    SetPicture(b);
}

void Image::SetPictureFromMemory(const void* bytes, std::size_t size) {
    Bitmap b = bitmap_;
    b.LoadFromMemory(bytes, size);
    SetPicture(b);
}

void Image::SetSmooth(bool s) {
    if (smooth_ != s) {
        smooth_ = s;
        Invalidate();
    }
}

void Image::SetRotationAngle(float a) {
    if (angle_ != a) {
        angle_ = a;
        Invalidate();
    }
}

// ---- Rect

void Rect::SetFill(FillKind f) {
    if (fill_ != f) {
        fill_ = f;
        Invalidate();
    }
}

void Rect::LoadFillPicture(const std::string& path) {
    Bitmap b = bitmap_;
    b.LoadFromFile(path);
    SetFillPicture(b);
}

void Rect::SetFillPicture(const Bitmap& b) {
    if (!(bitmap_ == b)) {
        bitmap_.Assign(b);
        Invalidate();
    }
}

// ---- Label

void Label::SetText(const std::string& t) {
    if (text_ != t) {
        text_ = t;
        Fit();
        // Needed even after Fit, which marks nothing when auto size is off or the measured size is
        // unchanged.
        Invalidate();
    }
}

void Label::SetFont(const FontSpec& f) {
    if (!(font_ == f)) {
        font_ = f;
        Fit();
        Invalidate();
    }
}

void Label::SetFontSize(float s) {
    // The single-attribute setters edit a copy and go through SetFont, so comparing, refitting and
    // redrawing happen in one place.
    FontSpec f = font_;
    f.size = s;
    SetFont(f);
}
void Label::SetFontFamily(const std::string& fam) {
    FontSpec f = font_;
    f.family = fam;
    SetFont(f);
}
void Label::SetBold(bool b) {
    FontSpec f = font_;
    f.bold = b;
    SetFont(f);
}
void Label::SetUnderline(bool u) {
    FontSpec f = font_;
    f.underline = u;
    SetFont(f);
}

void Label::SetFontColor(Color c) {
    if (!(color_ == c)) {
        color_ = c;
        Invalidate();
    }
}

void Label::SetOutline(bool o) {
    if (outline_ != o) {
        outline_ = o;
        Invalidate();
    }
}

void Label::SetPlate(Color c) {
    if (!(plate_ == c)) {
        plate_ = c;
        Invalidate();
    }
}

void Label::SetAutoSize(bool a) {
    if (autosize_ != a) {
        autosize_ = a;
        // Switching auto size off keeps the last size; switching it on redraws only if SetSize
        // finds a new one.
        Fit();
    }
}

void Label::Fit() {
    if (!autosize_) return;
    Form* f = Root();
    // Without a form or fonts the size stays; assigning fonts later does not refit the label by
    // itself.
    if (!f || !f->fonts) return;
    auto [w, h] = f->fonts->Measure(text_, font_);
    SetSize(static_cast<float>(w), static_cast<float>(h));
}

// ---- ListBox

void ListBox::Clear() {
    items_.clear();
    Invalidate();
}

void ListBox::Add(const std::string& text) {
    Item item;
    item.text = text;
    items_.push_back(std::move(item));
    Invalidate();
}

void ListBox::SetItemHeight(float h) {
    itemHeight_ = h;
    Invalidate();
}

// Marks the form dirty at any depth, which also covers item edits made through At, as that marks
// nothing. Surplus calls leave the counter at 0.
void ListBox::EndUpdate() {
    if (updating_ > 0) --updating_;
    Invalidate();
}

// ---- Form

Form::Form(float width, float height) : Control(nullptr) {
    root_ = this;
    SetSize(width, height);
}

// Children must go while the Form part is alive: their destructors call MarkDirty on it, too late
// once ~Control runs.
Form::~Form() {
    while (!Children().empty()) delete Children().back();
}

namespace {
// (ox, oy) is the scene position of c, and c itself is not tested, so the form is never returned.
// Children are searched even when the point lies outside their parent or the parent is disabled.
Control* HitTestIn(const Control* c, float px, float py, float ox, float oy) {
    // Front to back: later children first, and a child before its parent.
    const auto& ch = c->Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
        const Control* k = *it;
        if (!k->Visible()) continue;  // hidden controls and everything inside them take no input
        float kx = ox + k->X(), ky = oy + k->Y();
        if (Control* hit = HitTestIn(k, px, py, kx, ky)) return hit;
        // The right and bottom edges are excluded: at kx 10 with width 20, px 10 hits and 30
        // misses, so adjoining controls do not both claim an edge.
        if (k->Enabled() && k->HandlesPointer() && px >= kx && py >= ky && px < kx + k->Width() &&
            py < ky + k->Height()) {
            return const_cast<Control*>(k);
        }
    }
    return nullptr;
}
}  // namespace

Control* Form::HitTest(float x, float y) const {
    // Starts at 0, 0, so the form's own position is not added, unlike in SceneX and SceneY.
    return HitTestIn(this, x, y, 0, 0);
}

}  // namespace tk
