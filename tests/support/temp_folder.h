// A fresh temporary folder made the current directory for one test, since
// the system's files are named without a folder.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Whole-file helpers; names are host (UTF-8) names relative to the current folder.
void WriteBytes(const std::string& name, std::string_view bytes);
std::string ReadBytes(const std::string& name);
bool FileExists(const std::string& name);

// The host name of a Windows-1251 name.
std::string HostName(std::string_view name_1251);

}  // namespace testing_support
