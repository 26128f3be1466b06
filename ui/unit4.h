// The information window: a text area and four buttons without actions.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm4 : public tk::TForm {
 public:
  TForm4();

  tk::TMemo* Memo1;
  tk::TBitBtn* BitBtn2;
  tk::TBitBtn* BitBtn3;
  tk::TBitBtn* BitBtn4;
  tk::TBitBtn* BitBtn1;
};

extern TForm4* Form4;
