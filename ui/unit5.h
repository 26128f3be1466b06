// The result window. Its controls come with the test itself.
#pragma once

#include "toolkit/form.h"

class TForm5 : public tk::TForm {
 public:
  TForm5();
};

extern TForm5* Form5;
