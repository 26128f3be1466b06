// What a text file is written in, and its conversion to a Windows-1251 file
// with CR LF line ends, the form every file of the quiz takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bank {

enum class Encoding {
  kWindows1251,
  kUtf8,
  kUtf8WithMark,  // begins with the byte-order mark EF BB BF
  kUtf16Le,       // begins with FF FE
  kUtf16Be,       // begins with FE FF
  kDamagedUtf8,   // mostly UTF-8, with sequences that do not decode
  kKoi8R,         // 8-bit Russian of Unix mail and old web pages
  kCp866,         // 8-bit Russian of DOS
  kNotText,       // holds NUL bytes and no byte-order mark
};

// The encoding's name for a report, in Russian (UTF-8).
std::string_view EncodingName(Encoding encoding);

struct Detection {
  Encoding encoding = Encoding::kWindows1251;
  // The line (counted by LF bytes, from 1) of the first byte that decides:
  // the first non-ASCII character of UTF-8, the first sequence that does not
  // decode, the first NUL byte; for Windows-1251 the first undefined byte
  // 0x98, or 0 when there is none. 1 for a byte-order mark.
  long line = 0;
};

// A byte-order mark decides; without one, a text whose bytes above 0x7F form
// UTF-8 sequences, with more of them decoding than not, is UTF-8. Any other
// text is read as Windows-1251, KOI8-R and CP866, and the reading whose
// letters come closest to Russian text wins (LetterScore); Windows-1251 on
// a tie. Its line is then that of the first byte above 0x7F for KOI8-R and
// CP866.
Detection Detect(std::string_view bytes);

// How much `text` looks like Russian: the sum, over its Cyrillic letters in
// either case, of each letter's frequency in Russian text (per ten
// thousand), less a penalty for every character above 0x7F that is neither
// a letter nor a character of Windows-1251. Reading the bytes in a wrong
// code page turns frequent letters into rare ones, small letters into
// pseudographics, or punctuation into box drawing, so the right one scores
// highest even for a line or two.
long LetterScore(std::u32string_view text);

// A character of the input that has no Windows-1251 form (`character` is
// its code point), or a byte or sequence that does not decode (`character`
// is kUndecodable). Lines and columns count from 1, columns in characters.
inline constexpr char32_t kUndecodable = 0xFFFFFFFF;
struct Unconvertible {
  long line = 0;
  long column = 0;
  char32_t character = 0;
};

// A kind of change the conversion makes to what an editor slipped in, and
// the lines (from 1) where it made it.
struct Cleaning {
  enum class Kind {
    kComposed,        // a letter and a combining mark became one letter (NFC)
    kHyphens,         // U+2010, U+2011, U+2012 and U+2212 became '-'
    kTrailingBlanks,  // blanks, tabs and no-break spaces at a line's end removed
    kLoneCr,          // a CR not followed by LF removed, as the quiz removes it
  };
  Kind kind;
  std::vector<long> lines;
};

struct Conversion {
  std::string bytes;                         // Windows-1251, CR LF line ends
  std::vector<Unconvertible> unconvertible;  // empty when the conversion is whole
  std::vector<Cleaning> cleanings;           // each kind once, in the order of Kind
};

// Decodes `bytes` in `encoding` (a byte-order mark is dropped), cleans each
// line (NFC, the hyphens, blanks at the end, lone CRs) and encodes the text
// in Windows-1251. Line ends are taken as the quiz reads them: LF and CR LF
// end a line and become CR LF, a CR alone is dropped. Every other character
// is kept, the last line's missing line end stays missing.
Conversion ToWindows1251(std::string_view bytes, Encoding encoding);

// Windows-1251 bytes for a UTF-8 terminal: the undefined byte 0x98 becomes
// U+FFFD, and a control character other than the tab its picture (U+2400 to
// U+2421), so that no byte of a binary file reaches the terminal raw.
std::string Printable(std::string_view cp1251_bytes);

// One code point as UTF-8.
std::string Utf8Of(char32_t character);

}  // namespace bank
