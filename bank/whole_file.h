// A file taken or put whole. Failures are the quiz's own: a files::FileError
// with the message of the quiz's message table for the failure code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bank {

// Every byte of the file named `name` (Windows-1251, as the quiz names its
// files), untranslated; found as the quiz finds it.
std::string ReadWholeFile(std::string_view name);

// Replaces the file at the host path `path` with `bytes`, or creates it: the
// bytes go into a new file beside it, which then takes its name, so the old
// content stays whole until the new one is complete on the disk. A file
// without any write bit is refused like the quiz refuses it ("File access
// denied"); the new file keeps the old one's permissions.
void ReplaceWholeFile(const std::string& path, std::string_view bytes);

// The host path of the entry of `folder` (a host path, UTF-8; the current
// folder by default) that the quiz would open for `name` (Windows-1251): the
// one whose name matches regardless of letter case, when there is exactly one.
std::optional<std::string> EntryFor(std::string_view name, const std::string& folder = ".");

// The quiz's message with the full stop that its error box adds: one full
// stop after a last character above '.'.
std::string ShownMessage(const std::string& message);

}  // namespace bank
