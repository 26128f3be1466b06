// The toolkit's behaviour on the window system it runs on: built once against
// each backend (Qt offscreen; Win32 under Wine), from this one source. It
// uses the toolkit's public headers, and the window system only through the
// test driver (driver.h), which reads what the screen shows.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver.h"
#include "files/text_file.h"
#include "tests/support/recording_error_box.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/types.h"

namespace {

using driver::WaitFor;

// A window with a control of each kind that takes the focus, declared out of
// their tab order as a layout may declare them; the first in the order is
// hidden, and the label takes no focus.
class SampleForm : public tk::TForm {
 public:
  SampleForm() : SampleForm({.caption = "Sample", .bounds = {10, 10, 400, 300}}) {}

  tk::TLabel* Label;
  tk::TBitBtn* Button;
  tk::TEdit* Edit;
  tk::TCheckBox* Box;
  tk::TMemo* Memo;
  tk::TBitBtn* FarButton;

 protected:
  explicit SampleForm(const tk::FormSettings& settings) : TForm(settings) {
    Label = Add<tk::TLabel>({.left = 8, .top = 8, .caption = "Caption"});
    Button = Add<tk::TBitBtn>({.bounds = {8, 170, 80, 25}, .caption = "Go", .tab_order = 4});
    Edit = Add<tk::TEdit>({.bounds = {8, 40, 120, 24}, .tab_order = 1});
    Box = Add<tk::TCheckBox>({.bounds = {8, 140, 60, 24}, .caption = "a", .tab_order = 3});
    Memo = Add<tk::TMemo>({.bounds = {8, 70, 120, 60}, .tab_order = 2});
    FarButton =
        Add<tk::TBitBtn>({.bounds = {900, 700, 80, 25}, .caption = "Far", .tab_order = 0, .visible = false});
  }
};

// The same in its normal size, its client area about 400 x 300.
class NormalForm : public SampleForm {
 public:
  NormalForm() : SampleForm({.caption = "Normal", .bounds = {10, 10, 408, 327}, .maximised = false}) {}
};

class SecondForm : public tk::TForm {
 public:
  SecondForm() : TForm({.caption = "Second", .bounds = {20, 20, 300, 200}}) {
    Edit = Add<tk::TEdit>({.bounds = {8, 8, 120, 24}, .tab_order = 0});
  }
  tk::TEdit* Edit;
};

class FailingCreationForm : public tk::TForm {
 public:
  FailingCreationForm() : TForm({.caption = "Failing", .bounds = {0, 0, 300, 200}}) {
    OnCreate = [this] {
      reached_before_error = true;
      throw files::FileError("File not found", 2);
    };
  }
  bool reached_before_error = false;
};

class Toolkit : public testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<tk::Application>("none");
    app_->SetErrorBox(&box_);
  }
  void TearDown() override {
    app_.reset();
    driver::ProcessEvents();
  }

  // Creates a window of the application; the first one is the main window.
  template <class Form>
  Form* Create() {
    auto slot = std::make_shared<Form*>(nullptr);
    slots_.push_back(slot);
    app_->CreateForm(*slot);
    return *slot;
  }

  // Starts the program with `main` as its main window, and waits until the
  // system has made it the active window.
  void StartActive(tk::TForm& main) {
    app_->Start(std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return driver::Active(main); })) << driver::ActivationShortfall(main);
  }

  // A place for a window reference that outlives the window, which the
  // application clears when it destroys the window.
  std::vector<std::shared_ptr<void>> slots_;
  testing_support::RecordingErrorBox box_{driver::WindowsOnScreen};
  std::unique_ptr<tk::Application> app_;
};

// ---------------------------------------------------------------------------
// Show, close and hide.

TEST_F(Toolkit, SecondaryWindowShowsClosesAndComesBackAsItWasLeft) {
  auto* main = Create<SampleForm>();
  auto* second = Create<SecondForm>();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*main) && driver::Maximised(*main); }));
  EXPECT_FALSE(driver::Shown(*second));
  EXPECT_FALSE(second->Visible());

  second->Show();
  EXPECT_TRUE(second->Visible());
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*second) && driver::Maximised(*second); }));
  second->Edit->SetText("kept");
  driver::Restore(*second);
  ASSERT_TRUE(WaitFor([&] { return !driver::Maximised(*second); }));

  second->Close();
  EXPECT_FALSE(second->Visible());
  EXPECT_TRUE(WaitFor([&] { return !driver::Shown(*second); }));
  EXPECT_TRUE(driver::Shown(*main));

  // Back in the size it was left in, its text kept.
  second->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*second); }));
  EXPECT_FALSE(driver::Maximised(*second));
  EXPECT_EQ(second->Edit->Text(), "kept");

  driver::PressCloseBox(*second);
  EXPECT_TRUE(WaitFor([&] { return !driver::Shown(*second) && !second->Visible(); }));
  EXPECT_TRUE(driver::Shown(*main));
}

