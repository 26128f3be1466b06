// Draws the information window as it comes up when shown, maximised on a
// 1024 x 768 screen, into a PNG file: the quiz never shows it (its button is
// hidden for good), so the documentation's picture of it is made here.
// Usage: information_window_picture OUTPUT.png, on the offscreen platform.
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "toolkit/application.h"
#include "toolkit/qt/qt_access.h"
#include "ui/look.h"
#include "ui/unit4.h"

int main(int argc, char** argv) {
  QApplication host(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  tk::Application application(ui::kApplicationIcon);
  application.CreateForm(Form4);
  Form4->Show();
  // The offscreen screen has its own size: give the window the client area it
  // has when maximised on a 1024 x 768 screen under openbox.
  tk::qt::WindowOf(Form4)->setWindowState(Qt::WindowNoState);
  tk::qt::WindowOf(Form4)->resize(1024, 749);
  QApplication::processEvents();
  return tk::qt::WindowOf(Form4)->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
