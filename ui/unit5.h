// The result window: the captions of the pupil's result, and the values read
// back from the result record by the Result button. Exit ends the program.
#pragma once

#include "files/title_and_record.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm5 : public tk::TForm, private files::ResultLabels {
 public:
  TForm5();

  tk::TLabel* Label1;    // "Фамилия, имя"
  tk::TLabel* Label2;    // "Количество правильных ответов"
  tk::TLabel* Label3;    // "Правильно выполненных заданий"
  tk::TLabel* Label4;    // "%", after the percentage
  tk::TLabel* Label5;    // "Оценка"
  tk::TLabel* Label6;    // record line 1, the pupil; hidden until read back
  tk::TLabel* Label7;    // record line 2, the correct answers; hidden until read back
  tk::TLabel* Label8;    // record line 3, the percentage; hidden until read back
  tk::TLabel* Label9;    // record line 4, the grade; hidden until read back
  tk::TLabel* Label10;   // "Нажмите на кнопку", pointing to the Result button
  tk::TImage* Image1;    // the owl
  tk::TBitBtn* BitBtn1;  // Result, "Результат": reads the record back
  tk::TBitBtn* BitBtn2;  // Exit, "Выход": ends the program

  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void ShowLine(int number, const std::string& text) override;
};

extern TForm5* Form5;