// A backend may make a window's controls only when the window first shows:
// what the program changed before that is what the window comes up with,
// and what it reads back meanwhile is what it set.
TEST_F(Toolkit, WhatChangedBeforeAWindowFirstShowsIsWhatItShows) {
  auto* main = Create<SampleForm>();
  auto* later = Create<NormalForm>();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*main); }));

  // Closed before it ever showed: there is nothing to hide yet.
  later->Close();
  EXPECT_FALSE(later->Visible());
  EXPECT_FALSE(later->View().Minimised());

  later->Label->SetCaption("A longer caption");
  later->Edit->SetText("typed");
  later->Edit->SetEnabled(false);
  later->Memo->Add("dropped");
  EXPECT_EQ(later->Memo->Lines(), std::vector<std::string>{"dropped"});
  later->Memo->Clear();
  EXPECT_TRUE(later->Memo->Lines().empty());
  later->Memo->SetLines({"first", "second"});
  later->Memo->Add("third");
  later->Box->SetChecked(true);
  later->Box->SetEnabled(false);
  later->Box->SetEnabled(true);
  later->Button->Hide();
  // Hidden in its settings, first in the tab order, and out of the client
  // area: shown, it widens the scroll range; disabled, it takes no focus.
  later->FarButton->Show();
  later->FarButton->SetEnabled(false);
  const std::vector<std::string> lines{"first", "second", "third"};
  auto check_state = [&] {
    EXPECT_EQ(later->Edit->Text(), "typed");
    EXPECT_EQ(later->Memo->Lines(), lines);
    EXPECT_TRUE(later->Box->Checked());
    EXPECT_TRUE(later->Box->Enabled());
    EXPECT_FALSE(later->Edit->Enabled());
    EXPECT_FALSE(later->Button->Visible());
    EXPECT_TRUE(later->FarButton->Visible());
    EXPECT_FALSE(later->FarButton->Enabled());
  };
  {
    SCOPED_TRACE("before the first show");
    check_state();
  }

  later->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*later); }));
  {
    SCOPED_TRACE("after the first show");
    check_state();
  }
  EXPECT_FALSE(driver::Shown(*later->Button));
  EXPECT_TRUE(driver::Shown(*later->Box));
  EXPECT_TRUE(driver::Shown(*later->FarButton));
  tk::Size label = driver::SizeOf(*later->Label);
  tk::Size text = driver::TextSize(*later->Label, "A longer caption");
  EXPECT_TRUE(label.width == text.width && label.height == text.height)
      << "label is " << label.width << " x " << label.height << ", its text " << text.width << " x "
      << text.height;
  EXPECT_TRUE(WaitFor([&] {
    tk::Size extent = driver::ScrollExtent(*later);
    return extent.width == 980 && extent.height == 725;
  })) << "scrolls over "
      << driver::ScrollExtent(*later).width << " x " << driver::ScrollExtent(*later).height;
  // The disabled far button and edit box are passed over: the focus starts
  // in the text area.
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*later->Memo); }));
}

// A control may go before its window first shows, or while it shows; the
// window goes on without it, to its own end.
TEST_F(Toolkit, ControlThatGoesLeavesItsWindowWorking) {
  auto* main = Create<SampleForm>();
  auto* second = Create<SecondForm>();
  auto gone_unshown = std::make_unique<tk::TEdit>(*second, tk::EditSettings{.bounds = {8, 40, 120, 24}});
  auto gone_shown = std::make_unique<tk::TCheckBox>(
      *second, tk::CheckBoxSettings{.bounds = {8, 70, 60, 24}, .caption = "b", .checked = true});
  gone_unshown->SetText("never shown");
  gone_unshown.reset();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*main); }));

  second->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*second) && driver::Shown(*gone_shown); }));
  EXPECT_TRUE(gone_shown->Checked());
  gone_shown.reset();

  second->Close();
  ASSERT_TRUE(WaitFor([&] { return !driver::Shown(*second); }));
  second->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*second); }));
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*second->Edit); }));
  second->Edit->SetText("still here");
  EXPECT_EQ(second->Edit->Text(), "still here");
}

