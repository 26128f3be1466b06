/*
 * Builds the about window wholly in its constructor: labels and picture are added first, then the
 * label captions are read back and joined into one accessible description. A caption changed later
 * would need that description built again.
 */
#include "ui/unit3.h"

#include "text/cp1251.h"
#include "ui/look.h"

TForm3* Form3 = nullptr;

namespace {

const tk::Font kPlain = ui::SansSerif(13, true, ui::kTeal);
const tk::Font kName{"Monotype Corsiva", 19, true, true, ui::kTeal};
const tk::Font kPlace{"Monotype Corsiva", 15, true, true, ui::kTeal};

}  // namespace

TForm3::TForm3()
    : TForm({.caption = "Об авторе"_cp1251,
             .bounds = {244, 190, 0, 0},
             .client = tk::Size{436, 227},
             .maximised = false,
             .dialog_frame = true,
             .default_position = true,
             .visible = true,
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont}) {
  Label1 = Add<tk::TLabel>({.left = 49, .top = 40, .caption = "", .font = kPlain});
  Label3 =
      Add<tk::TLabel>({.left = 88, .top = 168, .caption = "Тестова Анна Викторовна"_cp1251, .font = kName});
  Label5 = Add<tk::TLabel>({.left = 48, .top = 192, .caption = "Средняя школа  №17"_cp1251, .font = kPlace});
  Label6 = Add<tk::TLabel>({.left = 208, .top = 192, .caption = "г.Новоборск"_cp1251, .font = kPlace});
  Label7 = Add<tk::TLabel>({.left = 320, .top = 192, .caption = "2004г."_cp1251, .font = kPlace});
  Label9 = Add<tk::TLabel>(
      {.left = 88, .top = 152, .caption = "учитель информатики высшей категории"_cp1251, .font = kPlain});
  Image2 = Add<tk::TImage>({.bounds = {160, 16, 113, 129}, .picture = "portrait.bmp"});
  // The window takes no focus, so a screen reader says only its caption
  // unless the window tells what it shows.
  std::string shown;
  // The order is that of the screen, top to bottom and then left to right, not that of the field
  // numbers: Label9 at top 152 comes before Label3 at 168. Label1 is empty and is skipped, or the
  // description would open with a blank line.
  for (const tk::TLabel* label : {Label1, Label9, Label3, Label5, Label6, Label7}) {
    if (!label->Caption().empty()) shown += label->Caption() + "\n";
  }
  SetAccessibleDescription(shown);
}
