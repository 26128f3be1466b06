// The Qt widgets behind the toolkit's windows and controls, for the tests of
// the Qt backend and for programs that draw a window offscreen.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace tk::qt {

QWidget* WidgetOf(const TControl* control);
QWidget* WindowOf(const TForm* form);
// The area the controls live on, scrolled when the window is too small.
QWidget* ClientAreaOf(const TForm* form);
QScrollArea* ScrollerOf(const TForm* form);

}  // namespace tk::qt
