/*
 * Guesses the encoding of a text and rewrites it as Windows-1251. Detect looks for a byte order
 * mark, then for zero bytes, then at how much of the text forms UTF-8, and lets LetterScore weigh
 * the single-byte code pages when too little does. ToWindows1251 turns the whole text into code
 * points through DecodedText, then cleans and encodes it line by line, collecting what has no
 * Windows-1251 byte. Throughout, kUndecodable takes the place of a character that the bytes do not
 * form. Printable and Utf8Of go the other way and make UTF-8 for people to read.
 */
#include "bank/encoding.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "bank/unicode.h"
#include "text/cp1251.h"

namespace bank {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr unsigned char kUndefinedByte = 0x98;

long LineAt(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<long>(
                 std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// One UTF-8 sequence at bytes[pos], moving pos past it: its code point, or
// kUndecodable for a malformed, overlong or surrogate sequence.
char32_t NextUtf8Character(std::string_view bytes, std::size_t& pos) {
  std::size_t start = pos;
  // The callers loop until `pos` reaches the end, so this call has to move `pos` on even when it
  // finds no character.
  auto character = cp1251::NextUtf8(bytes, pos);
  if (!character) return kUndecodable;
  // The number of bytes used sets the least value allowed: C0 AF would spend two bytes on 0x2F,
  // which is below 0x80, so it is overlong.
  bool overlong = pos - start > 1 && *character < (pos - start == 2   ? 0x80U
                                                   : pos - start == 3 ? 0x800U
                                                                      : 0x10000U);
  bool surrogate = *character >= 0xD800 && *character <= 0xDFFF;
  if (overlong || surrogate || *character > 0x10FFFF) return kUndecodable;
  return *character;
}

// The code points of a text, one at a time, whatever its encoding.
class Decoder {
 public:
  Decoder(std::string_view bytes, Encoding encoding) : bytes_(bytes), encoding_(encoding) {
    if (encoding == Encoding::kUtf8WithMark) pos_ = kUtf8Mark.size();
    if (encoding == Encoding::kUtf16Le || encoding == Encoding::kUtf16Be) pos_ = 2;  // either mark
  }

  bool AtEnd() const { return pos_ >= bytes_.size(); }

  char32_t Next() {
    switch (encoding_) {
      case Encoding::kUtf8:
      case Encoding::kUtf8WithMark:
      case Encoding::kDamagedUtf8: return NextUtf8Character(bytes_, pos_);
      case Encoding::kUtf16Le:
      case Encoding::kUtf16Be: return NextUtf16();
      case Encoding::kWindows1251:
      case Encoding::kKoi8R:
      case Encoding::kCp866:
      case Encoding::kNotText: break;
    }
    // One byte, one character, by the Windows-1251 table. DecodedText sends KOI8-R and CP866 to
    // DecodeCodePage, so they must not be given to a Decoder.
    auto character = cp1251::ToUnicode(static_cast<unsigned char>(bytes_[pos_++]));
    return character ? *character : kUndecodable;
  }

 private:
  char32_t Unit() {
    if (bytes_.size() - pos_ < 2) {
      pos_ = bytes_.size();
      return kUndecodable;  // an odd byte at the end
    }
    auto first = static_cast<unsigned char>(bytes_[pos_]);
    auto second = static_cast<unsigned char>(bytes_[pos_ + 1]);
    pos_ += 2;
    // The bytes 10 04 in little endian and 04 10 in big endian both give U+0410.
    return encoding_ == Encoding::kUtf16Le ? (second << 8 | first) : (first << 8 | second);
  }

  char32_t NextUtf16() {
    char32_t unit = Unit();
    if (unit == kUndecodable || unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit > 0xDBFF || AtEnd()) return kUndecodable;  // a low surrogate alone
    std::size_t low_pos = pos_;
    char32_t low = Unit();
    if (low < 0xDC00 || low > 0xDFFF) {
      pos_ = low_pos;  // the next unit is a character of its own
      return kUndecodable;
    }
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }

  std::string_view bytes_;
  Encoding encoding_;
  std::size_t pos_ = 0;
};

// The whole text as code points; kUndecodable for what does not decode.
std::u32string DecodedText(std::string_view bytes, Encoding encoding) {
  if (encoding == Encoding::kKoi8R || encoding == Encoding::kCp866) {
    auto text = DecodeCodePage(bytes, encoding == Encoding::kKoi8R ? CodePage::kKoi8R : CodePage::kCp866);
    if (text) return *text;
    // One mark for each byte, so that LetterScore charges its penalty for them all and Detect does
    // not choose this code page.
    return std::u32string(bytes.size(), kUndecodable);
  }
  std::u32string text;
  Decoder decoder(bytes, encoding);
  while (!decoder.AtEnd()) text.push_back(decoder.Next());
  return text;
}

// How often each letter а to я occurs in Russian prose, per ten thousand
// letters (the usual table of a large corpus, rounded).
constexpr std::array<long, 32> kLetterFrequency = {801, 159, 454, 170,  298, 845, 94,  165, 735, 121, 349,
                                                   440, 321, 670, 1097, 281, 473, 547, 626, 262, 26,  97,
                                                   48,  144, 73,  36,   4,   190, 174, 32,  64,  201};
// A character no Russian text holds: worth more than any letter, so that a
// reading which turns letters into pseudographics loses.
constexpr long kForeignPenalty = 1200;

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kWindows1251: return "Windows-1251";
    case Encoding::kUtf8: return "UTF-8";
    case Encoding::kUtf8WithMark: return "UTF-8 с меткой порядка байтов (BOM)";
    case Encoding::kUtf16Le: return "UTF-16 LE с меткой порядка байтов (BOM)";
    case Encoding::kUtf16Be: return "UTF-16 BE с меткой порядка байтов (BOM)";
    case Encoding::kDamagedUtf8: return "UTF-8 с испорченными символами";
    case Encoding::kKoi8R: return "KOI8-R";
    case Encoding::kCp866: return "CP866 (DOS)";
    case Encoding::kNotText: return "не текст (нулевые байты)";
  }
  return "";
}

Detection Detect(std::string_view bytes) {
  // The marks come before the search for zero bytes, because UTF-16 text holds a zero byte in each
  // ASCII character.
  if (bytes.starts_with(kUtf8Mark)) return {Encoding::kUtf8WithMark, 1};
  if (bytes.starts_with(kUtf16LeMark)) return {Encoding::kUtf16Le, 1};
  if (bytes.starts_with(kUtf16BeMark)) return {Encoding::kUtf16Be, 1};
  if (auto nul = bytes.find('\0'); nul != std::string_view::npos)
    return {Encoding::kNotText, LineAt(bytes, nul)};

  // Only sequences that begin with a byte of 0x80 or more are counted; ASCII says nothing about
  // which of these encodings was used.
  long decoding = 0;
  long failing = 0;
  std::size_t first_decoding = 0;
  std::size_t first_failing = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t start = pos;
    if (NextUtf8Character(bytes, pos) == kUndecodable) {
      if (failing++ == 0) first_failing = start;
    } else if (decoding++ == 0) {
      first_decoding = start;
    }
  }
  if (decoding > 0 && failing == 0) return {Encoding::kUtf8, LineAt(bytes, first_decoding)};
  // With five sequences that decode and two that fail the text is damaged UTF-8; with two and five
  // it goes on to the code pages.
  if (decoding > 0 && decoding >= failing) return {Encoding::kDamagedUtf8, LineAt(bytes, first_failing)};
  if (failing > 0) {
    Encoding best = Encoding::kWindows1251;
    long best_score = LetterScore(DecodedText(bytes, Encoding::kWindows1251));
    for (auto other : {Encoding::kKoi8R, Encoding::kCp866}) {
      long score = LetterScore(DecodedText(bytes, other));
      // Strictly greater, so Windows-1251 wins a tie.
      if (score > best_score) {
        best = other;
        best_score = score;
      }
    }
    if (best != Encoding::kWindows1251) return {best, LineAt(bytes, first_failing)};
  }
  auto undefined = bytes.find(static_cast<char>(kUndefinedByte));
  return {Encoding::kWindows1251, undefined == std::string_view::npos ? 0 : LineAt(bytes, undefined)};
}

