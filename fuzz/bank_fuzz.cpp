// Both bank rules over arbitrary bytes. The first byte picks the question
// number of the numbered rule; the rest is the bank, a file in memory.
#include <functional>

#include "files/memory_host.h"
#include "files/question_bank.h"
#include "files/text_file.h"
#include "fuzz_support.h"

namespace {

// The properties' own side, kept out of the coverage (see fuzz_support.h).
// Both scans are fed each line as the reading loop gives it, so the bank is
// read once a run; they check each line as it is routed and keep counts
// only, so that a run allocates nothing of its own.

// The line being fed: its number from 0, and the line.
struct Feed {
  std::size_t number = 0;
  const std::string* line = nullptr;
};

struct FirstQuestionCheck : files::QuestionReceiver {
  const Feed& feed;
  std::size_t questions = 0, variants = 0;
  explicit FirstQuestionCheck(const Feed& feed) : feed(feed) {}
  [[clang::no_sanitize("coverage")]] void QuestionLine(const std::string& line) override {
    // The scan hands on the line it was fed; the same object needs no
    // comparison of bytes (which libFuzzer's memcmp hook would trace).
    fuzz_support::Check(questions == feed.number && (&line == feed.line || line == *feed.line),
                        "the first question's lines are the bank's first lines");
    ++questions;
  }
  [[clang::no_sanitize("coverage")]] void VariantLine(const std::string& /*line*/) override { ++variants; }
  [[clang::no_sanitize("coverage")]] void LogLine(const std::string& /*line*/) override {
    fuzz_support::Check(false, "the first-question rule writes no log");
  }
  [[clang::no_sanitize("coverage")]] void CheckAtEnd(std::size_t lines) const {
    fuzz_support::Check(questions + variants <= lines, "no line is routed twice");
  }
};

struct NumberedQuestionCheck : files::QuestionReceiver {
  int k;
  std::size_t questions = 0, log = 0;
  explicit NumberedQuestionCheck(int k) : k(k) {}
  [[clang::no_sanitize("coverage")]] void QuestionLine(const std::string& line) override {
    fuzz_support::Check(questions > 0 || files::HasNumberPrefix(line, k), "the block begins with its number");
    ++questions;
  }
  [[clang::no_sanitize("coverage")]] void VariantLine(const std::string& /*line*/) override {}
  [[clang::no_sanitize("coverage")]] void LogLine(const std::string& line) override {
    fuzz_support::Check(line == "sum1= 5", "every log line is sum1= 5");
    ++log;
  }
  [[clang::no_sanitize("coverage")]] void CheckAtEnd() const {
    fuzz_support::Check(log == questions, "one log line per question line");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static files::MemoryHost host;
  static std::string& bank = host.files[std::string(files::kBankName)];
  static const std::string log_line = "sum1= 5";
  int k = data[0];
  bank.assign(reinterpret_cast<const char*>(data + 1), size - 1);

  Feed feed;
  FirstQuestionCheck first(feed);
  files::FirstQuestionScan first_scan(first);
  NumberedQuestionCheck numbered(k);
  files::NumberedQuestionScan numbered_scan(k, log_line, numbered);
  auto feed_line = [&](const std::string& line) {
    feed.line = &line;
    first_scan.Line(line);
    numbered_scan.Line(line);
    ++feed.number;
  };
  // Handed by reference, which a std::function holds without allocating.
  files::ReadEveryLine(files::kBankName, std::ref(feed_line), host);
  first.CheckAtEnd(feed.number);
  numbered.CheckAtEnd();
  return 0;
}
