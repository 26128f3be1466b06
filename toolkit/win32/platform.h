// What the parts of the Win32 backend share about the platform: the
// program's module, text, fonts, brushes and the
// pictures and icons that the program file carries as resources.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "toolkit/types.h"

namespace tk::win32 {

HINSTANCE Instance();

// Ends the program on a fault it cannot go on from, naming it on the
// standard error: a call the backend cannot do without that failed (for
// want of memory or of window handles; CallFailed adds the system's error
// code), or a fault of the program itself.
[[noreturn]] void Abort(const char* fault);
[[noreturn]] void CallFailed(const char* call);

// Windows-1251 bytes to the screen's text and back, by the code page's one
// rule for the screen (cp1251::ToUtf16, cp1251::FromUtf16).
std::wstring Wide(std::string_view bytes);
std::string Narrow(std::wstring_view text);
// What a one-line edit box keeps of its text (cp1251::KeptOnOneLine).
std::wstring KeptOnOneLine(std::wstring_view text);
std::string Utf8(std::wstring_view text);
// A window's or control's text.
std::wstring WindowText(HWND hwnd);

COLORREF ToColorRef(Color color);
// A solid brush of the colour, kept for the whole run.
HBRUSH SolidBrush(COLORREF color);

// A font as the layouts give it: the em height in pixels, the face by name.
// Every font asks for the Cyrillic character set, so that a face without
// Cyrillic letters gives way to the nearest one that has them. Kept for the
// whole run; several controls share one.
HFONT FontOf(const Font& font);

// A picture carried by the program file as a BMP file, by asset name,
// decoded once, as a 32-bit DIB section.
HBITMAP Picture(std::string_view asset);
// An icon carried by the program file, by asset name, at the given size.
HICON Icon(std::string_view asset, int size);

// A function of a library in the system folder, loaded on its first use
// (null if missing). For what only some programs or some moments need, the
// open dialog or dropped files: imported, the library and all it imports in
// turn would load with every program at start-up.
FARPROC SystemProcedure(const wchar_t* library, const char* name);
template <class Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(SystemProcedure(library, name)));
}

}  // namespace tk::win32
