/*
 * Shows the report of one bank or title file and converts that file for the lesson. A file that is
 * dropped, picked, given at the start or just converted goes through Open, which names it, has it
 * checked, and enables the convert button only if converting would change something. The path is
 * kept in file_, the one piece of state the convert button works from. Reports and paths arrive in
 * UTF-8, while the controls take Windows-1251, so both are converted just before they are shown.
 */
#include "bank/window/bank_form.h"

#include <vector>

#include "bank/whole_file.h"
#include "bank/window/convert.h"
#include "files/question_bank.h"
#include "text/cp1251.h"
#include "ui/look.h"

// Null until Run creates the form; Run then reaches the window through it.
TBankForm* BankForm = nullptr;

namespace {

const tk::Font kHeading = ui::SansSerif(20, true, ui::kTeal);
const tk::Font kFileName = ui::SansSerif(13, true, ui::kNavy);
const tk::Font kHint = ui::SansSerif(12, false, tk::kBlack);
// A typewriter face keeps the report's columns of line numbers straight.
const tk::Font kReport{"Courier New", 13, false, false, tk::kBlack};

// Longer names keep their end, where the file's own name is.
constexpr std::size_t kMostShownOfName = 90;

// UTF-8 of the report to the window's Windows-1251; the arrow that marks the
// correct answer has no Windows-1251 form.
std::string Shown(std::string line) {
  // Must come before the conversion, which would turn the arrow into a question mark. The loop
  // ends because the replacement holds no arrow.
  for (std::size_t at; (at = line.find("←")) != std::string::npos;)
    line.replace(at, std::string("←").size(), "<-");
  return cp1251::FromUtf8(line, '?');
}

std::vector<std::string> Shown(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const auto& line : lines) shown.push_back(Shown(line));
  return shown;
}

std::string ShortName(const std::string& path) {
  // Converted before it is measured and cut: in Windows-1251 a character is one byte, so the cut
  // cannot split a letter. A name of 100 characters shows as "..." and its last 90.
  std::string name = cp1251::FromUtf8(path, '?');
  if (name.size() <= kMostShownOfName) return name;
  return "..." + name.substr(name.size() - kMostShownOfName);
}

constexpr std::string_view kTextFiles = "Текстовые файлы"_cp1251;
constexpr std::string_view kAllFiles = "Все файлы"_cp1251;

}  // namespace

TBankForm::TBankForm()
    : TForm({.caption = "Проверка банка вопросов"_cp1251,
             .bounds = {112, 84, 800, 600},
             .maximised = false,
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon,
             .accepts_files = true}) {
  Label1 =
      Add<tk::TLabel>({.left = 16, .top = 8, .caption = "Проверка банка вопросов"_cp1251, .font = kHeading});
  Label2 = Add<tk::TLabel>({.left = 16, .top = 40, .caption = "Файл не выбран."_cp1251, .font = kFileName});
  Memo1 = Add<tk::TMemo>({.bounds = {16, 64, 760, 424},
                          .font = kReport,
                          .tab_order = 0,
                          .read_only = true,
                          .scroll_bar = true,
                          .accessible_name = "Отчёт"_cp1251});
  Label3 =
      Add<tk::TLabel>({.left = 16,
                       .top = 496,
                       .caption = "«Преобразовать» пишет рядом с файлом Chapter1.txt (для заголовка Имя.txt) "
                                  "в Windows-1251 со строками CR LF."_cp1251,
                       .font = kHint});
  BitBtn1 = Add<tk::TBitBtn>({.bounds = {16, 524, 161, 33},
                              .caption = "&Открыть..."_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 1});
  BitBtn2 = Add<tk::TBitBtn>({.bounds = {193, 524, 201, 33},
                              .caption = "&Преобразовать"_cp1251,
                              .font = ui::kButtonFont,
                              .tab_order = 2});
  BitBtn3 = Add<tk::TBitBtn>(
      {.bounds = {615, 524, 161, 33}, .caption = "&Закрыть"_cp1251, .font = ui::kButtonFont, .tab_order = 3});
  // There is no file yet, and file_ is empty; only Open enables the button.
  BitBtn2->SetEnabled(false);
  // Set without Shown, since the literal is already in Windows-1251.
  Memo1->SetLines(
      {std::string("Откройте банк вопросов кнопкой «Открыть...» или перетащите его в это окно."_cp1251)});
  OnFileDropped = [this](const std::string& path) { Open(path); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
}

// Puts the window into a state that is right even if nothing follows: the new name, no report, no
// conversion.
void TBankForm::ShowFile(const std::string& path) {
  file_ = path;
  Label2->SetCaption(std::string("Файл: "_cp1251) + ShortName(path));
  Memo1->Clear();
  BitBtn2->SetEnabled(false);
}

void TBankForm::Open(const std::string& path) {
  // Before the check, which may throw: a file that cannot be read then stands named over an empty
  // report with the button off, not beside the previous file's report.
  ShowFile(path);
  bank::window::Checked checked = bank::window::CheckForWindow(path);
  Memo1->SetLines(Shown(checked.lines));
  BitBtn2->SetEnabled(checked.convertible);
}

void TBankForm::OpenDefault() {
  // Found in any letter case, so a chapter1.txt is opened too. With no match, or several, the
  // teacher is asked to pick.
  if (auto bank = bank::EntryFor(files::kBankName)) {
    Open(*bank);
    return;
  }
  BitBtn1Click();
}

void TBankForm::BitBtn1Click() {
  // A cancelled dialog leaves the file and report on show as they were.
  if (auto picked = PickFileToOpen("Открыть банк вопросов"_cp1251, {{kTextFiles, "*.txt"}, {kAllFiles, "*"}}))
    Open(*picked);
}

// What import said stays on show: what it read and wrote, and the new
// file's report, which is check's; or why it wrote nothing.
void TBankForm::BitBtn2Click() {
  bank::window::Converted converted = bank::window::ConvertForLesson(file_);
  // Open first, then the lines: Open moves the name, file_ and the button on to the new file but
  // fills the memo with a plain report, which the next line replaces. If nothing was written, the
  // old file stays current and can be converted again.
  if (converted.written) Open(converted.target);
  Memo1->SetLines(Shown(converted.said));
}

namespace bank::window {

int Run(std::optional<std::string> file, std::optional<int> show_code) {
  tk::Application application(ui::kApplicationIcon);
  // Has to precede the Dispatch below, whose function uses BankForm.
  application.CreateForm(BankForm);
  application.Start(show_code);
  // Capturing by reference is sound because file is Run's own parameter and lives until the event
  // loop has ended.
  application.Dispatch([&file] { file ? BankForm->Open(*file) : BankForm->OpenDefault(); });
  return application.Run();
}

}  // namespace bank::window
