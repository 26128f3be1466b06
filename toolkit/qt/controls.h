// The controls of the Qt backend: each a widget on a window's client area,
// which owns it, placed at its layout's bounds.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "toolkit/backend.h"

namespace tk::qt {

using backend::CheckBox;
using backend::Control;
using backend::Edit;
using backend::Label;
using backend::Memo;

std::unique_ptr<Label> MakeLabel(QWidget* client, const LabelSettings& settings);
std::unique_ptr<Edit> MakeEdit(QWidget* client, const EditSettings& settings);
std::unique_ptr<Memo> MakeMemo(QWidget* client, const MemoSettings& settings);
std::unique_ptr<CheckBox> MakeCheckBox(QWidget* client, const CheckBoxSettings& settings,
                                       std::function<void()> clicked);
std::unique_ptr<Control> MakeButton(QWidget* client, const ButtonSettings& settings,
                                    std::function<void()> clicked);
std::unique_ptr<Control> MakeImage(QWidget* client, const ImageSettings& settings);

// The widget of a control made by this backend.
QWidget* WidgetOfControl(Control& control);

}  // namespace tk::qt
