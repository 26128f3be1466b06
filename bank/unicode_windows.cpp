// Windows: NFC by NormalizeString, the code pages by MultiByteToWideChar
// (20866 is KOI8-R, 866 the DOS Russian page).
#include <windows.h>

#include "bank/unicode.h"

namespace bank {
namespace {

// Characters from U+10000 up take two units, a surrogate pair: U+1F600 less 0x10000 is 0xF600,
// whose upper bits 0x3D give 0xD83D and whose lower ten, 0x200, give 0xDE00.
std::wstring Utf16Of(std::u32string_view text) {
  std::wstring out;
  for (char32_t c : text) {
    if (c >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

// The way back from Utf16Of: 0xD83D 0xDE00 is one character again, U+1F600. A surrogate without
// its partner is kept as it stands, so no unit is lost.
std::u32string Utf32Of(std::wstring_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = static_cast<char16_t>(text[i]);
    // Past the end 0 stands in, which is no low surrogate, so a high one at the end counts as
    // unpaired.
    char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
    if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      ++i;
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

}  // namespace

std::u32string ComposeNfc(std::u32string_view text) {
  std::wstring wide = Utf16Of(text);
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  // Without a buffer Windows only estimates the length; the second call gives the true one, to
  // which the text is cut below.
  int needed = NormalizeString(NormalizationC, wide.data(), size, nullptr, 0);
  if (needed <= 0) return std::u32string(text);
  std::wstring composed(static_cast<std::size_t>(needed), L'\0');
  int length = NormalizeString(NormalizationC, wide.data(), size, composed.data(), needed);
  if (length <= 0) return std::u32string(text);  // a text Windows refuses: as it was
  composed.resize(static_cast<std::size_t>(length));
  return Utf32Of(composed);
}

std::optional<std::u32string> DecodeCodePage(std::string_view bytes, CodePage code_page) {
  // MultiByteToWideChar fails on a length of 0, which would pass for a code page the system lacks.
  if (bytes.empty()) return std::u32string();
  UINT page = code_page == CodePage::kKoi8R ? 20866 : 866;
  int size = static_cast<int>(bytes.size());
  int needed = MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(page, 0, bytes.data(), size, wide.data(), needed);
  return Utf32Of(wide);
}

}  // namespace bank
