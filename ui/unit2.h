// The welcome window, the main window: the headline from the title file, the
// pupil's surname, first name and class, and the way to the test.
#pragma once

#include "files/title_and_record.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm2 : public tk::TForm, private files::Headline {
 public:
  TForm2();

  tk::TLabel* Label2;
  tk::TLabel* Label3;
  tk::TImage* Image1;
  tk::TLabel* Label4;
  tk::TLabel* Label5;
  tk::TLabel* Label6;
  tk::TEdit* Edit1;
  tk::TEdit* Edit2;
  tk::TBitBtn* BitBtn1;
  tk::TBitBtn* BitBtn2;
  tk::TEdit* Edit3;
  tk::TBitBtn* BitBtn4;

  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();

 private:
  void SetText(const std::string& text) override;
};

extern TForm2* Form2;
