// The result window: the captions of the pupil's result, and the values read
// back from the result record by the Result button. Exit ends the program.
#pragma once

#include "files/title_and_record.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm5 : public tk::TForm, private files::ResultLabels {
 public:
  TForm5();

  tk::TLabel* Label1;
  tk::TLabel* Label2;
  tk::TLabel* Label3;
  tk::TLabel* Label4;
  tk::TLabel* Label5;
  tk::TLabel* Label6;
  tk::TLabel* Label7;
  tk::TLabel* Label8;
  tk::TLabel* Label9;
  tk::TLabel* Label10;
  tk::TImage* Image1;
  tk::TBitBtn* BitBtn1;
  tk::TBitBtn* BitBtn2;

  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void ShowLine(int number, const std::string& text) override;
};

extern TForm5* Form5;
