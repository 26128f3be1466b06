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
  EXPECT_EQ(cp1251::FromUtf8("a€ b\xE2\x88\x9E c\xFF"), "a\x88 b? c?");  // € is 0x88; ∞ is not held
  EXPECT_FALSE(cp1251::ToUtf8("x\x98").has_value());
}

TEST(Cp1251Case, LatinAndCyrillicLettersMatchAcrossCase) {
  EXPECT_TRUE(cp1251::EqualIgnoringCase("CHAPTER1.TXT", "chapter1.txt"));
  EXPECT_TRUE(cp1251::EqualIgnoringCase("ИМЯ.TXT"_cp1251, "имя.txt"_cp1251));
  EXPECT_TRUE(cp1251::EqualIgnoringCase("ЁЇІЎ"_cp1251, "ёїіў"_cp1251));
  EXPECT_FALSE(cp1251::EqualIgnoringCase("имя"_cp1251, "ими"_cp1251));
  EXPECT_FALSE(cp1251::EqualIgnoringCase("a", "ab"));
}

}  // namespace