TEST_F(Toolkit, ClosingTheMainWindowEndsTheLoopWith0AndDestroysEveryWindow) {
  auto* main = Create<SampleForm>();
  Create<SecondForm>()->Show();
  app_->Start(std::nullopt);
  bool shown_right_after_close = false;
  main->Button->OnClick = [&] {
    main->Close();
    shown_right_after_close = main->Visible();
  };
  driver::Soon([&] { driver::Click(*main->Button); });
  EXPECT_EQ(app_->Run(), 0);
  // Close asks the program to end; the window stays until the loop has.
  EXPECT_TRUE(shown_right_after_close);
  EXPECT_TRUE(app_->Forms().empty());
  EXPECT_EQ(driver::WindowsOnScreen(), 0);
}

TEST_F(Toolkit, CloseBoxOfTheMainWindowEndsTheLoop) {
  auto* main = Create<SampleForm>();
  app_->Start(std::nullopt);
  driver::Soon([&] { driver::PressCloseBox(*main); });
  EXPECT_EQ(app_->Run(), 0);
  EXPECT_EQ(driver::WindowsOnScreen(), 0);
}

TEST_F(Toolkit, HiddenControlLeavesTheScreenAndPassesTheFocusOn) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  ASSERT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Edit); }));

  main->Edit->Hide();
  EXPECT_FALSE(main->Edit->Visible());
  EXPECT_TRUE(WaitFor([&] { return !driver::Shown(*main->Edit); }));
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Memo); }));

  main->Edit->Show();
  EXPECT_TRUE(WaitFor([&] { return driver::Shown(*main->Edit); }));
  EXPECT_FALSE(driver::Shown(*main->FarButton));
}

// ---------------------------------------------------------------------------
// Activation. Where the program asks the system to activate a window, the
// checks are that the system did activate it and that it is on top, taking
// input; holding the keyboard afterwards is the window manager's part, which
// Wine does not always get (see "Under Wine" in docs/windows.md).

TEST_F(Toolkit, StartMakesTheMainWindowTheActiveOne) {
  auto* main = Create<SampleForm>();
  Create<SecondForm>();
  driver::RecordActivations();
  app_->Start(std::nullopt);
  // The one strict check: the program's first window holds the keyboard,
  // inside the system and on the screen (under Wine run first, on a fresh
  // screen: tests/windows/toolkit_behaviour_test.sh).
  ASSERT_TRUE(WaitFor([&] { return driver::Active(*main) && driver::ActiveOnScreen(*main); }))
      << driver::ActivationShortfall(*main);
  EXPECT_TRUE(driver::OnTopAndEnabled(*main));
  // Its first control in the tab order that is on the screen has the focus.
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Edit); }));
}

TEST_F(Toolkit, ShowBringsAWindowToTheFrontAndActivatesIt) {
  auto* main = Create<SampleForm>();
  auto* second = Create<SecondForm>();
  StartActive(*main);

  driver::RecordActivations();
  second->Show();
  EXPECT_TRUE(WaitFor([&] { return driver::WasActivated(*second); })) << driver::ActivationShortfall(*second);
  EXPECT_TRUE(WaitFor([&] { return driver::OnTopAndEnabled(*second); }));

  // Shown again while it is on the screen, behind another.
  driver::RecordActivations();
  main->Show();
  EXPECT_TRUE(WaitFor([&] { return driver::WasActivated(*main); })) << driver::ActivationShortfall(*main);
  EXPECT_TRUE(WaitFor([&] { return driver::OnTopAndEnabled(*main); }));
  EXPECT_TRUE(driver::Shown(*second));
}

TEST_F(Toolkit, ClosingTheActiveWindowActivatesTheProgramsTopmostOther) {
  auto* main = Create<SampleForm>();
  auto* first = Create<SecondForm>();
  auto* second = Create<SecondForm>();
  StartActive(*main);
  first->Show();
  second->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::OnTopAndEnabled(*second); }));

  driver::RecordActivations();
  second->Close();
  EXPECT_TRUE(WaitFor([&] { return driver::WasActivated(*first); })) << driver::ActivationShortfall(*first);
  EXPECT_TRUE(WaitFor([&] { return driver::OnTopAndEnabled(*first); }));
}

// ---------------------------------------------------------------------------
// The tab order.

