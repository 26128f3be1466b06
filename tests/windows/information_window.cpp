// Shows the information window of Quiz.exe alone, as it comes up when shown:
// the quiz never shows it (its button is hidden for good), so the picture of
// it in the documentation is taken of this program. Closing it ends it.
#include <windows.h>

#include "toolkit/application.h"
#include "ui/look.h"
#include "ui/unit4.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
  tk::Application application(ui::kApplicationIcon);
  application.CreateForm(Form4);
  Form4->Show();
  return application.Run();
}
