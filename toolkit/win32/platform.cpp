/*
 * Gives the backend its shared process services: fatal exits, text conversion, window text, and
 * drawing objects made on demand. Brushes, fonts, pictures and icons sit in maps local to their
 * functions, and nothing here releases them, so callers share the handles and must not delete
 * them. Those maps have no lock, so calls to one cache must not overlap. Picture finds a resource
 * and passes its bytes to FromBmp, then remembers the outcome.
 */
#include "toolkit/win32/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "text/cp1251.h"

namespace tk::win32 {

namespace {

// The pixels of a BMP file as a top-down 32-bit DIB section, whatever the
// file's own depth: the form every picture is drawn from. Null for what is
// not a BMP file.
HBITMAP FromBmp(const BYTE* bytes, DWORD size) {
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER header;
  if (size < sizeof file + sizeof header) return nullptr;
  std::memcpy(&file, bytes, sizeof file);
  std::memcpy(&header, bytes + sizeof file, sizeof header);
  if (file.bfType != 0x4D42 /* "BM" */ || file.bfOffBits >= size || header.biWidth <= 0) return nullptr;
  const LONG height = std::abs(header.biHeight);
  BITMAPINFO target{};
  // The negative height asks for top-down rows: a file height of 16 or of -16 both give -16 here.
  target.bmiHeader = {sizeof target.bmiHeader, header.biWidth, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP picture = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (picture == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  // SetDIBits converts from the file's own depth, read from its header, and returns the number of
  // lines it set; anything short of the full height counts as failure.
  int lines = SetDIBits(screen, picture, 0, static_cast<UINT>(height), bytes + file.bfOffBits,
                        reinterpret_cast<const BITMAPINFO*>(bytes + sizeof file), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (lines != height) {
    DeleteObject(picture);
    return nullptr;
  }
  return picture;
}

}  // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void Abort(const char* fault) {
  std::fprintf(stderr, "%s\n", fault);
  std::abort();
}

void CallFailed(const char* call) {
  // The error code is the calling thread's last one, so call this straight after the failing call,
  // before another system call can overwrite it.
  std::fprintf(stderr, "%s failed (system error %lu)\n", call, GetLastError());
  std::abort();
}

std::wstring Wide(std::string_view bytes) {
  std::u16string text = cp1251::ToUtf16(bytes);
  return {text.begin(), text.end()};
}

std::string Narrow(std::wstring_view text) {
  return cp1251::FromUtf16(std::u16string(text.begin(), text.end()));
}

std::wstring KeptOnOneLine(std::wstring_view text) {
  std::u16string kept = cp1251::KeptOnOneLine(std::u16string(text.begin(), text.end()));
  return {kept.begin(), kept.end()};
}

std::string Utf8(std::wstring_view text) {
  // WideCharToMultiByte treats a zero length as an error, so empty text is answered here.
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  // The first call only measures and the second fills. With an explicit length no terminator is
  // counted: two Cyrillic letters give exactly 4 bytes.
  std::string bytes(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                      nullptr);
  return bytes;
}

COLORREF ToColorRef(Color color) { return RGB(color.r, color.g, color.b); }

HBRUSH SolidBrush(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  // A new colour gets a null entry, and the reference lets the new brush be stored in it. If
  // creation fails the entry stays null and the next call tries again.
  HBRUSH& brush = brushes[color];
  if (brush == nullptr) brush = CreateSolidBrush(color);
  return brush;
}

HFONT FontOf(const Font& font) {
  static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
  HFONT& made = fonts[{font.name, font.height, font.bold, font.italic}];
  if (made != nullptr) return made;
  // The family guides the font mapper to the nearest face when the named one
  // is missing: a chancery hand for Monotype Corsiva, a typewriter face for
  // Courier New, a sans serif otherwise.
  bool typewriter = font.name == "Courier New";
  BYTE family = font.name == "Monotype Corsiva" ? FF_SCRIPT : typewriter ? FF_MODERN : FF_SWISS;
  // A negative height means em height to CreateFontW, a positive one cell height: 13 is passed as
  // -13.
  made = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE,
                     RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     static_cast<BYTE>((typewriter ? FIXED_PITCH : VARIABLE_PITCH) | family),
                     Wide(font.name).c_str());
  return made;
}

HBITMAP Picture(std::string_view asset) {
  static std::map<std::string, HBITMAP, std::less<>> pictures;
  // A null found here is an answer too: a missing or unreadable picture is not looked for again.
  if (auto found = pictures.find(asset); found != pictures.end()) return found->second;
  HBITMAP picture = nullptr;
  std::wstring name = Wide(asset);
  if (HRSRC resource = FindResourceW(Instance(), name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(Instance(), resource)));
    if (bytes != nullptr) picture = FromBmp(bytes, SizeofResource(Instance(), resource));
  }
  pictures.emplace(std::string(asset), picture);
  return picture;
}

HICON Icon(std::string_view asset, int size) {
  static std::map<std::pair<std::string, int>, HICON> icons;
  // The size is part of the key, so one asset at 16 and at 32 pixels makes two icons.
  HICON& icon = icons[{std::string(asset), size}];
  if (icon == nullptr) {
    icon = static_cast<HICON>(
        LoadImageW(Instance(), Wide(asset).c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  }
  return icon;
}

std::wstring WindowText(HWND hwnd) {
  // One extra character leaves room for the terminator, and the resize then trims to what was
  // copied: for "Quiz", 5 characters, then 4.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

FARPROC SystemProcedure(const wchar_t* library, const char* name) {
  // By its full path, never from the current folder, which a pupil can write to.
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetSystemDirectoryW(path.data(), MAX_PATH));
  path += L'\\';
  path += library;
  HMODULE module = LoadLibraryW(path.c_str());
  // The module is not freed, which keeps the returned address valid.
  return module == nullptr ? nullptr : GetProcAddress(module, name);
}

}  // namespace tk::win32