TEST_F(Toolkit, TabVisitsTheControlsInTheirOrderSkippingHiddenAndDisabledOnes) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  // The first in the order is hidden: the focus starts at the second.
  ASSERT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Edit); }));

  struct Step {
    const tk::TControl* focus;
    const char* name;
  };
  const Step cycle[] = {{main->Memo, "memo"},
                        {main->Box, "check box"},
                        {main->Button, "button"},
                        {main->Edit, "edit, round again"}};
  for (const Step& step : cycle) {
    driver::Press(driver::Key::kTab);
    EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*step.focus); }))
        << "Tab did not reach the " << step.name;
  }

  main->Box->SetEnabled(false);
  driver::Press(driver::Key::kTab);
  ASSERT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Memo); }));
  driver::Press(driver::Key::kTab);
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Button); })) << "Tab stopped on a disabled box";

  main->FarButton->Show();
  driver::Press(driver::Key::kTab);
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->FarButton); }))
      << "a control shown later did not take its place in the order";
}

TEST_F(Toolkit, FocusedButtonIsPressedByEnterAndBySpace) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  int clicks = 0;
  main->Button->OnClick = [&] { ++clicks; };
  driver::Click(*main->Button);
  ASSERT_TRUE(WaitFor([&] { return clicks == 1 && driver::HasFocus(*main->Button); }));

  driver::Press(driver::Key::kEnter);
  EXPECT_TRUE(WaitFor([&] { return clicks == 2; })) << "Enter";
  driver::Press(driver::Key::kSpace);
  EXPECT_TRUE(WaitFor([&] { return clicks == 3; })) << "Space";
}

// ---------------------------------------------------------------------------
// A check box reports the user's clicks, never the program's ticks.

TEST_F(Toolkit, CheckBoxReportsTheUsersClicksOnly) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  int clicks = 0;
  main->Box->OnClick = [&] { ++clicks; };

  main->Box->SetChecked(true);
  EXPECT_TRUE(main->Box->Checked());
  main->Box->SetChecked(false);
  driver::ProcessEvents();
  EXPECT_EQ(clicks, 0) << "the program's own tick was reported as a click";

  driver::Click(*main->Box);
  ASSERT_TRUE(WaitFor([&] { return clicks == 1; }));
  EXPECT_TRUE(main->Box->Checked());

  ASSERT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Box); }));
  driver::Press(driver::Key::kSpace);
  ASSERT_TRUE(WaitFor([&] { return clicks == 2; }));
  EXPECT_FALSE(main->Box->Checked());

  main->Box->SetChecked(true);
  driver::ProcessEvents();
  EXPECT_EQ(clicks, 2);
}

// ---------------------------------------------------------------------------
// Labels size themselves to their one line of text.

struct LabelCase {
  const char* name;
  std::string caption;
  std::string shown;
  friend void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
};

class LabelSizing : public Toolkit, public testing::WithParamInterface<LabelCase> {};

TEST_P(LabelSizing, LabelIsAsBigAsTheTextItShows) {
  auto* main = Create<SampleForm>();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*main->Label); }));
  main->Label->SetCaption(GetParam().caption);
  EXPECT_EQ(main->Label->Caption(), GetParam().caption);
  tk::Size expected = driver::TextSize(*main->Label, GetParam().shown);
  ASSERT_GT(expected.width, 0);
  EXPECT_TRUE(WaitFor([&] {
    tk::Size size = driver::SizeOf(*main->Label);
    return size.width == expected.width && size.height == expected.height;
  })) << "label is "
      << driver::SizeOf(*main->Label).width << " x " << driver::SizeOf(*main->Label).height << ", its text "
      << expected.width << " x " << expected.height;
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, LabelSizing,
    testing::Values(LabelCase{"Plain", "Caption", "Caption"},
                    LabelCase{"AccessCharacter", "Ca&ption", "Caption"},
                    LabelCase{"DoubleAmpersand", "A&&B", "A&B"}, LabelCase{"EmptyMeasuresABlank", "", " "},
                    LabelCase{"Cyrillic", std::string("Фамилия"_cp1251), std::string("Фамилия"_cp1251)},
                    LabelCase{"LongHeadline", std::string(60, 'W'), std::string(60, 'W')}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST_F(Toolkit, LabelIsMeasuredInItsOwnFont) {
  class FontsForm : public tk::TForm {
   public:
    FontsForm() : TForm({.caption = "Fonts", .bounds = {0, 0, 300, 200}}) {
      Small = Add<tk::TLabel>({.left = 8, .top = 8, .caption = "Caption"});
      Big = Add<tk::TLabel>({.left = 8,
                             .top = 40,
                             .caption = "Caption",
                             .font = {.name = "Arial", .height = 24, .bold = true}});
    }
    tk::TLabel* Small;
    tk::TLabel* Big;
  };
  auto* form = Create<FontsForm>();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*form->Big); }));
  tk::Size small = driver::SizeOf(*form->Small);
  tk::Size big = driver::SizeOf(*form->Big);
  EXPECT_GT(big.width, small.width);
  EXPECT_GT(big.height, small.height);
  tk::Size text = driver::TextSize(*form->Big, "Caption");
  EXPECT_EQ(big.width, text.width);
  EXPECT_EQ(big.height, text.height);
}

