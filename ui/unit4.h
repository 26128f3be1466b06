// The information window: a text area and four buttons without actions.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm4 : public tk::TForm {
 public:
  TForm4();

  tk::TMemo* Memo1;      // the text area
  tk::TBitBtn* BitBtn2;  // "Вопросы"
  tk::TBitBtn* BitBtn3;  // "Правильные ответы"
  tk::TBitBtn* BitBtn4;  // "Сохранить изменения"
  tk::TBitBtn* BitBtn1;  // "Тема теста"
};

extern TForm4* Form4;
