// The files of the current folder as the window tests handle them: names in
// Windows-1251, contents as raw bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

#include "tests/support/temp_folder.h"
#include "text/cp1251.h"

namespace testing_support {

inline QString HostFileName(std::string_view name_1251) {
  return QString::fromStdString(cp1251::ToUtf8(name_1251).value());
}

inline QByteArray Bytes(std::string_view text) { return {text.data(), static_cast<qsizetype>(text.size())}; }

inline bool PutFile(std::string_view name_1251, const QByteArray& bytes) {
  WriteBytes(HostName(name_1251),
             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return true;
}

// The bytes of a file, or "<missing>".
inline QByteArray FileBytes(const QString& host_name) {
  std::string name = host_name.toStdString();
  if (!FileExists(name)) return "<missing>";
  return Bytes(ReadBytes(name));
}

inline QByteArray FileBytes(std::string_view name_1251) { return FileBytes(HostFileName(name_1251)); }

}  // namespace testing_support
