/*
 * Creates each control's backend counterpart through the parent's window and hands it to TControl,
 * which owns it from then on. User clicks come back through a callback into the parent's Dispatch.
 * Changes to visibility or a label's text reach the backend first and ControlChanged second, so
 * the parent measures the new state.
 */
#include "toolkit/controls.h"

namespace tk {

TControl::TControl(ControlParent& parent, std::unique_ptr<backend::Control> view, int tab_order)
    : parent_(parent), view_(std::move(view)), tab_order_(tab_order) {}

void TControl::SetVisible(bool visible) {
  view_->SetVisible(visible);
  // A form recomputes its scroll range here and skips hidden controls, so the view must already
  // have changed.
  parent_.ControlChanged();
}

// Tab order -1 keeps the label out of ApplyTabOrder, which takes values from 0 up.
TLabel::TLabel(ControlParent& parent, const Settings& settings)
    : TControl(parent,
               parent.View().AddLabel(
                   {settings.left, settings.top, settings.caption, settings.font, settings.visible}),
               -1),
      caption_(settings.caption) {}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  View<backend::Label>().SetText(caption);
  parent_.ControlChanged();
}

TEdit::TEdit(ControlParent& parent, const Settings& settings)
    : TControl(parent,
               parent.View().AddEdit({settings.bounds, settings.font, settings.accessible_name},
                                     settings.tab_order),
               settings.tab_order) {}

TMemo::TMemo(ControlParent& parent, const Settings& settings)
    : TControl(parent,
               parent.View().AddMemo({settings.bounds, settings.font, settings.color, settings.visible,
                                      settings.read_only, settings.scroll_bar, settings.accessible_name},
                                     settings.tab_order),
               settings.tab_order) {}

// The callback is handed over before OnClick is constructed, so it must not run during
// AddCheckBox; it reads OnClick at each click, so a handler assigned later takes effect.
TCheckBox::TCheckBox(ControlParent& parent, const Settings& settings)
    : TControl(parent,
               parent.View().AddCheckBox({settings.bounds, settings.caption, settings.font, settings.checked},
                                         settings.tab_order, [this] { parent_.Dispatch(OnClick); }),
               settings.tab_order) {}

TBitBtn::TBitBtn(ControlParent& parent, const Settings& settings)
    : TControl(parent,
               parent.View().AddButton(
                   {settings.bounds, settings.caption, settings.font, settings.visible, settings.glyph},
                   settings.tab_order, [this] { parent_.Dispatch(OnClick); }),
               settings.tab_order) {}

TImage::TImage(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddImage({settings.bounds, settings.picture, settings.stretch}), -1) {}

}  // namespace tk
