// The controls a window holds. Texts are Windows-1251 bytes; positions are
// client pixels at 96 dpi. Every handler runs through the application's
// dispatch, so what it throws reaches the error box.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/types.h"

class QWidget;

namespace tk {

class TForm;

class TControl {
 public:
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  bool Visible() const;
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  Bounds BoundsRect() const;
  // Place in the window's focus order; negative for controls that take none.
  int TabOrder() const { return tab_order_; }

  QWidget* Widget() const { return widget_; }

 protected:
  TControl(TForm& form, QWidget* widget, const Font& font, int tab_order, bool visible);
  TForm& form_;

 private:
  QWidget* widget_;
  int tab_order_;
};

// A one-line label that sizes itself to its text. A single "&" marks the next
// character as the access character (shown underlined, the "&" not shown);
// "&&" shows one "&". An empty label measures one blank.
class TLabel : public TControl {
 public:
  struct Settings {
    int left = 0, top = 0;
    std::string_view caption{};
    Font font{};
    bool visible = true;
  };
  TLabel(TForm& form, const Settings& settings);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);

 private:
  std::string caption_;
};

// A single-line edit box. What the user types or pastes is kept to what
// Windows-1251 holds ("?" for anything else) and ends at a line break.
class TEdit : public TControl {
 public:
  struct Settings {
    Bounds bounds{};
    Font font{};
    int tab_order = -1;
  };
  TEdit(TForm& form, const Settings& settings);

  std::string Text() const;
  void SetText(std::string_view text);
};

// A multi-line text area: word wrap, no scroll bars, Tab moves the focus on.
class TMemo : public TControl {
 public:
  struct Settings {
    Bounds bounds{};
    Font font{};
    std::optional<Color> color{};  // nothing: the system's window colour
    int tab_order = -1;
    bool visible = true;
  };
  TMemo(TForm& form, const Settings& settings);

  void Clear();
  void Add(std::string_view line);
  std::vector<std::string> Lines() const;
};

// A two-state check box. OnClick reports the user's clicks (mouse, or Space
// with the focus) and never a change made by SetChecked.
class TCheckBox : public TControl {
 public:
  struct Settings {
    Bounds bounds{};
    std::string_view caption{};
    Font font{};
    int tab_order = -1;
    bool checked = false;
  };
  TCheckBox(TForm& form, const Settings& settings);

  bool Checked() const;
  void SetChecked(bool checked);

  Event OnClick;
};

// A push button, optionally with a two-cell picture: the left cell drawn
// normally, the right one while disabled; the colour of the strip's
// bottom-left pixel is transparent. Enter or Space presses it when it has
// the focus; it is never a default or cancel button.
class TBitBtn : public TControl {
 public:
  struct Settings {
    Bounds bounds{};
    std::string_view caption{};
    Font font{};
    int tab_order = -1;
    bool visible = true;
    std::string_view glyph{};  // asset name of the strip; empty for none
  };
  TBitBtn(TForm& form, const Settings& settings);

  Event OnClick;
};

// A picture from the assets, stretched to its area or drawn at natural size
// from the top-left corner and cut at the area's edges.
class TImage : public TControl {
 public:
  struct Settings {
    Bounds bounds{};
    std::string_view picture{};
    bool stretch = false;
  };
  TImage(TForm& form, const Settings& settings);
};

}  // namespace tk
