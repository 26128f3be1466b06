/*
 * Lays out a text area on the left and a column of buttons on the right, all in the constructor,
 * which attaches no click handlers.
 */
#include "ui/unit4.h"

#include "text/cp1251.h"
#include "ui/look.h"

TForm4* Form4 = nullptr;

namespace {

const tk::Font kButton = ui::SansSerif(11, true, ui::kNavy);

}  // namespace

TForm4::TForm4() : TForm({.caption = "Form4", .bounds = {192, 114, 544, 375}, .font = ui::kWindowFont}) {
  // No label stands beside the text area, so accessible_name gives a screen reader something to
  // call it.
  Memo1 = Add<tk::TMemo>({.bounds = {56, 16, 241, 313},
                          .font = ui::kWindowFont,
                          .tab_order = 0,
                          .accessible_name = "Текст"_cp1251});
  BitBtn2 = Add<tk::TBitBtn>(
      {.bounds = {336, 96, 121, 25}, .caption = "Вопросы"_cp1251, .font = kButton, .tab_order = 1});
  BitBtn3 = Add<tk::TBitBtn>({.bounds = {344, 152, 121, 25},
                              .caption = "Правильные ответы"_cp1251,
                              .font = kButton,
                              .tab_order = 2});
  BitBtn4 = Add<tk::TBitBtn>({.bounds = {344, 208, 137, 25},
                              .caption = "Сохранить изменения"_cp1251,
                              .font = kButton,
                              .tab_order = 3});
  // Tab reaches this button last, though top 40 puts it above the others.
  BitBtn1 = Add<tk::TBitBtn>(
      {.bounds = {336, 40, 121, 28}, .caption = "Тема теста"_cp1251, .font = kButton, .tab_order = 4});
}
