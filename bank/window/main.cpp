// quiz-bank-window, the bank window on Linux: quiz-bank --window [FILE]
// starts it. The host has no launch show code. Qt's own texts (the open
// dialog's) are in Russian like the window's, whatever the system's language.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>
#include <string>

#include "bank/window/bank_form.h"

int main(int argc, char** argv) {
  QApplication host(argc, argv);
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_texts);
  }
  std::optional<std::string> file;
  if (argc > 1) file = argv[1];
  return bank::window::Run(file, std::nullopt);
}
