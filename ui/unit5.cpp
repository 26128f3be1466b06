/*
 * Shows a test result on demand. The constructor adds the value labels hidden; the Result button
 * has the record read, ShowLine reveals and fills one label for each record line it is given, and
 * the click handler then composes the spoken text from the labels themselves. Visibility is thus
 * the shared sign that a value has arrived.
 */
#include "ui/unit5.h"

#include "text/cp1251.h"
#include "ui/look.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

TForm5* Form5 = nullptr;

namespace {

const tk::Font kCaption = ui::SansSerif(16, true, ui::kTeal);
const tk::Font kValue = ui::SansSerif(19, true, ui::kMaroon);

}  // namespace

TForm5::TForm5()
    : TForm({.caption = "  Тест по информатике"_cp1251,
             .bounds = {-4, -4, 1032, 746},
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon}) {
  Label1 = Add<tk::TLabel>({.left = 288, .top = 256, .caption = "Фамилия, имя"_cp1251, .font = kCaption});
  Label2 = Add<tk::TLabel>(
      {.left = 288, .top = 296, .caption = "Количество правильных ответов"_cp1251, .font = kCaption});
  Label3 = Add<tk::TLabel>(
      {.left = 288, .top = 336, .caption = "Правильно выполненных заданий"_cp1251, .font = kCaption});
  // The percent sign is a label of its own, so Label8 holds the bare value and the announcement
  // has to add the sign itself.
  Label4 = Add<tk::TLabel>({.left = 680, .top = 336, .caption = "%", .font = kCaption});
  Label5 = Add<tk::TLabel>({.left = 288, .top = 392, .caption = "Оценка"_cp1251, .font = kCaption});
  Label6 = Add<tk::TLabel>({.left = 456, .top = 248, .font = kValue, .visible = false});
  Label7 = Add<tk::TLabel>({.left = 600, .top = 296, .font = kValue, .visible = false});
  Label8 = Add<tk::TLabel>({.left = 600, .top = 336, .font = kValue, .visible = false});
  Label9 = Add<tk::TLabel>(
      {.left = 392, .top = 376, .font = ui::SansSerif(32, true, ui::kMaroon), .visible = false});
  Label10 = Add<tk::TLabel>({.left = 288,
                             .top = 208,
                             .caption = "Нажмите на кнопку"_cp1251,
                             .font = ui::SansSerif(16, false, ui::kTeal)});
  Image1 = Add<tk::TImage>({.bounds = {24, 24, 161, 201}, .picture = ui::kOwlPicture});
  BitBtn1 = Add<tk::TBitBtn>({.bounds = {488, 208, 105, 25},
                              .caption = "Результат"_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 0});
  BitBtn2 = Add<tk::TBitBtn>({.bounds = {784, 616, 169, 41},
                              .caption = "Выход"_cp1251,
                              .font = ui::SansSerif(13, true, ui::kMaroon),
                              .tab_order = 1,
                              .glyph = "exit.bmp"});
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
}

// The values shown tell a screen reader nothing of what they are: it is
// told each with its caption, in the order a person says them.
void TForm5::BitBtn1Click() {
  // This must come before the loop below, which takes both the values and their visibility from
  // the labels.
  files::ReadRecord(*this);
  std::string text;
  // Label9 goes with Label5, not Label4, because Label4 is the percent sign and no caption.
  const std::pair<tk::TLabel*, std::string> read[] = {{Label6, Label1->Caption()},
                                                      {Label7, Label2->Caption()},
                                                      {Label8, Label3->Caption()},
                                                      {Label9, Label5->Caption()}};
  for (const auto& [value, caption] : read) {
    // A label still hidden has had no value, so its caption is left out too.
    if (!value->Visible()) continue;
    text += caption + " " + value->Caption();
    // With 80 in Label8 the line reads "Правильно выполненных заданий 80 %."
    if (value == Label8) text += " " + Label4->Caption();
    text += ".\n";
  }
  Announce(text);
}

// Closing the test window only hides it; closing the welcome window, the
// main one, ends the program.
void TForm5::BitBtn2Click() {
  // Both pointers are used directly, so both windows must exist before Exit can be pressed.
  Form1->Close();
  Form2->Close();
}

void TForm5::ShowLine(int number, const std::string& text) {
  tk::TLabel* const labels[] = {Label6, Label7, Label8, Label9};
  labels[number - 1]->Show();
  labels[number - 1]->SetCaption(text);
}
