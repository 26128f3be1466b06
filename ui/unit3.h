// The about window: the author's portrait, name, title, school, town and
// year. It has no handlers.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm3 : public tk::TForm {
 public:
  TForm3();

  tk::TLabel* Label1;
  tk::TLabel* Label3;
  tk::TLabel* Label5;
  tk::TLabel* Label6;
  tk::TLabel* Label7;
  tk::TLabel* Label9;
  tk::TImage* Image2;
};

extern TForm3* Form3;
