/*
 * Pins down how text moves between Windows-1251 bytes, UTF-8 and UTF-16, and how bytes compare
 * when case is ignored. Tables of input and expected result go through one function at a time. The
 * first test holds the _cp1251 literals against bytes written out by hand, because later tables
 * rely on those literals for their own bytes.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251Literal, SystemTextsAreTheirWindows1251Bytes) {
  struct Case {
    std::string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"габав"_cp1251, "\xE3\xE0\xE1\xE0\xE2"},
      {"Имя.txt"_cp1251, "\xC8\xEC\xFF.txt"},
      {"Промежуток.txt"_cp1251, "\xCF\xF0\xEE\xEC\xE5\xE6\xF3\xF2\xEE\xEA.txt"},
      {"Ёё №"_cp1251, "\xA8\xB8 \xB9"},
      {"Chapter1.txt"_cp1251, "Chapter1.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.bytes);
}

// Takes 254 bytes to UTF-8 and back: zero is left out, and so is 0x98, a single one of which would
// leave ToUtf8 without a result.
TEST(Cp1251Conversion, RoundTripsEveryDefinedByte) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != 0x98) all.push_back(static_cast<char>(byte));
  }
  auto utf8 = cp1251::ToUtf8(all);
  ASSERT_TRUE(utf8.has_value());
  EXPECT_EQ(cp1251::FromUtf8(*utf8), all);
}

TEST(Cp1251Conversion, UnholdableTextBecomesReplacement) {
  // The three bytes of ∞ give one question mark, not three; 0xFF, which never occurs in valid
  // UTF-8, gives one as well.
  EXPECT_EQ(cp1251::FromUtf8("a€ b\xE2\x88\x9E c\xFF"), "a\x88 b? c?");  // € is 0x88; ∞ is not held
  EXPECT_FALSE(cp1251::ToUtf8("x\x98").has_value());
}

// The screen's text on both window systems: what a control shows for bytes,
// and the bytes it gives back.
TEST(Cp1251Screen, BytesShowAsTheirCharactersAndTheUndefinedByteAsAQuestionMark) {
  struct Case {
    std::string_view bytes;
    std::u16string_view shown;
  };
  // Unlike ToUtf8, which returns no value for 0x98, ToUtf16 carries on past it.
  const Case cases[] = {
      {"Иванов Пётр"_cp1251, u"Иванов Пётр"},
      {"a\x88 \xB9", u"a€ №"},
      {"x\x98y", u"x?y"},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(cp1251::ToUtf16(c.bytes), c.shown) << c.bytes;
}

TEST(Cp1251Screen, ScreenTextComesBackAsBytesWithAQuestionMarkForWhatTheCodePageLacks) {
  struct Case {
    std::u16string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {u"Иванов Пётр", "Иванов Пётр"_cp1251},
      {u"€∞", "\x88?"},
      {u"\U0001F600!", "?!"},     // a pair of surrogates is one character
      {u"\xD800x\xDC00", "?x?"},  // lone surrogates
      {u"\x0098", "?"},           // the code point that the undefined byte would be
  };
  for (const auto& c : cases) EXPECT_EQ(cp1251::FromUtf16(c.text), c.bytes);
}

// What a one-line edit box keeps of typed or pasted text.
TEST(Cp1251Screen, OneLineEndsAtTheFirstLineBreakAndHoldsOnlyTheCodePage) {
  struct Case {
    std::u16string_view typed;
    std::u16string_view kept;
  };
  const Case cases[] = {
      {u"Иванов", u"Иванов"}, {u"Иванов\r\nПётр", u"Иванов"},
      {u"a\nb", u"a"},        {u"a\rb", u"a"},
      {u"a\u2028b", u"a"},    {u"a\u2029b", u"a"},
      {u"\nb", u""},          {u"∞ 7б", u"? 7б"},
      {u"\U0001F600", u"?"},  {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(cp1251::KeptOnOneLine(c.typed), c.kept);
}

TEST(Cp1251Case, LatinAndCyrillicLettersMatchAcrossCase) {
  EXPECT_TRUE(cp1251::EqualIgnoringCase("CHAPTER1.TXT", "chapter1.txt"));
  EXPECT_TRUE(cp1251::EqualIgnoringCase("ИМЯ.TXT"_cp1251, "имя.txt"_cp1251));
  // These letters lie outside the block where the cases are 0x20 apart: Ё and ё are 0xA8 and 0xB8,
  // І and і are 0xB2 and 0xB3, so no single offset matches them.
  EXPECT_TRUE(cp1251::EqualIgnoringCase("ЁЇІЎ"_cp1251, "ёїіў"_cp1251));
  EXPECT_FALSE(cp1251::EqualIgnoringCase("имя"_cp1251, "ими"_cp1251));
  EXPECT_FALSE(cp1251::EqualIgnoringCase("a", "ab"));
}

}  // namespace
