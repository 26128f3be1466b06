// The yardstick for the quiz's start-up and memory: a bare Qt Widgets
// program that shows one maximised window with a label, an edit and a
// button, in the default font and style. bench/compare starts it and the
// quiz the same way and closes them the same way.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  auto* label = new QLabel("Name:", &window);
  label->move(16, 16);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(16, 40, 185, 28);
  auto* button = new QPushButton("OK", &window);
  button->setGeometry(16, 80, 113, 25);
  window.showMaximized();
  return QApplication::exec();
}
