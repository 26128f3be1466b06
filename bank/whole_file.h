// A file taken or put whole, by its host (UTF-8) path. Failures are the
// quiz's own: a files::FileError with the message of the quiz's message
// table for the failure code.
#pragma once

#include <string>
#include <string_view>

namespace bank {

// Every byte of the file, untranslated.
std::string ReadWholeFile(const std::string& path);

// Replaces the file with `bytes`, or creates it: the bytes go into a new
// file beside it, which then takes its name, so the old content stays whole
// until the new one is complete. A file without any write bit is refused
// like the quiz refuses it ("File access denied"); the new file keeps the
// old one's permissions.
void ReplaceWholeFile(const std::string& path, std::string_view bytes);

// The quiz's message with the full stop that its error box adds: one full
// stop after a last character above '.'.
std::string ShownMessage(const std::string& message);

}  // namespace bank
