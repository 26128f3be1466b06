// QuizLesson.exe, the launcher behind the kit's Start-menu entries. A pupil
// cannot write to Program Files, and the quiz writes its result in the folder
// it starts in; so the entries start the programs in the lesson folder
// "Тест по информатике" in the user's Documents. The folder is made on the
// first start, and the two sample files are copied in only where the teacher
// has none: a teacher's file is never overwritten. The quiz itself takes no
// arguments or settings.
//   QuizLesson.exe          the quiz, with the show code this launcher got,
//                           waited for; its exit code is returned
//   QuizLesson.exe /bank    the bank window, in the same folder
//   QuizLesson.exe /folder  the folder itself, opened in Explorer
#include <windows.h>
// The shell's headers need windows.h before them.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace {

const wchar_t kTitle[] = L"Тест по информатике";
const wchar_t* const kSamples[] = {L"Chapter1.txt", L"Имя.txt"};

// Says what failed with the system's own words for the error, and gives the
// exit code for it.
int Report(const std::wstring& what, DWORD error) {
  wchar_t* system_text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&system_text), 0, nullptr);
  std::wstring text = what;
  if (system_text != nullptr) {
    text += L"\n\n";
    text += system_text;
    LocalFree(system_text);
  }
  MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONERROR);
  return 2;
}

// The folder this program lies in, with a trailing backslash: the kit's
// programs and samples lie beside it.
std::wstring KitFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Makes the lesson folder and copies in each sample the teacher has not put
// there; returns the folder, or an empty string after reporting a failure.
std::wstring MakeLessonFolder(const std::wstring& kit) {
  wchar_t* documents = nullptr;
  HRESULT found = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents);
  if (FAILED(found)) {
    CoTaskMemFree(documents);
    Report(L"Не найдена папка «Документы».", static_cast<DWORD>(found));
    return {};
  }
  std::wstring folder = std::wstring(documents) + L"\\" + kTitle;
  CoTaskMemFree(documents);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    Report(L"Не удалось создать папку урока\n" + folder, GetLastError());
    return {};
  }
  for (const wchar_t* sample : kSamples) {
    std::wstring target = folder + L"\\" + sample;
    // Never over the teacher's file (the names are matched in any letter case).
    if (!CopyFileW((kit + sample).c_str(), target.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS) {
      Report(L"Не удалось положить образец в папку урока\n" + target, GetLastError());
      return {};
    }
  }
  return folder;
}

// Starts a program of the kit in the folder with this launcher's show code,
// waits for it and returns its exit code.
int StartIn(const std::wstring& program, const std::wstring& folder) {
  STARTUPINFOW own{};
  own.cb = sizeof own;
  GetStartupInfoW(&own);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = own.dwFlags & STARTF_USESHOWWINDOW;
  startup.wShowWindow = own.wShowWindow;
  std::wstring command = L"\"" + program + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return Report(L"Не удалось запустить\n" + program, GetLastError());
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

// The command line's parameter keeps the name <winbase.h> gives it.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR lpCmdLine, int /*show*/) {
  std::wstring mode = lpCmdLine;
  std::wstring kit = KitFolder();
  std::wstring folder = MakeLessonFolder(kit);
  if (folder.empty()) return 2;
  // Out of the program's folder, which the shortcut starts in: what this
  // launcher starts inherits the folder, and a folder in use could not be
  // removed by an uninstall.
  SetCurrentDirectoryW(folder.c_str());
  if (mode == L"/folder") {
    auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return opened > 32 ? 0 : Report(L"Не удалось открыть папку урока\n" + folder, GetLastError());
  }
  if (mode == L"/bank") return StartIn(kit + QUIZ_BANK_WINDOW_FILE, folder);
  return StartIn(kit + L"Quiz.exe", folder);
}
