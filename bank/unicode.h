// The two pieces of Unicode knowledge that quiz-bank takes from the system
// instead of carrying its own tables: composing a text (NFC) and decoding
// the two 8-bit Russian code pages besides Windows-1251. One implementation
// per platform: utf8proc and iconv on Linux, NormalizeString and
// MultiByteToWideChar on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bank {

// `text` in Normalization Form C: a letter followed by combining marks
// becomes the one precomposed letter where Unicode has one (е + U+0308 is ё).
std::u32string ComposeNfc(std::u32string_view text);

enum class CodePage { kKoi8R, kCp866 };

// Every byte of `bytes` as the code page's character; nullopt when the
// system cannot decode the code page at all. Both code pages define all 256
// bytes.
std::optional<std::u32string> DecodeCodePage(std::string_view bytes, CodePage code_page);

}  // namespace bank
