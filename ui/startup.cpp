#include "ui/startup.h"

#include "files/folder_claim.h"
#include "files/journal_file.h"
#include "ui/look.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/unit4.h"
#include "ui/unit5.h"

namespace ui {

void CreateWindows(tk::Application& application) {
  application.CreateForm(Form2);
  application.CreateForm(Form1);
  application.CreateForm(Form3);
  application.CreateForm(Form5);
  application.CreateForm(Form4);
}

int RunQuiz(std::optional<int> show_code) {
  tk::Application application(kApplicationIcon);
  // The folder is claimed before the first window reads a file: a copy that
  // finds another one running in its folder says so in the error box, under
  // the application title, and ends without a window.
  std::optional<files::FolderClaim> claim;
  application.Dispatch([&claim] { claim.emplace(); });
  if (!claim) return kAnotherCopyRuns;
  // Rows a killed copy left waiting reach the journal now; a failure leaves
  // them waiting for the next finish, which shows it.
  files::TryPassWaitingRows();
  CreateWindows(application);
  application.Start(show_code);
  return application.Run();
}

}  // namespace ui
