/*
 * Converts text between Windows-1251 and the Unicode encodings, and derives from it what captions,
 * one-line edit boxes and error boxes show. The conversions go one character at a time through the
 * header's code point table. ToUtf8 gives up on an undefined byte, while the others put a
 * substitute in its place and carry on.
 */
#include "text/cp1251.h"

namespace cp1251 {

std::string FromUtf8(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // NextUtf8 moves pos on by at least one byte even on malformed input, so the loop ends.
    auto cp = NextUtf8(utf8, pos);
    auto byte = cp ? FromUnicode(*cp) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : replacement);
  }
  return out;
}

std::optional<std::string> ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto cp = ToUnicode(static_cast<unsigned char>(c));
    if (!cp) return std::nullopt;
    if (*cp < 0x80) {
      out.push_back(static_cast<char>(*cp));
    } else if (*cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (*cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (*cp & 0x3F)));
    } else {
      // Byte 0x88 is U+20AC and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (*cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((*cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (*cp & 0x3F)));
    }
  }
  return out;
}

std::u16string ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Every defined byte's code point is below U+10000.
    out.push_back(static_cast<char16_t>(ToUnicode(static_cast<unsigned char>(c)).value_or(U'?')));
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF;
    // Skips the low half, so a pair yields one "?" and not two.
    if (pair) ++i;
    auto byte = pair ? std::nullopt : FromUnicode(text[i]);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Drops the marker and keeps what follows, so "&&" leaves one "&". A lone "&" at the very end
    // is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

std::u16string KeptOnOneLine(std::u16string_view text) {
  // Without a line break find_first_of returns npos, and substr then keeps the whole text.
  return ToUtf16(FromUtf16(text.substr(0, text.find_first_of(u"\r\n\u2028\u2029"))));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLower(static_cast<unsigned char>(a[i])) != ToLower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The cast matters where char is signed: Cyrillic bytes would be negative there and get no full
  // stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace cp1251
