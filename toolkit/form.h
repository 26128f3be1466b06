// A top-level window. Its controls are added in its constructor with their
// stored settings; the creation event runs once they all exist.
//
// Show makes a hidden window visible in the size state it was last left in
// (the first time: maximised or normal as stored), then brings it to the
// front and activates it. Close on the main window asks the program to end;
// on any other window it hides it, keeping everything.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/types.h"

class QWidget;
class QScrollArea;

namespace tk {

class TControl;

struct Size {
  int width = 0, height = 0;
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
};

class TForm {
 public:
  explicit TForm(const FormSettings& settings);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  void Show();
  void Close();

  bool Visible() const;
  const std::string& Caption() const { return caption_; }
  bool StoredVisible() const { return stored_visible_; }

  // The creation event.
  Event OnCreate;

  // The host window, for the toolkit and its tests.
  QWidget* Window() const { return window_.get(); }
  // The area the controls live on, scrolled when the window is too small.
  QWidget* ClientArea() const { return client_; }
  QScrollArea* Scroller() const { return scroller_; }

  // Called by controls whose visibility or size changed: the scroll range
  // covers the visible controls only.
  void UpdateScrollRange();
  // Gives the focus order to the controls that take it, lowest first, and
  // the focus to the first of them.
  void ApplyTabOrder();

 protected:
  template <class Control>
  Control* Add(const typename Control::Settings& settings) {
    auto control = std::make_unique<Control>(*this, settings);
    Control* raw = control.get();
    controls_.push_back(std::move(control));
    UpdateScrollRange();
    return raw;
  }

 private:
  std::string caption_;
  bool stored_visible_;
  std::unique_ptr<QWidget> window_;
  QScrollArea* scroller_;
  QWidget* client_;
  std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace tk
