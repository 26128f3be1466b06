// The controls a window holds. Texts are Windows-1251 bytes; positions are
// client pixels at 96 dpi. Every handler runs through the dispatch of the
// window the control sits on, so what it throws reaches the error box.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/types.h"

namespace tk {

// What a control needs of the window it sits on.
class ControlParent {
 public:
  virtual ~ControlParent() = default;
  virtual backend::Window& View() const = 0;
  // Runs a handler of one of the window's controls.
  virtual void Dispatch(const Event& handler) = 0;
  // A control's visibility or size changed.
  virtual void ControlChanged() = 0;
};

class TControl {
 public:
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  bool Visible() const { return view_->Visible(); }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return view_->Enabled(); }
  void SetEnabled(bool enabled) { view_->SetEnabled(enabled); }
  Bounds BoundsRect() const { return view_->Geometry(); }
  // Place in the window's focus order; negative for controls that take none.
  int TabOrder() const { return tab_order_; }
  // What a screen reader says of the control besides its name and state;
  // nothing shows it.
  void SetAccessibleDescription(std::string_view text) { view_->SetDescription(text); }

  // The window system's control, for the form and the backend's tests.
  backend::Control& View() const { return *view_; }

 protected:
  // The window system's control as the kind the control made it.
  template <class Kind>
  Kind& View() const {
    return static_cast<Kind&>(*view_);
  }

  TControl(ControlParent& parent, std::unique_ptr<backend::Control> view, int tab_order);
  ControlParent& parent_;

 private:
  std::unique_ptr<backend::Control> view_;
  int tab_order_;
};

// A one-line label that sizes itself to its text. A single "&" marks the next
// character as the access character (shown underlined, the "&" not shown);
// "&&" shows one "&". An empty label measures one blank.
class TLabel : public TControl {
 public:
  using Settings = LabelSettings;
  TLabel(ControlParent& parent, const Settings& settings);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);

 private:
  std::string caption_;
};

// A single-line edit box. What the user types or pastes is kept to what
// Windows-1251 holds ("?" for anything else) and ends at a line break.
class TEdit : public TControl {
 public:
  using Settings = EditSettings;
  TEdit(ControlParent& parent, const Settings& settings);

  std::string Text() const { return View<backend::Edit>().Text(); }
  void SetText(std::string_view text) { View<backend::Edit>().SetText(text); }
};

// A multi-line text area: word wrap, Tab moves the focus on; by default
// editable and without scroll bars.
class TMemo : public TControl {
 public:
  using Settings = MemoSettings;
  TMemo(ControlParent& parent, const Settings& settings);

  void Clear() { View<backend::Memo>().Clear(); }
  void Add(std::string_view line) { View<backend::Memo>().Add(line); }
  // The whole text at once, shown from its first line.
  void SetLines(const std::vector<std::string>& lines) { View<backend::Memo>().SetLines(lines); }
  std::vector<std::string> Lines() const { return View<backend::Memo>().Lines(); }
};

// A two-state check box. OnClick reports the user's clicks (mouse, or Space
// with the focus) and never a change made by SetChecked.
class TCheckBox : public TControl {
 public:
  using Settings = CheckBoxSettings;
  TCheckBox(ControlParent& parent, const Settings& settings);

  bool Checked() const { return View<backend::CheckBox>().Checked(); }
  void SetChecked(bool checked) { View<backend::CheckBox>().SetChecked(checked); }

  Event OnClick;
};

// A push button, optionally with a two-cell picture: the left cell drawn
// normally, the right one while disabled; the colour of the strip's
// bottom-left pixel is transparent. Enter or Space presses it when it has
// the focus; it is never a default or cancel button.
class TBitBtn : public TControl {
 public:
  using Settings = ButtonSettings;
  TBitBtn(ControlParent& parent, const Settings& settings);

  Event OnClick;
};

// A picture from the assets, stretched to its area or drawn at natural size
// from the top-left corner and cut at the area's edges.
class TImage : public TControl {
 public:
  using Settings = ImageSettings;
  TImage(ControlParent& parent, const Settings& settings);
};

}  // namespace tk
