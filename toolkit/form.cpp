/*
 * Ties a backend window to its controls and its owner: window events arrive through callbacks and
 * mostly go on to the owner, which tracks activation and runs handlers. SetOwner must come before
 * Show, Close or a dispatched event, because Owner aborts without one.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tk {

namespace {

// The layouts give outer sizes for the frame they were drawn with: a 4-pixel
// sizing border and a 19-pixel caption.
constexpr int kFrameWidth = 2 * 4;
constexpr int kFrameHeight = 2 * 4 + 19;

}  // namespace

Size FormSettings::ClientSize() const {
  // An explicit client size wins; otherwise the frame is taken off, so an outer 408 by 327 gives
  // 400 by 300.
  return client.value_or(Size{bounds.width - kFrameWidth, bounds.height - kFrameHeight});
}

TForm::TForm(const FormSettings& settings)
    : caption_(settings.caption),
      stored_visible_(settings.visible),
      window_(backend::MakeWindow(
          settings, {.close_requested = [this] { Close(); },
                     .minimised_changed = [this](bool minimised) { Owner().FormMinimised(*this, minimised); },
                     .activated = [this] { Owner().FormActivated(*this); },
                     .file_dropped =
                         [this](const std::string& path) {
                           // Capturing path by reference relies on Dispatch running the handler
                           // before it returns.
                           if (OnFileDropped) Dispatch([this, &path] { OnFileDropped(path); });
                         }})) {}

TForm::~TForm() {
  // The controls go before the window that made their views.
  controls_.clear();
  window_.reset();
}

FormOwner& TForm::Owner() const {
  if (owner_ == nullptr) {
    // A form used before a window set took it: a fault of the program.
    std::fputs("a window was used before it belonged to an application\n", stderr);
    std::abort();
  }
  return *owner_;
}

void TForm::Show() {
  window_->Show();
  Owner().FormActivated(*this);
}

void TForm::Close() {
  if (Owner().IsMainForm(*this)) {
    // The main window is not hidden here; Application::Run hides and destroys the forms once the
    // loop ends.
    Owner().Terminate();
    return;
  }
  window_->Hide();
  Owner().FormHidden(*this);
}

void TForm::Dispatch(const Event& handler) { Owner().Dispatch(handler); }

void TForm::UpdateScrollRange() {
  int right = 0;
  int bottom = 0;
  for (const auto& control : controls_) {
    if (!control->Visible()) continue;
    Bounds b = control->BoundsRect();
    // Controls spanning 10 to 110 and 50 to 130 give 130; with none visible the range stays 0 by
    // 0.
    right = std::max(right, b.left + b.width);
    bottom = std::max(bottom, b.top + b.height);
  }
  window_->SetScrollRange(right, bottom);
}

void TForm::ApplyTabOrder() {
  std::vector<backend::Control*> order;
  std::vector<TControl*> stops;
  for (const auto& control : controls_) {
    if (control->TabOrder() >= 0) stops.push_back(control.get());
  }
  // Stable, so equal tab orders keep creation order; 2, -1, 0 ends up as 0, 2.
  std::stable_sort(stops.begin(), stops.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  order.reserve(stops.size());
  for (TControl* stop : stops) order.push_back(&stop->View());
  window_->SetTabOrder(order);
}

}  // namespace tk
