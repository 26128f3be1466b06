/*
 * Builds the welcome window, fills its headline from the title file and hands the pupil's entries
 * to the test window. FormCreate passes this form to files::ReadTitle as a files::Headline, and
 * the text comes back through SetText. The buttons open the other windows through their global
 * pointers; those forms are created after this one, so the handlers may run only once
 * CreateWindows has made them.
 */
#include "ui/unit2.h"

#include "text/cp1251.h"
#include "ui/look.h"
#include "ui/unit1.h"
#include "ui/unit3.h"
#include "ui/unit4.h"

TForm2* Form2 = nullptr;

namespace {

const tk::Font kPrompt = ui::SansSerif(24, true, ui::kTeal);
const tk::Font kBox = ui::SansSerif(16, true, tk::kBlack);

}  // namespace

TForm2::TForm2()
    : TForm({.caption = "  Тест по информатике"_cp1251,
             .bounds = {1, 1, 806, 578},
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon}) {
  // The labels over the edit boxes come before the boxes, whose accessible names are read from the
  // labels' captions.
  Label2 = Add<tk::TLabel>({.left = 40, .top = 584, .caption = "фамилию"_cp1251, .font = kPrompt});
  Label3 = Add<tk::TLabel>({.left = 464, .top = 584, .caption = "класс"_cp1251, .font = kPrompt});
  Image1 = Add<tk::TImage>({.bounds = {16, 0, 153, 177}, .picture = ui::kOwlPicture, .stretch = true});
  Label4 = Add<tk::TLabel>({.left = 40, .top = 544, .caption = "Введите:"_cp1251, .font = kPrompt});
  Label5 = Add<tk::TLabel>({.left = 256, .top = 584, .caption = "имя"_cp1251, .font = kPrompt});
  // This caption stays until SetText replaces it.
  Label6 = Add<tk::TLabel>({.left = 184,
                            .top = 336,
                            .caption = "проегононголмпгнг"_cp1251,
                            .font = {"Arial", 48, true, false, ui::kMaroon}});
  Edit1 = Add<tk::TEdit>(
      {.bounds = {32, 616, 185, 28}, .font = kBox, .tab_order = 0, .accessible_name = Label2->Caption()});
  Edit2 = Add<tk::TEdit>(
      {.bounds = {256, 616, 169, 28}, .font = kBox, .tab_order = 1, .accessible_name = Label5->Caption()});
  BitBtn1 = Add<tk::TBitBtn>(
      {.bounds = {776, 24, 113, 25}, .caption = "Об авторе"_cp1251, .font = ui::kButtonFont, .tab_order = 2});
  BitBtn2 = Add<tk::TBitBtn>({.bounds = {736, 616, 161, 33},
                              .caption = "Перейти к тесту"_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 3});
  Edit3 = Add<tk::TEdit>(
      {.bounds = {464, 616, 73, 28}, .font = kBox, .tab_order = 4, .accessible_name = Label3->Caption()});
  BitBtn4 = Add<tk::TBitBtn>({.bounds = {664, 56, 113, 25},
                              .caption = "Информация"_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 5,
                              .visible = false});
  // Hooked once Label6 exists, since FormCreate leads to SetText, which writes to it.
  OnCreate = [this] { FormCreate(); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn4->OnClick = [this] { BitBtn4Click(); };
}

void TForm2::SetText(const std::string& text) { Label6->SetCaption(text); }

// The conversion to files::Headline compiles only inside the class, because that base is private.
void TForm2::FormCreate() { files::ReadTitle(*this); }

void TForm2::BitBtn1Click() { Form3->Show(); }

// The button goes only once the record exists: a record that cannot be
// created leaves it in place, so the pupil can try again once the cause is
// gone.
void TForm2::BitBtn2Click() {
  // The texts go on as typed, with no trimming or check here, so an empty box arrives as an empty
  // string. Register takes views, which need to stay valid only for the call, so anything kept
  // longer has to be copied.
  Form1->Register(Edit1->Text(), Edit2->Text(), Edit3->Text());
  // Nothing in this class shows the button again, so after one successful registration it offers
  // no second.
  BitBtn2->Hide();
  Form1->Show();
}

void TForm2::BitBtn4Click() { Form4->Show(); }
