// Plain values the windows are described with: colours, fonts and bounds in
// pixels of a 96 dpi screen.
#pragma once

#include <functional>
#include <string>

namespace tk {

struct Color {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};

// `height` is the character (em) height in pixels; `name` is the face the
// layout asks for, which the toolkit maps to an installed one.
struct Font {
  std::string name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  bool italic = false;
  Color color = kBlack;
};

struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
};

// An event handler. Whatever it throws is shown by the application's error
// box; the handler itself catches nothing.
using Event = std::function<void()>;

}  // namespace tk