// ---------------------------------------------------------------------------
// The scroll range covers the controls on the screen, and only those.

TEST_F(Toolkit, ScrollRangeCoversTheVisibleControlsOnly) {
  auto* form = Create<NormalForm>();
  app_->Start(std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return driver::Shown(*form) && !driver::Maximised(*form); }));
  auto extent_is = [&](int width, int height) {
    return WaitFor([&] {
      tk::Size extent = driver::ScrollExtent(*form);
      return extent.width == width && extent.height == height;
    });
  };
  // Every visible control lies inside the 400 x 300 client area.
  EXPECT_TRUE(extent_is(0, 0)) << "scrolls over " << driver::ScrollExtent(*form).width << " x "
                               << driver::ScrollExtent(*form).height << " with nothing out of view";

  form->FarButton->Show();
  EXPECT_TRUE(extent_is(980, 725)) << "scrolls over " << driver::ScrollExtent(*form).width << " x "
                                   << driver::ScrollExtent(*form).height;

  form->FarButton->Hide();
  EXPECT_TRUE(extent_is(0, 0)) << "a hidden control still counts";

  // A label that grows past the right edge makes the window scroll sideways.
  form->Label->SetCaption(std::string(80, 'W'));
  int right = 8 + driver::SizeOf(*form->Label).width;
  ASSERT_GT(right, 400);
  EXPECT_TRUE(extent_is(right, 0)) << "scrolls over " << driver::ScrollExtent(*form).width << " x "
                                   << driver::ScrollExtent(*form).height << ", the label ends at " << right;
}

// ---------------------------------------------------------------------------
// The error box.

