// The bank window: quiz-bank check's report of a question bank or title
// file in a window, and the conversion for the lesson at one button. The
// file is given on the command line, dropped onto the window or picked in
// the open dialog.
#pragma once

#include <optional>
#include <string>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

class TBankForm : public tk::TForm {
 public:
  TBankForm();

  tk::TLabel* Label1;    // the heading
  tk::TLabel* Label2;    // the file shown
  tk::TMemo* Memo1;      // the report
  tk::TLabel* Label3;    // what the conversion does
  tk::TBitBtn* BitBtn1;  // Открыть…
  tk::TBitBtn* BitBtn2;  // Преобразовать
  tk::TBitBtn* BitBtn3;  // Закрыть

  // Checks the file (a host path, UTF-8) and shows its report. Raises
  // files::FileError when it cannot be read, after naming it.
  void Open(const std::string& path);
  // With no file named: Chapter1.txt of the current folder, or the open
  // dialog when there is none.
  void OpenDefault();

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click() { Close(); }

  const std::string& File() const { return file_; }

 private:
  void ShowFile(const std::string& path);
  std::string file_;
};

extern TBankForm* BankForm;

namespace bank::window {

// The whole program once the host's application object exists: the window,
// its file (`file`, or the default), the event loop. Returns the exit code.
int Run(std::optional<std::string> file, std::optional<int> show_code);

}  // namespace bank::window
