// The names by which a report calls a character that has no Windows-1251
// form, in Russian, so that a teacher can find it in the line.
#pragma once

#include <string>

namespace bank {

// The character's own name for those that editors and teachers' sources
// slip in most often, otherwise the kind of character it is ("латинская
// буква с диакритическим знаком", "эмодзи" ...); always followed by its
// code point, as in "знак умножения, U+00D7".
std::string CharacterName(char32_t character);

}  // namespace bank
