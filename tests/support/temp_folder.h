// A fresh temporary folder made the current directory for one test, since
// the system's files are named without a folder.
#pragma once

#include <filesystem>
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
  std::filesystem::path previous_;
  std::string path_;
};

// Whole-file helpers. Names are host names relative to the current folder,
// in UTF-8, which on Windows reach the system as the UTF-16 names they spell.
std::filesystem::path PathOf(const std::string& name);
void WriteBytes(const std::string& name, std::string_view bytes);
std::string ReadBytes(const std::string& name);
bool FileExists(const std::string& name);
// Windows' read-only attribute; on POSIX, no write bit for anybody.
void MakeReadOnly(const std::string& name);

// The host name of a Windows-1251 name.
std::string HostName(std::string_view name_1251);

}  // namespace testing_support
