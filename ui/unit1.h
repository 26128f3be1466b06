// The test window. Its controls and the test run come with the test itself.
#pragma once

#include "toolkit/form.h"

class TForm1 : public tk::TForm {
 public:
  TForm1();
};

extern TForm1* Form1;
