#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "text/cp1251.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

fs::path MakeUniqueFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("quiz-test-" + std::to_string(random()));
    if (fs::create_directory(candidate)) return candidate;
  }
  throw std::runtime_error("no fresh temp folder");
}

}  // namespace

// Taken as UTF-8 explicitly: on Windows a plain string would be read in the
// ANSI code page, which is not the name's.
fs::path PathOf(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

TempFolder::TempFolder() : previous_(fs::current_path()) {
  fs::path folder = MakeUniqueFolder();
  auto utf8 = folder.u8string();
  path_.assign(utf8.begin(), utf8.end());
  fs::current_path(folder);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  // Windows removes no read-only file, and a test may have left some; links
  // are not followed, so a link to a device is left alone.
  fs::path folder = PathOf(path_);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator entry(folder, ignored), end; entry != end; entry.increment(ignored)) {
    fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                    ignored);
  }
  fs::remove_all(folder, ignored);
}

void WriteBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string ReadBytes(const std::string& name) {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FileExists(const std::string& name) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(PathOf(name), ignored));
}

void MakeReadOnly(const std::string& name) {
  fs::permissions(PathOf(name), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::string HostName(std::string_view name_1251) { return cp1251::ToUtf8(name_1251).value(); }

}  // namespace testing_support
