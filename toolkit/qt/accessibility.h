// What a screen reader hears of the Qt backend's windows, through Qt's
// accessibility (AT-SPI on Linux). Qt's own widgets tell it themselves: a
// button or check box its caption, a line edit or text area the name the
// backend gives it. Our plain widgets would be unnamed panels; these give
// them their kind:
// - a window: a frame named by its caption;
// - a label: a label carrying the text it shows, the access mark left out;
// - a picture: an image;
// - the area the controls sit on: only its visible controls are its
//   children, so that a hidden control is never heard.
#pragma once

#include <QWidget>

namespace tk::qt::accessibility {

enum class Kind { kWindow, kLabel, kPicture, kControlArea, kNotification };

// Tells screen readers what `widget` is. Called as the widget is made, before
// anything shows it: Qt keeps the first description it makes of a widget.
void Describe(QWidget* widget, Kind kind);

// A control on a control area was shown or hidden after it was made: screen
// readers are told it joined or left the area's children.
void VisibilityChanged(QWidget* control);

// Has screen readers say `text` as news of `focus`, the widget with the
// focus: it is the widget's description until the focus leaves it. A reader
// reads a description when it presents the focus, which it does after the
// handler that moved the focus has returned. (Orca, told a description
// changed, cannot read the new one: Qt's bridge sends the object in its
// place.) Where the handler leaves the focus where it was, Orca presents
// nothing anew: the text is then the name of `notice`, shown for a moment.
// `notice`, a widget of no size described as a notification, carries it
// where the focus does not move.
void Announce(QWidget* focus, QWidget* notice, const QString& text);

}  // namespace tk::qt::accessibility
