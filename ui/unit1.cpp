/*
 * Builds the test window and stands between its controls and the test run. Clicks go to run_,
 * which was given this form as its engine::TestOutputs and answers through the private overrides
 * that clear, fill, show and tick the controls. Start and Next then read the filled areas back for
 * the screen reader. The pupil's registration goes to files_, the same object run_ works with, so
 * both act on one record.
 */
#include "ui/unit1.h"

#include "text/cp1251.h"
#include "toolkit/application.h"
#include "ui/look.h"
#include "ui/unit5.h"

// The welcome window's button handler uses this pointer without a check, so the form has to exist
// before that button can be clicked.
TForm1* Form1 = nullptr;

namespace {

constexpr tk::Color kCream{255, 251, 240};
const tk::Font kArea = ui::SansSerif(19, false, tk::kBlack);
const tk::Font kLetter = ui::SansSerif(24, true, tk::kBlack);

}  // namespace

// run_ is constructed before this body runs, while the control pointers are still unset, so its
// constructor must not call any of the outputs.
TForm1::TForm1()
    : TForm({.caption = "Тест по информатике."_cp1251,
             .bounds = {-4, -4, 1032, 746},
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon}) {
  // Made before Memo3, which takes its accessible name from this label's caption.
  Label3 = Add<tk::TLabel>({.left = 16,
                            .top = 248,
                            .caption = "Варианты ответов:"_cp1251,
                            .font = {"Monotype Corsiva", 24, false, true, ui::kTeal}});
  // No label stands over the question area; it is called what it holds.
  Memo1 = Add<tk::TMemo>({.bounds = {16, 48, 737, 185},
                          .font = kArea,
                          .color = kCream,
                          .tab_order = 0,
                          .accessible_name = "Вопрос"_cp1251});
  BitBtn1 = Add<tk::TBitBtn>(
      {.bounds = {16, 8, 113, 25}, .caption = "Начать тест"_cp1251, .font = ui::kButtonFont, .tab_order = 1});
  BitBtn2 = Add<tk::TBitBtn>({.bounds = {472, 600, 105, 25},
                              .caption = "Далее"_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 2,
                              .visible = false});
  Memo3 = Add<tk::TMemo>({.bounds = {16, 288, 737, 273},
                          .font = kArea,
                          .color = kCream,
                          .tab_order = 3,
                          .accessible_name = Label3->Caption()});
  CheckBox1 = Add<tk::TCheckBox>(
      {.bounds = {56, 592, 49, 33}, .caption = "а"_cp1251, .font = kLetter, .tab_order = 4});
  CheckBox2 = Add<tk::TCheckBox>(
      {.bounds = {104, 592, 57, 33}, .caption = "б"_cp1251, .font = kLetter, .tab_order = 5});
  CheckBox3 = Add<tk::TCheckBox>(
      {.bounds = {160, 592, 49, 33}, .caption = "в"_cp1251, .font = kLetter, .tab_order = 6});
  CheckBox4 = Add<tk::TCheckBox>(
      {.bounds = {216, 592, 57, 33}, .caption = "г"_cp1251, .font = kLetter, .tab_order = 7});
  CheckBox5 = Add<tk::TCheckBox>({.bounds = {272, 592, 65, 33},
                                  .caption = "д"_cp1251,
                                  .font = kLetter,
                                  .tab_order = 8,
                                  .checked = true});
  Memo2 = Add<tk::TMemo>({.bounds = {672, 600, 81, 25},
                          .font = ui::kWindowFont,
                          .color = kCream,
                          .tab_order = 9,
                          .visible = false});
  // Hooked after the controls are built, so the tick CheckBox5 is created with cannot reach run_
  // as a click. The lambdas hold this, so the form must stay at one address.
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  CheckBox2->OnClick = [this] { CheckBox2Click(); };
  CheckBox3->OnClick = [this] { CheckBox3Click(); };
  CheckBox4->OnClick = [this] { CheckBox4Click(); };
  CheckBox5->OnClick = [this] { CheckBox5Click(); };
}

// Start and Next leave the focus on a button or in the variants area, which
// say nothing of the question now shown: a screen reader is told it.
void TForm1::BitBtn1Click() {
  run_.StartTest();
  // Comes after the run's step because it reads the areas as they stand at that moment; called
  // earlier, it would read out the previous contents.
  AnnounceQuestion();
}
void TForm1::BitBtn2Click() {
  run_.NextQuestion();
  AnnounceQuestion();
}

// Joins the lines of both areas, each ended by a newline, and announces them in one call. A
// question "2+2?" with variants "3" and "4" gives "2+2?\n3\n4\n".
void TForm1::AnnounceQuestion() {
  std::string text;
  // Question first, then variants: this order is the reading order.
  for (const tk::TMemo* area : {Memo1, Memo3}) {
    for (const std::string& line : area->Lines()) text += line + "\n";
  }
  Announce(text);
}
void TForm1::CheckBox1Click() { run_.ClickAnswerBox(0); }
void TForm1::CheckBox2Click() { run_.ClickAnswerBox(1); }
void TForm1::CheckBox3Click() { run_.ClickAnswerBox(2); }
void TForm1::CheckBox4Click() { run_.ClickAnswerBox(3); }
void TForm1::CheckBox5Click() { run_.ClickAnswerBox(4); }

// Nothing is caught here, so an exception from StartRecord reaches the welcome window's click
// handler and stops it there.
void TForm1::Register(std::string_view surname, std::string_view first_name, std::string_view class_name) {
  files_.StartRecord(surname, first_name, class_name);
}

// There is no range check: box must be 0..4. The array order ties the run's numbers to the
// letters, so 3 gives CheckBox4, "г".
tk::TCheckBox* TForm1::AnswerBox(int box) const {
  tk::TCheckBox* const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
  return boxes[box];
}

void TForm1::ClearQuestionArea() { Memo1->Clear(); }
void TForm1::AddQuestionLine(const std::string& line) { Memo1->Add(line); }
// Each answer box tells a screen reader the variant it stands for: the
// variants' lines come in the boxes' order.
void TForm1::ClearVariantsArea() {
  Memo3->Clear();
  // All five are emptied, not just those used last: after five variants, a question with three
  // would otherwise leave old text on boxes 3 and 4.
  for (int box = 0; box < 5; ++box) AnswerBox(box)->SetAccessibleDescription("");
  variant_lines_ = 0;
}
void TForm1::AddVariantLine(const std::string& line) {
  Memo3->Add(line);
  // A sixth line still appears in the area but has no box; the test keeps the index within
  // AnswerBox's range.
  if (variant_lines_ < 5) AnswerBox(variant_lines_)->SetAccessibleDescription(line);
  ++variant_lines_;
}
void TForm1::ClearLog() { Memo2->Clear(); }
void TForm1::AddLogLine(const std::string& line) { Memo2->Add(line); }
void TForm1::SetStartVisible(bool visible) { BitBtn1->SetVisible(visible); }
void TForm1::SetNextVisible(bool visible) { BitBtn2->SetVisible(visible); }
// The program's own change: the box reports no click for it.
void TForm1::SetBoxTicked(int box, bool ticked) { AnswerBox(box)->SetChecked(ticked); }
// The tk:: is needed: a plain Beep() would call this method again without end.
void TForm1::Beep() { tk::Beep(); }

// Form5 is created after this form, so this must not run during construction.
void TForm1::ShowResultWindow() { Form5->Show(); }