// Adds the frequency of each Russian letter and takes off the penalty for a character Windows-1251
// lacks; other characters count nothing. "да" scores 298 + 801 = 1099, and one box-drawing
// character beside it brings that down to -101.
long LetterScore(std::u32string_view text) {
  long score = 0;
  for (char32_t c : text) {
    if (c < 0x80) continue;
    // Capitals А to Я lie 0x20 below their small letters. Ё and ё lie outside both ranges, so they
    // are handled apart.
    char32_t lower = c >= 0x0410 && c <= 0x042F ? c + 0x20 : c == 0x0401 ? 0x0451 : c;
    if (lower >= 0x0430 && lower <= 0x044F) {
      score += kLetterFrequency[lower - 0x0430];
    } else if (lower == 0x0451) {
      score += kLetterFrequency[5];  // ё, written as е in most texts
    } else if (c == kUndecodable || !cp1251::FromUnicode(c)) {
      score -= kForeignPenalty;
    }
  }
  return score;
}

Conversion ToWindows1251(std::string_view bytes, Encoding encoding) {
  std::u32string text = DecodedText(bytes, encoding);
  Conversion result;
  result.bytes.reserve(bytes.size());
  // One list of lines for each Cleaning::Kind, indexed by its value, so a new kind needs a longer
  // array.
  std::array<std::vector<long>, 4> changed;
  auto note = [&](Cleaning::Kind kind, long line) {
    auto& lines = changed[static_cast<std::size_t>(kind)];
    // Lines are noted in rising order, so comparing with the last one is enough to list each line
    // once.
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  };
  long line = 1;
  // The loop ends at the piece that no LF closes. After a final LF that piece is empty and adds
  // nothing.
  for (std::size_t pos = 0;; ++line) {
    std::size_t end = text.find(U'\n', pos);
    bool ended = end != std::u32string::npos;
    std::u32string_view raw = std::u32string_view(text).substr(pos, (ended ? end : text.size()) - pos);
    // A CR before the LF belongs to the line end; any other CR is dropped,
    // as the quiz's reader drops it.
    std::u32string content;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != U'\r') {
        content.push_back(raw[i]);
      } else if (!(ended && i + 1 == raw.size())) {
        // In "ab\r\r\n" the first CR is dropped and noted, while the second belongs to the line
        // end.
        note(Cleaning::Kind::kLoneCr, line);
      }
    }
    bool decodes = content.find(kUndecodable) == std::u32string::npos;
    // A line with undecodable places is not composed; it will be reported as unconvertible in any
    // case.
    std::u32string clean = decodes ? ComposeNfc(content) : content;
    if (clean != content) note(Cleaning::Kind::kComposed, line);
    for (char32_t& c : clean) {
      // These hyphens and the minus sign have no Windows-1251 byte. The en and em dashes have one,
      // so they are left alone.
      if (c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2212) {
        c = U'-';
        note(Cleaning::Kind::kHyphens, line);
      }
    }
    std::size_t kept = clean.find_last_not_of(U" \t\u00A0");
    // A line of nothing but blanks is cut to an empty one.
    kept = kept == std::u32string::npos ? 0 : kept + 1;
    if (kept < clean.size()) {
      clean.resize(kept);
      note(Cleaning::Kind::kTrailingBlanks, line);
    }
    // Columns count the characters of the cleaned line, so they can differ from those of the input
    // where a CR was dropped or letters were composed.
    long column = 1;
    for (char32_t c : clean) {
      auto byte = c == kUndecodable ? std::nullopt : cp1251::FromUnicode(c);
      if (byte) {
        result.bytes.push_back(static_cast<char>(*byte));
      } else {
        result.unconvertible.push_back({line, column, c});
      }
      ++column;
    }
    if (!ended) break;
    // Both LF and CR LF come out as CR LF; a last line without a line end stays without one.
    result.bytes += "\r\n";
    pos = end + 1;
  }
  for (std::size_t kind = 0; kind < changed.size(); ++kind) {
    if (!changed[kind].empty())
      result.cleanings.push_back({static_cast<Cleaning::Kind>(kind), changed[kind]});
  }
  return result;
}

