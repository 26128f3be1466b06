// The test window: the Start button, the question and variants areas, the
// five answer boxes, the Next button, and the diagnostic log that is never
// shown. Everything it does is the test run over the quiz's files in the
// current folder; the window shows its outputs.
#pragma once

#include <string_view>

#include "engine/quiz_files.h"
#include "engine/test_run.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm1 : public tk::TForm, private engine::TestOutputs {
 public:
  TForm1();

  tk::TLabel* Label3;        // "Варианты ответов:", over the variants area
  tk::TMemo* Memo1;          // the question area
  tk::TBitBtn* BitBtn1;      // Start, "Начать тест"
  tk::TBitBtn* BitBtn2;      // Next, "Далее": hidden until a Start has run
  tk::TMemo* Memo3;          // the variants area
  tk::TCheckBox* CheckBox1;  // answer box а
  tk::TCheckBox* CheckBox2;  // answer box б
  tk::TCheckBox* CheckBox3;  // answer box в
  tk::TCheckBox* CheckBox4;  // answer box г
  tk::TCheckBox* CheckBox5;  // answer box д, ticked when the window first shows
  tk::TMemo* Memo2;          // the diagnostic log, hidden for good

  void BitBtn1Click();
  void BitBtn2Click();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void CheckBox5Click();

  // The pupil's registration: starts the record and keeps the pupil and the
  // class for the class journal.
  void Register(std::string_view surname, std::string_view first_name, std::string_view class_name);

  // The state of the test, kept for the whole run of the program.
  const engine::TestRun& Run() const { return run_; }
  // Answer box `box`, 0..4 for а..д.
  tk::TCheckBox* AnswerBox(int box) const;

 private:
  void ClearQuestionArea() override;
  void AddQuestionLine(const std::string& line) override;
  void ClearVariantsArea() override;
  void AddVariantLine(const std::string& line) override;
  void ClearLog() override;
  void AddLogLine(const std::string& line) override;
  void SetStartVisible(bool visible) override;
  void SetNextVisible(bool visible) override;
  void SetBoxTicked(int box, bool ticked) override;
  void Beep() override;
  void ShowResultWindow() override;
  // Has a screen reader read the question and its variants just shown.
  void AnnounceQuestion();

  engine::FilesOnDisk files_;
  engine::TestRun run_{*this, files_};
  // Variant lines shown since the variants area was last cleared.
  int variant_lines_ = 0;
};

extern TForm1* Form1;
