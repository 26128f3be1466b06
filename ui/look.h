// The look the quiz's windows share.
#pragma once

#include "toolkit/types.h"

namespace ui {

inline constexpr tk::Color kPaleGreen{192, 220, 192};
inline constexpr tk::Color kTeal{0, 128, 128};
inline constexpr tk::Color kMaroon{128, 0, 0};
inline constexpr tk::Color kNavy{0, 0, 128};

// The icon of the welcome, test and result windows; the application icon.
inline constexpr const char* kWindowIcon = "window.bmp";
inline constexpr const char* kApplicationIcon = "application.bmp";
inline constexpr const char* kOwlPicture = "owl.bmp";

// The window font: it shows nowhere on these windows but is part of each.
inline const tk::Font kWindowFont{"MS Sans Serif", 11, false, false, tk::kBlack};

inline tk::Font SansSerif(int height, bool bold, tk::Color color) {
  return {"MS Sans Serif", height, bold, false, color};
}

// The teal bold caption of most buttons.
inline const tk::Font kButtonFont = SansSerif(13, true, kTeal);

}  // namespace ui
