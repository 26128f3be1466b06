// Lines as the system reads and routes them, for tests, fuzz targets and
// benchmarks: the reading loop's lines of a file, and recording doubles of
// what the file layer hands its callers (bank scans, headline, result labels).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/question_bank.h"
#include "files/title_and_record.h"
#include "text/cp1251.h"

namespace testing_support {

using Lines = std::vector<std::string>;

// Test data is written as UTF-8 and handed to the system as Windows-1251.
inline std::string T(const char* utf8) { return cp1251::FromUtf8(utf8); }

// The lines of `name` (Windows-1251) as the one reading loop delivers them.
Lines ReadLines(std::string_view name, files::Host& host = files::SystemHost());

// What a scan routed: each output on its own, and all of them in order with
// "Q:", "V:" and "L:" in front.
struct RecordingReceiver : files::QuestionReceiver {
  Lines questions, variants, log, all;
  void QuestionLine(const std::string& line) override {
    questions.push_back(line);
    all.push_back("Q:" + line);
  }
  void VariantLine(const std::string& line) override {
    variants.push_back(line);
    all.push_back("V:" + line);
  }
  void LogLine(const std::string& line) override {
    log.push_back(line);
    all.push_back("L:" + line);
  }
};

struct RecordingHeadline : files::Headline {
  Lines texts;
  void SetText(const std::string& text) override { texts.push_back(text); }
};

struct RecordingLabels : files::ResultLabels {
  std::vector<std::pair<int, std::string>> shown;
  void ShowLine(int number, const std::string& text) override { shown.emplace_back(number, text); }
};

}  // namespace testing_support
