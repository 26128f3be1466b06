// The controls of the Qt backend: each a widget on a window's client area,
// which owns it, placed at its layout's bounds.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "toolkit/backend.h"

namespace tk::qt {

using backend::ButtonSpec;
using backend::CheckBox;
using backend::CheckBoxSpec;
using backend::Control;
using backend::Edit;
using backend::EditSpec;
using backend::ImageSpec;
using backend::Label;
using backend::LabelSpec;
using backend::Memo;
using backend::MemoSpec;

std::unique_ptr<Label> MakeLabel(QWidget* client, const LabelSpec& spec);
std::unique_ptr<Edit> MakeEdit(QWidget* client, const EditSpec& spec, int tab_order);
std::unique_ptr<Memo> MakeMemo(QWidget* client, const MemoSpec& spec, int tab_order);
std::unique_ptr<CheckBox> MakeCheckBox(QWidget* client, const CheckBoxSpec& spec, int tab_order,
                                       std::function<void()> clicked);
std::unique_ptr<Control> MakeButton(QWidget* client, const ButtonSpec& spec, int tab_order,
                                    std::function<void()> clicked);
std::unique_ptr<Control> MakeImage(QWidget* client, const ImageSpec& spec);

// The widget of a control made by this backend.
QWidget* WidgetOfControl(Control& control);

}  // namespace tk::qt
