// The about window: the author's portrait, name, title, school, town and
// year. It has no handlers.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm3 : public tk::TForm {
 public:
  TForm3();

  tk::TLabel* Label1;  // empty
  tk::TLabel* Label3;  // the author's name
  tk::TLabel* Label5;  // the school
  tk::TLabel* Label6;  // the town
  tk::TLabel* Label7;  // the year
  tk::TLabel* Label9;  // the author's title
  tk::TImage* Image2;  // the portrait
};

extern TForm3* Form3;
