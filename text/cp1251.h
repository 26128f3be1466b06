// Windows-1251, the code page of every text the quiz handles.
//
// The system's own texts are written in the source as the Russian text they
// are and turned into Windows-1251 bytes at compile time:
//     constexpr std::string_view kName = "Имя.txt"_cp1251;
// Runtime conversion to and from UTF-8 serves the host's file names and the
// window toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

// Unicode code points of the bytes 0x80..0xFF; 0 marks 0x98, the one byte
// that Windows-1251 leaves undefined.
inline constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The code point of one byte, or nothing for the undefined byte 0x98.
constexpr std::optional<char32_t> ToUnicode(unsigned char byte) {
  if (byte < 0x80) return char32_t{byte};
  char32_t cp = kHighHalf[byte - 0x80];
  if (cp == 0) return std::nullopt;
  return cp;
}

// The byte of one code point, or nothing when Windows-1251 cannot hold it.
constexpr std::optional<unsigned char> FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] != 0 && kHighHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; nothing for a
// malformed sequence (pos then moves past its first byte).
constexpr std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return char32_t{lead};
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return std::nullopt;
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size()) return std::nullopt;
    auto next = static_cast<unsigned char>(text[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
    ++pos;
  }
  return cp;
}

// UTF-8 to Windows-1251; a character that the code page cannot hold, or a
// malformed sequence, becomes `replacement`.
std::string FromUtf8(std::string_view utf8, char replacement = '?');

// Windows-1251 to UTF-8; nothing when the text holds the undefined byte 0x98.
std::optional<std::string> ToUtf8(std::string_view bytes);

// Windows-1251 to UTF-16, the screen's text on both window systems (Qt's
// strings, Windows' wide strings); the undefined byte 0x98 shows as "?".
std::u16string ToUtf16(std::string_view bytes);

// UTF-16 to Windows-1251; a character that the code page cannot hold (a
// surrogate pair is one character) or a lone surrogate becomes "?".
std::string FromUtf16(std::u16string_view text);

// What a one-line edit box keeps of the text typed or pasted into it: the
// text before its first line break (CR, LF, U+2028, U+2029), with "?" for
// each character that Windows-1251 cannot hold.
std::u16string KeptOnOneLine(std::u16string_view text);

// The text a caption shows and a screen reader reads: "&" marks the access
// character and is not shown, "&&" shows one "&".
std::string ShownCaption(std::string_view caption);

// Letter case of one byte, for Latin and Cyrillic letters; other bytes unchanged.
constexpr unsigned char ToLower(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
  auto cp = ToUnicode(byte);
  if (!cp) return byte;
  char32_t lower = *cp;
  if (lower >= 0x0400 && lower <= 0x040F) {
    lower += 0x50;  // Ё, Ђ, Є, І, Ї...
  } else if (lower >= 0x0410 && lower <= 0x042F) {
    lower += 0x20;  // А..Я
  } else if (lower == 0x0490) {
    lower = 0x0491;  // Ґ
  }
  return FromUnicode(lower).value_or(byte);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b);

// A message as the error box shows it, and as the bank tool quotes the
// quiz's messages: one full stop appended when the last byte is above the
// full stop (0x2E), so letters, digits, ':' and '?' get one and ')', ',',
// '!' and a blank do not.
std::string ErrorBoxText(std::string_view message);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <Utf8Literal S>
struct Encoded {
  // Evaluated only as the constant below, so a bad literal fails the build.
  static constexpr auto Make() {
    struct Result {
      std::array<char, sizeof(S.text)> bytes{};
      std::size_t size = 0;
    } result;
    std::string_view in(S.text, sizeof(S.text) - 1);
    std::size_t pos = 0;
    while (pos < in.size()) {
      auto cp = NextUtf8(in, pos);
      if (!cp) throw "malformed UTF-8 in a Windows-1251 literal";
      auto byte = FromUnicode(*cp);
      if (!byte) throw "character outside Windows-1251";
      result.bytes[result.size++] = static_cast<char>(*byte);
    }
    return result;
  }
  static constexpr auto value = Make();
};

}  // namespace detail

namespace literals {
template <detail::Utf8Literal S>
consteval std::string_view operator""_cp1251() {
  return {detail::Encoded<S>::value.bytes.data(), detail::Encoded<S>::value.size};
}
}  // namespace literals

}  // namespace cp1251

using cp1251::literals::operator""_cp1251;
