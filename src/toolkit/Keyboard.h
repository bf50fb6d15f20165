#pragma once
#include <array>
#include <string_view>

namespace tk {

// Keys the game and the message box use, by physical position (scancode), so they work under
// any keyboard layout.
enum class Key { A, D, Space, Return, Escape, Count };

// Key from its script/display name ("A", "D", "Space", "Return", "Escape"); Count if unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key k);

// Polled key state. A key counts as held while it is down, or if it was pressed since the
// previous poll of that key (so a tap between two ticks is not lost).
class Keyboard {
  public:
    void Press(Key k);
    void Release(Key k);
    void ReleaseAll();
    // Queries and clears the "pressed since the last poll" latch.
    bool Held(Key k);
    bool Down(Key k) const { return down_[Index(k)]; }

  private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
};

}  // namespace tk
