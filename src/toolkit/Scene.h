#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Picture.h"

namespace tk {

class Form;
class FontLibrary;

enum class ControlKind { Container, Image, Rect, Label, ListBox };

// A node of the scene tree. A parent owns its children and deletes them with itself;
// deleting a child detaches it. Child order is drawing order (later ones on top).
// Nothing clips its children. Positions are relative to the parent, in scene pixels.
class Control {
  public:
    explicit Control(Control* parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const { return ControlKind::Container; }

    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }
    Form* Root() const { return root_; }

    float X() const { return x_; }
    float Y() const { return y_; }
    float Width() const { return w_; }
    float Height() const { return h_; }
    void SetX(float x);
    void SetY(float y);
    void SetPosition(float x, float y);
    virtual void SetSize(float w, float h);
    void SetWidth(float w) { SetSize(w, h_); }
    void SetHeight(float h) { SetSize(w_, h); }
    // Position in scene coordinates (parents' positions added).
    float SceneX() const;
    float SceneY() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    // Visible itself and every ancestor visible.
    bool Shown() const;

    void BringToFront();
    void SendToBack();
    // Detaches from the parent without deleting (the caller then owns it).
    void Detach();

    std::string name;
    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    bool HandlesPointer() const { return OnClick || OnMouseEnter || OnMouseLeave; }

    std::uint64_t Serial() const { return serial_; }

  protected:
    void Invalidate();

  private:
    friend class Form;
    Control* parent_ = nullptr;
    Form* root_ = nullptr;
    std::vector<Control*> children_;
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::uint64_t serial_;
};

class Image;

// Fades the picture of its image: while enabled, drawn with opacity 1 - progress/100.
// Owned by its image; deleting it detaches it.
class FadeEffect {
  public:
    explicit FadeEffect(Image* target);
    ~FadeEffect();
    FadeEffect(const FadeEffect&) = delete;
    FadeEffect& operator=(const FadeEffect&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    float Progress() const { return progress_; }  // 0..100, reads back exactly as set
    void SetProgress(float p);
    Image* Target() const { return target_; }
    void Detach();

  private:
    friend class Image;
    Image* target_;
    bool enabled_ = true;
    float progress_ = 0.0f;
};

// A picture stretched over the control, optionally smoothed, rotated about its centre.
class Image : public Control {
  public:
    explicit Image(Control* parent) : Control(parent) {}
    ~Image() override;
    ControlKind Kind() const override { return ControlKind::Image; }

    const Bitmap& Picture() const { return bitmap_; }
    // Shows a copy of the picture (shares its pixels).
    void SetPicture(const Bitmap& b);
    // Loads a file into the image's own picture; see Bitmap::LoadFromFile.
    void LoadPicture(const std::string& path);
    void SetPictureFromMemory(const void* bytes, std::size_t size);

    bool Smooth() const { return smooth_; }
    void SetSmooth(bool s);
    float RotationAngle() const { return angle_; }  // degrees, clockwise
    void SetRotationAngle(float a);

    FadeEffect* Fade() const { return fade_; }

  private:
    friend class FadeEffect;
    Bitmap bitmap_;
    bool smooth_ = false;
    float angle_ = 0.0f;
    FadeEffect* fade_ = nullptr;
};

enum class FillKind { None, Transparent, Picture };

// A rectangle with a stretched picture fill, a transparent fill, or an empty picture fill
// that draws nothing. No outline.
class Rect : public Control {
  public:
    explicit Rect(Control* parent) : Control(parent) {}
    ControlKind Kind() const override { return ControlKind::Rect; }

    FillKind Fill() const { return fill_; }
    void SetFill(FillKind f);
    const Bitmap& FillPicture() const { return bitmap_; }
    void LoadFillPicture(const std::string& path);
    void SetFillPicture(const Bitmap& b);

  private:
    FillKind fill_ = FillKind::None;
    Bitmap bitmap_;
};

// A single line of text in its own font and colour. With auto size on, the label takes the
// size of its text whenever the text or font changes.
class Label : public Control {
  public:
    explicit Label(Control* parent) : Control(parent) {}
    ControlKind Kind() const override { return ControlKind::Label; }

    const std::string& Text() const { return text_; }  // UTF-8
    void SetText(const std::string& t);
    const FontSpec& Font() const { return font_; }
    void SetFont(const FontSpec& f);
    void SetFontSize(float s);
    void SetFontFamily(const std::string& f);
    void SetBold(bool b);
    void SetUnderline(bool u);
    Color FontColor() const { return color_; }
    void SetFontColor(Color c);
    bool AutoSize() const { return autosize_; }
    void SetAutoSize(bool a);
    // A thin dark outline round the letters, fading with the text: keeps small coloured text
    // readable over a busy picture.
    bool Outline() const { return outline_; }
    void SetOutline(bool o);
    // A plate behind the text (straight alpha; alpha 0: none), reaching kPlatePadX px beyond it
    // left and right and kPlatePadY above and below: keeps text readable over a bright picture.
    Color Plate() const { return plate_; }
    void SetPlate(Color c);
    static constexpr int kPlatePadX = 12, kPlatePadY = 3;

  private:
    void Fit();
    std::string text_;
    FontSpec font_;
    Color color_{0, 0, 0, 255};
    bool autosize_ = false;
    bool outline_ = false;
    Color plate_{0, 0, 0, 0};
};

// Lines of text, each with its own font, at a fixed item height. No input, no scroll bars,
// transparent background; the lines are clipped to the box.
class ListBox : public Control {
  public:
    struct Item {
        std::string text;
        FontSpec font;
        Color color{0, 0, 0, 255};
        // Bytes at the end of the text that always stay in view: a line wider than the box is
        // drawn shortened just before them, with "…" (its text stays as it is).
        std::size_t keepEnd = 0;
    };
    explicit ListBox(Control* parent) : Control(parent) {}
    ControlKind Kind() const override { return ControlKind::ListBox; }

    void Clear();
    void Add(const std::string& text);
    std::size_t Count() const { return items_.size(); }
    Item& At(std::size_t i) { return items_.at(i); }
    const std::vector<Item>& Items() const { return items_; }
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float h);
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

  private:
    std::vector<Item> items_;
    float itemHeight_ = 35.0f;
    int updating_ = 0;
};

// The root of the scene and the window's client area. Tracks whether anything changed since
// the last draw, and a begin/end-update bracket inside which nothing is drawn.
class Form : public Control {
  public:
    Form(float width, float height);
    ~Form() override;

    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate() {
        if (updateDepth_ > 0) --updateDepth_;
    }
    bool InUpdate() const { return updateDepth_ > 0; }
    int UpdateDepth() const { return updateDepth_; }
    // Restores the bracket depth after a handler left it open by raising an error.
    void RestoreUpdateDepth(int depth) { updateDepth_ = depth; }
    bool Dirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }
    void ClearDirty() { dirty_ = false; }

    std::string caption;

    // Fonts used for measuring labels (auto size). May be null: labels then keep their size.
    FontLibrary* fonts = nullptr;

    // The frontmost shown, enabled control at scene point (x, y) with a pointer handler.
    Control* HitTest(float x, float y) const;

  private:
    int updateDepth_ = 0;
    bool dirty_ = true;
};

}  // namespace tk