// Control characters become their Unicode pictures: 0x01 turns into U+2401 and 0x7F into U+2421. A
// tab stays, but CR and LF are replaced as well.
std::string Printable(std::string_view cp1251_bytes) {
  std::string out;
  // UTF-8 puts bytes below 0x80 only for ASCII, so the controls are found byte by byte.
  auto add = [&out](const std::string& utf8) {
    for (char c : utf8) {
      auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
        out += Utf8Of(byte == 0x7F ? 0x2421 : 0x2400 + byte);
      } else {
        out.push_back(c);
      }
    }
  };
  std::size_t start = 0;
  while (true) {
    std::size_t end = cp1251_bytes.find(static_cast<char>(kUndefinedByte), start);
    // The text is cut at each 0x98, the one byte without a character, so every piece converts and
    // the result can be dereferenced. When none is left, the length is larger than the rest and
    // substr stops at the end.
    add(*cp1251::ToUtf8(cp1251_bytes.substr(start, end - start)));
    if (end == std::string_view::npos) return out;
    out += Utf8Of(0xFFFD);
    start = end + 1;
  }
}

// The value is not checked, so pass a real code point, not kUndecodable. For й, U+0439, the upper
// bits give 0xC0 | 0x10 = D0 and the lower six 0x80 | 0x39 = B9.
std::string Utf8Of(char32_t character) {
  std::string out;
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (character >> 6)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else if (character < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (character >> 12)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (character >> 18)));
    out.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
  return out;
}

}  // namespace bank
