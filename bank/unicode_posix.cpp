// Linux: NFC by utf8proc, the code pages by the C library's iconv.
#include <iconv.h>
#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "bank/encoding.h"
#include "bank/unicode.h"

namespace bank {

// Goes through UTF-8 because utf8proc takes and gives bytes: encode, compose, then decode again
// one code point at a time.
std::u32string ComposeNfc(std::u32string_view text) {
  std::string utf8;
  for (char32_t c : text) utf8 += Utf8Of(c);
  utf8proc_uint8_t* composed = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                         static_cast<utf8proc_ssize_t>(utf8.size()), &composed,
                                         static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return std::u32string(text);  // a code point utf8proc refuses: the text as it was
  // utf8proc_map allocated the buffer with malloc, so free is its match; the owner releases it on
  // both returns below.
  std::unique_ptr<utf8proc_uint8_t, void (*)(void*)> owner(composed, std::free);
  std::u32string out;
  for (utf8proc_ssize_t pos = 0; pos < length;) {
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t used = utf8proc_iterate(composed + pos, length - pos, &c);
    if (used <= 0) return std::u32string(text);
    out.push_back(static_cast<char32_t>(c));
    pos += used;
  }
  return out;
}

std::optional<std::u32string> DecodeCodePage(std::string_view bytes, CodePage code_page) {
  const char* name = code_page == CodePage::kKoi8R ? "KOI8-R" : "CP866";
  iconv_t converter = iconv_open("UTF-32LE", name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is iconv_open's failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Closes the converter on each return from here on, the failed conversion included.
  std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);
  std::string in(bytes);
  // A code page byte becomes one character, four bytes in UTF-32, so the output cannot run short:
  // 3 bytes in need 12 out.
  std::string out(in.size() * 4, '\0');
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  std::u32string text;
  for (std::size_t i = 0; i + 4 <= out.size() - out_left; i += 4) {
    // Through unsigned char, because a byte such as 0x90 in a signed char would spread its sign
    // over the upper bits.
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(out[i + k])); };
    // Lowest byte first, as UTF-32LE lays them out: 30 04 00 00 gives 0x30 | 0x04 << 8 = U+0430,
    // the letter а.
    text.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return text;
}

}  // namespace bank
