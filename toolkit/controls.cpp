#include "toolkit/controls.h"

namespace tk {

TControl::TControl(ControlParent& parent, std::unique_ptr<backend::Control> view, int tab_order)
    : parent_(parent), view_(std::move(view)), tab_order_(tab_order) {}

void TControl::SetVisible(bool visible) {
  view_->SetVisible(visible);
  parent_.ControlChanged();
}

TLabel::TLabel(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddLabel(settings), -1), caption_(settings.caption) {}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  View<backend::Label>().SetText(caption);
  parent_.ControlChanged();
}

TEdit::TEdit(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddEdit(settings), settings.tab_order) {}

TMemo::TMemo(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddMemo(settings), settings.tab_order) {}

TCheckBox::TCheckBox(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddCheckBox(settings, [this] { parent_.Dispatch(OnClick); }),
               settings.tab_order) {}

TBitBtn::TBitBtn(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddButton(settings, [this] { parent_.Dispatch(OnClick); }),
               settings.tab_order) {}

TImage::TImage(ControlParent& parent, const Settings& settings)
    : TControl(parent, parent.View().AddImage(settings), -1) {}

}  // namespace tk
