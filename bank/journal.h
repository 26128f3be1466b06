// The class journal on the teacher's side:
//   quiz-bank journal [FOLDER]
//       starts a journal: an empty Журнал.csv in FOLDER (the current folder by
//       default), into which the quiz then appends a row per finished test;
//       a journal already there is left as it is
//   quiz-bank results [-o FILE] FOLDER...
//       gathers the journals of the lesson folders into one table, shown on
//       the terminal and written to FILE (Итоги.csv in the current folder by
//       default) as a CSV like the journal's, with the folder in front
// Exit codes as for the other commands: 0 done, 1 done with problems (a
// folder without a journal, a journal read only in part), 2 nothing written.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace bank {

// The usage lines of the two commands, for the tool's usage text.
extern const std::string_view kJournalUsage;

// `args` are the words after the command's name.
int StartJournal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int GatherResults(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bank
