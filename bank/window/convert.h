// What the bank window does with a file, apart from the window: the report
// it shows, and the conversion for the lesson. Files are named by host
// paths in UTF-8; texts are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace bank::window {

// A title file is one named like the quiz's (Имя.txt, in any letter case).
bool IsTitleFile(const std::string& path);

// The file the lesson reads beside `path`: Chapter1.txt, or Имя.txt for a
// title file, found as the quiz finds it.
std::string LessonFileBeside(const std::string& path);

struct Checked {
  std::vector<std::string> lines;  // the report, as quiz-bank check prints it
  bool convertible = false;        // converting would change the lesson's file
};

// The report of `path`. Raises files::FileError when it cannot be read.
Checked CheckForWindow(const std::string& path);

struct Converted {
  bool written = false;
  std::string target;             // the file written, or that would have been
  std::vector<std::string> said;  // what import said: what it wrote and the new file's report, or why not
};

// Converts `path` into the lesson's file beside it, exactly as quiz-bank
// import does. The one door to import: the window calls nothing else of it.
Converted ConvertForLesson(const std::string& path);

}  // namespace bank::window
