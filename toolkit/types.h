// Plain values the windows are described with: colours, fonts and bounds in
// pixels of a 96 dpi screen, and the settings of each kind of control and of
// a window as a layout gives them. Each settings struct is the one the
// toolkit's class takes (TLabel::Settings is LabelSettings, and so on) and
// the one the backend is handed whole, so a new property is one field here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

struct Size {
  int width = 0, height = 0;
};

struct LabelSettings {
  int left = 0, top = 0;
  std::string_view caption{};
  Font font{};
  bool visible = true;
};

// `tab_order` is a control's place in its window's focus order; a negative
// one takes no focus.
struct EditSettings {
  Bounds bounds{};
  Font font{};
  int tab_order = -1;
  // What a screen reader calls the box: the text of the label that
  // introduces it, or a name of its own where no label does.
  std::string_view accessible_name{};
};

struct MemoSettings {
  Bounds bounds{};
  Font font{};
  std::optional<Color> color{};  // nothing: the system's window colour
  int tab_order = -1;
  bool visible = true;
  // The user reads, selects and copies the text, and cannot change it.
  bool read_only = false;
  bool scroll_bar = false;  // vertical, shown when the text needs it
  // What a screen reader calls the area, as for an edit box.
  std::string_view accessible_name{};
};

struct CheckBoxSettings {
  Bounds bounds{};
  std::string_view caption{};
  Font font{};
  int tab_order = -1;
  bool checked = false;
};

struct ButtonSettings {
  Bounds bounds{};
  std::string_view caption{};
  Font font{};
  int tab_order = -1;
  bool visible = true;
  std::string_view glyph{};  // asset name of a two-cell strip; empty for none
};

struct ImageSettings {
  Bounds bounds{};
  std::string_view picture{};
  bool stretch = false;
};

struct FormSettings {
  std::string_view caption{};
  // Outer bounds of the normal (restored) window.
  Bounds bounds{};
  // A client size that overrides the one computed from `bounds`.
  std::optional<Size> client{};
  bool maximised = true;
  // Fixed size, close box only, no icon in the title bar.
  bool dialog_frame = false;
  // Placed where the system puts a new dialog: the screen's top-left corner.
  bool default_position = false;
  // Shown at the end of its own creation.
  bool visible = false;
  // Nothing: the system's button-face colour.
  std::optional<Color> color{};
  Font font{};
  // Asset name of the window's own icon; empty shows the application icon.
  std::string_view icon{};
  // Files dropped onto the window go to OnFileDropped.
  bool accepts_files = false;

  // The client size of the normal window: `client`, else `bounds` less the
  // frame the layouts were drawn with.
  Size ClientSize() const;
};

// An event handler. Whatever it throws is shown by the application's error
// box; the handler itself catches nothing.
using Event = std::function<void()>;

}  // namespace tk
