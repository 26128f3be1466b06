// What the parts of the Qt backend share about the platform: text
// conversion, fonts, colours and the bundled pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

#include "toolkit/types.h"

namespace tk::qt {

// Windows-1251 bytes to the host's text; the undefined byte 0x98 shows as "?".
QString ToQt(std::string_view bytes);
// The host's text to Windows-1251; a character it cannot hold becomes "?".
std::string FromQt(const QString& text);

// The font in an installed face with Cyrillic that stands for the face the
// layout asks for.
QFont ToQFont(const Font& font);
// Gives `widget` its font when its window is first shown, or at once if the
// window is showing: the fonts of a window that never shows are never
// loaded, and a hidden window costs no font loading at start-up. Only for
// fonts that nothing measures before then.
void SetFontWhenShown(QWidget* widget, const QFont& font);
QColor ToQColor(Color color);

// A picture bundled with the program, by asset name.
QPixmap Asset(std::string_view name);
// The empty icon of a window whose title bar shows none.
QPixmap BlankIcon();

}  // namespace tk::qt
