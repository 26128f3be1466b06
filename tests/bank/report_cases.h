// The tables of banks for the report's rules and for import's cleaning: the
// bytes of a teacher's file, the exit code, and lines the report must hold.
#pragma once

#include <iconv.h>

#include <string>
#include <vector>

#include "bank_files.h"

namespace bank_testing {

// `bytes` converted from one code page to another by the C library.
inline std::string Recoded(const std::string& bytes, const char* from, const char* to) {
  // iconv_open takes the target code page first, the reverse of this function's parameters.
  iconv_t converter = iconv_open(to, from);
  // iconv wants pointers to non-const characters, so it works on a copy of the input.
  std::string in = bytes;
  // Four output bytes for each input byte is ample room for the recoding done here, where one code
  // page of single bytes is turned into another.
  std::string out(bytes.size() * 4, '\0');
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  // Moves both pointers forward and lowers both counts by what it has read and written, so
  // afterwards out_left is the unused part of the buffer.
  iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  // Cuts off the unused part: 10 bytes of input give a buffer of 40, and if 10 are written,
  // out_left is 30 and 10 remain.
  out.resize(out.size() - out_left);
  return out;
}

// The sound bank in Windows-1251 up to line `last` (from 1), with its line ends.
inline std::string BankUpTo(long last) {
  // Kept in a variable because both iterators below must come from the same list.
  Lines lines = SoundBank();
  // Counting from 1 makes `last` the end position as it stands: 12 takes the elements 0 to 11. It
  // must not exceed the number of lines.
  return Bank(Lines(lines.begin(), lines.begin() + last));
}

// The sound bank in Windows-1251 from line `first` (from 1) on.
inline std::string BankFrom(long first) {
  Lines lines = SoundBank();
  return Bank(Lines(lines.begin() + first - 1, lines.end()));
}

// What `check` reports: an error is what makes the pupil see something
// other than the teacher wrote or keeps the test from being taken or scored
// as meant (exit 1); a warning is harmless (exit 0).
inline std::vector<BankCase> ReportRuleCases() {
  // It has 26 lines, the last of them the empty line that ends question 5; the line numbers
  // expected below rest on this.
  std::string sound = Bank(SoundBank());
  std::string unended = BankUpTo(25);
  return {
      {"variants lettered 1) to 3)",
       Bank(Replaced(11, "3) 2", Replaced(10, "2) 16", Replaced(9, "1) 8")))),
       1,
       {"  строка 9: В вопросе 2 варианты «1)», «2)», «3)» помечены не буквами а–д, а клетки ученика — а–д: "
        "ученик не поймёт, какую клетку отметить",
        "Ошибок: 1, предупреждений: 0. Исправьте ошибки и проверьте файл снова."}},
      {"variant lettered е)",
       Bank(Replaced(5, "е) принтер")),
       1,
       {"  строка 5: В вопросе 1 варианты «е)» помечены не буквами а–д"}},
      {"correct variant missing",
       Bank(Removed(5, Removed(6))),
       1,
       {"  строка 1: Среди вариантов вопроса 1 нет варианта «г)», а верным тест считает ответ г: ученик не "
        "увидит верного ответа."}},
      {"latin letter in a prefix",
       Bank(Replaced(9, "a) 8")),
       1,
       {"  строка 9: Вариант «a)»: буква «a» латинская, а клетки ученика помечены русскими буквами а–д",
        "Ошибок: 1, предупреждений: 0."}},
      {"no-break space after the colon",
       Bank(Replaced(1, "1. Какое устройство выводит текст на бумагу? Выберите ответ:\u00A0")),
       1,
       {"  строка 1: Строка кончается двоеточием, но после него стоит невидимый символ (неразрывный пробел), "
        "а "
        "тест ищет двоеточие в самом конце строки"}},
      {"no-break space line between questions",
       Bank(Replaced(12, "\u00A0")),
       1,
       {"  строка 13: Строка начинает вопрос 3, но ученик увидит её и в вопросе 2: вопрос 2 не закончен "
        "пустой "
        "строкой перед ней. Если строка начинает вопрос 3, вставьте перед ней пустую строку; если она "
        "относится "
        "к вопросу 2, не начинайте её с «3.». Строка 12 выглядит пустой, но в ней есть невидимые символы "
        "(неразрывный пробел) и пустой не считается: удалите их."}},
      {"no-break space before a variant",
       Bank(Replaced(10, "\u00A0б) 16")),
       1,
       {"  строка 10: Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса 2: вариант не "
        "должен начинаться с пробела, а в начале строки стоит неразрывный пробел."}},
      {"no-break space before a question number",
       Bank(Replaced(13, "\u00A03. Какая единица самая большая?")),
       1,
       {"  строка 13: Вопроса 3 нет: эта строка похожа на его начало, но тест её не узнаёт. Начните строку с "
        "«3.»: номер без нуля впереди, сразу за ним точка, перед номером — только пробелы. Перед номером "
        "стоит "
        "неразрывный пробел."}},
      {"ctrl+z after question 5",
       sound + "\x1A" + Bank({"Черновик:", "6. Запасной вопрос"}),
       0,
       {"  строка 27: В начале строки стоит байт 0x1A (Ctrl+Z): тест считает его концом файла и не читает "
        "строки 27–28, но ученик их и так не увидел бы.",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."}},
      {"ctrl+z inside the test",
       BankUpTo(12) + "\x1A" + BankFrom(13),
       1,
       {"Кодировка: Windows-1251; строк: 12", "Вопрос 3: нет, ученик увидит пустые поля",
        "  строка 13: В начале строки стоит байт 0x1A (Ctrl+Z): тест считает его концом файла и не читает "
        "строки 13–26. Удалите этот символ."}},
      {"ctrl+z before the last variant",
       BankUpTo(24) + "\x1A" + Bank({"в) 101", ""}),
       1,
       {"  строка 25: В начале строки стоит байт 0x1A (Ctrl+Z)"}},
      {"ctrl+z alone after the last line", sound + "\x1A", 0, {"Ошибок: 0, предупреждений: 0."}},
      {"question 5 not ended by an empty line",
       unended,
       0,
       {"  строка 25: Вопрос 5 не закончен пустой строкой. Добавьте пустую строку в конец файла. Ученик "
        "увидит "
        "вопрос как надо.",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."}},
      {"last line without a line end",
       unended.substr(0, unended.size() - 2),
       0,
       {"  строка 25: Вопрос 5 не закончен пустой строкой.", "Ошибок: 0, предупреждений: 1."}},
      {"question 5 ended by blanks",
       Bank(Replaced(26, " ")),
       0,
       {"  строка 26: Вопрос 5 не закончен пустой строкой: последняя строка состоит из одних пробелов"}},
      {"question 3 last and not ended",
       BankUpTo(16),
       1,
       {"  строка 16: Вопрос 3 не закончен пустой строкой. Добавьте пустую строку в конец файла.",
        "Вопрос 5: нет, ученик увидит пустые поля"}},
      {"binary file without NUL bytes",
       "\x7F"
       "ELF\x01\x02\x1B[31m\r\n\x07\x08:\r\n\r\n",
       1,
       {"     1 | ␡ELF␁␂␛[31m", "     2 | ␇␈:"}},
  };
}

// The title file: a headline longer than the welcome window shows.
inline std::vector<BankCase> TitleRuleCases() {
  // A title that is too long is only a warning, so each case exits with 0. The limit is 840
  // pixels: the design-time headline of 463 pixels, written twice, gives 926 and is reported. The
  // single-ampersand title draws the first 30 characters of the long one, of which 32 are visible,
  // so it fits as long as the ampersands add no width. After the headline the Ctrl+Z hides just
  // one line, so the message says "this line" and gives no range.
  return {
      {"title that fits", Bank({"Контрольная по информатике"}), 0, {"Ошибок: 0, предупреждений: 0."}},
      {"title too long",
       Bank({"Итоговая контрольная работа по информатике за первую четверть"}),
       0,
       {"  строка 1: Заголовок не помещается в окно приветствия: его ширина 1625 пикселей (Arial 48, "
        "жирный), "
        "а на экране 1024 × 768 от его начала до края окна 840. Видны первые 32 символов из 61, до «Итоговая "
        "контрольная работа по и»; остальное ученик увидит, только прокрутив окно. Сократите заголовок до 32 "
        "символов."}},
      // The layout gives the design-time headline as 463 pixels wide.
      {"the design-time headline twice",
       Bank({"проегононголмпгнгпроегононголмпгнг"}),
       0,
       {"  строка 1: Заголовок не помещается в окно приветствия: его ширина 926 пикселей"}},
      // A single '&' only underlines the next letter; "&&" draws one '&'.
      {"single ampersands are not drawn",
       Bank({"&Итоговая &контрольная &работа &по"}),
       0,
       {"Ошибок: 0, предупреждений: 0."}},
      {"a double ampersand draws one",
       Bank({"Контрольная работа по &&информатике"}),
       0,
       {"  строка 1: Заголовок не помещается в окно приветствия: его ширина 938 пикселей"}},
      {"ctrl+z after the headline",
       Bank({"Проверь себя"}) + "\x1A" + Bank({"Старый заголовок"}),
       0,
       {"  строка 2: В начале строки стоит байт 0x1A (Ctrl+Z): тест считает его концом файла и не читает эту "
        "строку, но ученик её и так не увидел бы."}},
  };
}

// A teacher's file imported into a folder without a bank: the exit code,
// the report's lines, and the bytes written (nothing when empty).
struct CleaningCase {
  // Names the case in the test's output.
  const char* name;
  std::string bytes;
  // 0 when the written bank has at most warnings, 1 when it is written but has errors, 2 when the
  // text cannot be converted.
  int exit_code;
  std::vector<std::string> report_lines;
  // In Windows-1251 with CR LF line ends, whatever the code page of the input.
  std::string written;
};
// GoogleTest finds this through the namespace of its argument, so it has to stay in the same
// namespace as CleaningCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const CleaningCase& cleaning_case, std::ostream* out) { *out << cleaning_case.name; }

inline std::vector<CleaningCase> CleaningCases() {
  // Both an input to recode and the expected result: a case that ends in `sound` shows that import
  // restored the bank byte for byte.
  std::string sound = Bank(SoundBank());
  // The source is Windows-1251 each time, because Bank builds its bytes in it; only the target
  // differs.
  auto recoded = [](const std::string& cp1251_bytes, const char* code_page) {
    return Recoded(cp1251_bytes, "WINDOWS-1251", code_page);
  };
  return {
      {"decomposed ё",
       Utf8(Replaced(3, "б) сканер е\u0308ще")),
       0,
       {"     3 | б) сканер ёще",
        "  При преобразовании буквы, набранные двумя символами (буква и надстрочный знак, например «е» и "
        "«¨»), "
        "собраны в одну букву (NFC), как их и видит ученик (строка 3).",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."},
       Bank(Replaced(3, "б) сканер ёще"))},
      {"hyphens and the minus sign",
       Utf8(Replaced(11, "в) \u22122", Replaced(10, "б) 1\u20106", Replaced(9, "а) 8\u2011\u20128")))),
       0,
       {"  При преобразовании неразрывные и другие особые дефисы и знак минус (U+2010, U+2011, U+2012, "
        "U+2212) "
        "заменены обычным дефисом «-», которого Windows-1251 не лишена (строки 9, 10, 11)."},
       Bank(Replaced(11, "в) -2", Replaced(10, "б) 1-6", Replaced(9, "а) 8--8"))))},
      {"blanks after the colon and elsewhere, reported once",
       Utf8(Replaced(14, "а) байт\t",
                     Replaced(1, "1. Какое устройство выводит текст на бумагу? Выберите ответ: \u00A0"))),
       0,
       {"  При преобразовании пробелы, табуляции и неразрывные пробелы в конце строк удалены: там они не "
        "видны и "
        "только мешают правилу двоеточия (строки 1, 14).",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."},
       sound},
      {"lone CR",
       cp1251::FromUtf8("1. Вопрос:\r\nа) клавиатура\rб) сканер\r\n"),
       1,
       {"     2 | а) клавиатураб) сканер",
        "  При преобразовании одиночные символы CR (возврат каретки без перевода строки) удалены, как их "
        "пропускает и тест; если там должна начинаться новая строка, разбейте строку в исходном файле "
        "(строка 2)."},
       cp1251::FromUtf8("1. Вопрос:\r\nа) клавиатураб) сканер\r\n")},
      {"KOI8-R", recoded(sound, "KOI8-R"), 0, {"Прочитан in.txt (KOI8-R), записан Chapter1.txt"}, sound},
      {"CP866", recoded(sound, "CP866"), 0, {"Прочитан in.txt (CP866 (DOS)), записан Chapter1.txt"}, sound},
      {"character without a Windows-1251 form",
       Utf8(Replaced(10, "б) 2×8")),
       2,
       {"quiz-bank: in.txt: строка 10, столбец 5: символа «×» (знак умножения, U+00D7) нет в Windows-1251. "
        "Замените его.",
        "quiz-bank: Ничего не записано."},
       ""},
  };
}

}  // namespace bank_testing
