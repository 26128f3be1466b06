// The welcome window, the main window: the headline from the title file, the
// pupil's surname, first name and class, and the way to the test.
#pragma once

#include "files/title_and_record.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm2 : public tk::TForm, private files::Headline {
 public:
  TForm2();

  tk::TLabel* Label2;    // "фамилию", over the surname box
  tk::TLabel* Label3;    // "класс", over the class box
  tk::TImage* Image1;    // the owl
  tk::TLabel* Label4;    // "Введите:"
  tk::TLabel* Label5;    // "имя", over the first-name box
  tk::TLabel* Label6;    // the headline, from the title file
  tk::TEdit* Edit1;      // the surname
  tk::TEdit* Edit2;      // the first name
  tk::TBitBtn* BitBtn1;  // "Об авторе": the about window
  tk::TBitBtn* BitBtn2;  // "Перейти к тесту": registers the pupil, opens the test window
  tk::TEdit* Edit3;      // the class
  tk::TBitBtn* BitBtn4;  // "Информация": the information window; hidden for good

  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();

 private:
  void SetText(const std::string& text) override;
};

extern TForm2* Form2;
