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

// Windows-1251 bytes to Qt's text and back, by the code page's one rule for
// the screen (cp1251::ToUtf16, cp1251::FromUtf16).
QString ToQt(std::string_view bytes);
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
