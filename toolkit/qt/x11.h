// What the Qt backend asks of X11 itself, beside Qt: the window manager's
// hints that Qt offers no call for. Does nothing on other Qt platforms.
#pragma once

#include <QWidget>

namespace tk::qt {

// Keeps the window out of the task bar, so the program has one entry.
void SkipTaskBar(QWidget* window);

}  // namespace tk::qt
