#pragma once
#include <string>
#include <vector>

namespace tk {

class FontLibrary;

// The modal message box drawn inside the application's window: the text and an OK button.
struct MessageBoxView {
    std::string text;
    bool okHot = false;  // pointer over OK
};

struct BoxRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

struct MessageBoxLayout {
    BoxRect panel;
    BoxRect ok;
    // The text, wrapped only if it is wider than the window: at spaces, and a long path at its
    // slashes; a part still too wide is shortened in the middle with "…".
    std::vector<std::string> lines;
    int textX = 0, textY = 0, lineHeight = 0;
};

inline constexpr float kMessageFontSize = 16.0f;

// Places the box centred in a window of the given size, never wider than the window.
MessageBoxLayout LayoutMessageBox(const std::string& text, FontLibrary* fonts, int windowW,
                                  int windowH);

}  // namespace tk