struct TextCase {
  const char* name;
  std::string message;
  std::string shown;
  friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class ErrorBoxText : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, FullStopAppendedAfterAByteAboveIt) {
  EXPECT_EQ(tk::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, ErrorBoxText,
    testing::Values(TextCase{"Letter", "File not found", "File not found."},
                    TextCase{"FullStop", "Done.", "Done."},
                    TextCase{"Digit", "I/O error 1117", "I/O error 1117."},
                    TextCase{"Colon", "Note:", "Note:."}, TextCase{"QuestionMark", "Why?", "Why?."},
                    TextCase{"Parenthesis", "(x)", "(x)"}, TextCase{"Blank", "x ", "x "},
                    TextCase{"Exclamation", "x!", "x!"}, TextCase{"Comma", "x,", "x,"},
                    TextCase{"Hyphen", "x-", "x-"}, TextCase{"Slash", "x/", "x/."}, TextCase{"Empty", "", ""},
                    TextCase{"CyrillicLetter", std::string("Ошибка"_cp1251), std::string("Ошибка."_cp1251)}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct TitleCase {
  const char* name;
  std::string path;
  std::string title;
  friend void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }
};

class TitleFromProgramFile : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleFromProgramFile, NameUpToTheFirstPointInTitleCase) {
  EXPECT_EQ(tk::TitleFromProgramFile(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, TitleFromProgramFile,
                         testing::Values(TitleCase{"Capitals", "C:\\QUIZ\\QUIZ.EXE", "Quiz"},
                                         TitleCase{"TwoPoints", "Test.final.exe", "Test"},
                                         TitleCase{"LowerCaseHostName", "/usr/local/bin/quiz", "quiz"},
                                         TitleCase{"FirstKeepsItsCase", "/opt/qUIZ.bin", "quiz"},
                                         TitleCase{"Mixed", "/opt/MyQuiz", "Myquiz"},
                                         TitleCase{"Cyrillic", "/opt/ТЕСТ.exe", std::string("Тест"_cp1251)},
                                         TitleCase{"NoName", "/opt/", ""}),
                         [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST_F(Toolkit, ErrorInAHandlerIsShownAndTheLoopGoesOn) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  int steps = 0;
  main->Button->OnClick = [&] {
    ++steps;
    throw files::FileError("File not found", 2);
  };
  driver::Click(*main->Button);
  ASSERT_TRUE(WaitFor([&] { return box_.shown.size() == 1; }));
  driver::Click(*main->Button);
  ASSERT_TRUE(WaitFor([&] { return box_.shown.size() == 2; }));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(box_.shown[0].caption, app_->Title());
  EXPECT_EQ(box_.shown[0].text, "File not found.");
}

TEST_F(Toolkit, ErrorOfUnknownKindShowsAnEmptyText) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  main->Box->OnClick = [] { throw 42; };
  driver::Click(*main->Box);
  ASSERT_TRUE(WaitFor([&] { return box_.shown.size() == 1; }));
  EXPECT_EQ(box_.shown[0].text, "");
}

TEST_F(Toolkit, ErrorInACreationHandlerComesBeforeAnyWindowAndTheWindowStillComes) {
  auto* failing = Create<FailingCreationForm>();
  Create<SecondForm>();
  EXPECT_TRUE(failing->reached_before_error);
  ASSERT_EQ(box_.shown.size(), 1U);
  EXPECT_EQ(box_.shown[0].windows_on_screen, 0);
  EXPECT_EQ(box_.shown[0].text, "File not found.");
  EXPECT_EQ(app_->MainForm(), failing);
  EXPECT_EQ(app_->Forms().size(), 2U);
  app_->Start(std::nullopt);
  EXPECT_TRUE(WaitFor([&] { return driver::Shown(*failing); }));
}

TEST_F(Toolkit, FocusComesBackAfterTheErrorBox) {
  auto* main = Create<SampleForm>();
  StartActive(*main);
  driver::Click(*main->Box);
  ASSERT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Box); }));
  // A box that leaves the focus elsewhere, as a user's click there would.
  struct StealingBox : tk::ErrorBox {
    const tk::TControl* thief = nullptr;
    bool stolen = false;
    void Show(const std::string&, const std::string&) override {
      driver::Click(*thief);
      stolen = WaitFor([this] { return driver::HasFocus(*thief); });
    }
  } stealing;
  stealing.thief = main->Edit;
  app_->SetErrorBox(&stealing);
  app_->ShowError("x");
  ASSERT_TRUE(stealing.stolen);
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Box); }));
}

// The system's own box: the program's windows take no input while it is open,
// and the keyboard comes back where it was.
TEST_F(Toolkit, SystemErrorBoxHoldsEveryWindowUntilDismissed) {
  auto* main = Create<SampleForm>();
  auto* second = Create<SecondForm>();
  StartActive(*main);
  second->Show();
  main->Show();
  ASSERT_TRUE(WaitFor([&] { return driver::OnTopAndEnabled(*main); }));
  app_->SetErrorBox(nullptr);

  struct Seen {
    bool open = false;
    driver::MessageBoxText box;
    bool took_the_keyboard = false;
    bool main_enabled = true;
    bool second_enabled = true;
  } seen;
  // Looked at from inside the box's own loop, the next one to run.
  auto look = [&] {
    seen.open = WaitFor(driver::MessageBoxOpen);
    if (!seen.open) return;
    seen.took_the_keyboard = WaitFor([&] { return !driver::Active(*main); });
    seen.main_enabled = driver::Enabled(*main);
    seen.second_enabled = driver::Enabled(*second);
    seen.box = driver::DismissMessageBox();
  };
  main->Button->OnClick = [&] {
    driver::Soon(look);
    throw files::FileError("Disk full", 101);
  };
  // The click gives the button the focus, and the box takes it.
  driver::Click(*main->Button);
  ASSERT_TRUE(WaitFor([&] { return seen.open; })) << "no message box";
  EXPECT_EQ(seen.box.caption, app_->Title());
  EXPECT_EQ(seen.box.text, "Disk full.");
  EXPECT_TRUE(seen.took_the_keyboard) << "the box left the keyboard with the window";
  EXPECT_FALSE(seen.main_enabled);
  EXPECT_FALSE(seen.second_enabled);
  EXPECT_TRUE(WaitFor([&] { return !driver::MessageBoxOpen(); }));
  EXPECT_TRUE(WaitFor([&] { return driver::Enabled(*main) && driver::Enabled(*second); }));
  EXPECT_TRUE(WaitFor([&] { return driver::HasFocus(*main->Button); }));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return driver::RunTests(argc, argv);
}
