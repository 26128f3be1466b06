// The yardstick for the quiz's start-up: the least a Qt Widgets program does
// to put one maximised window on the screen. bench/compare starts it and the
// quiz the same way and closes them the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  window.showMaximized();
  return QApplication::exec();
}
