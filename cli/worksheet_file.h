// Worksheet files: reading them whatever their line endings, and writing
// results back without ever leaving a file half-written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// A worksheet as read from bytes: its lines joined by line feeds, and what
// is needed to write it back in the same shape.
struct Worksheet {
  std::string text;            // lines joined by LF; no byte-order mark, no final newline
  std::string lineEnd = "\n";  // the first line ending of the file: LF, CRLF or CR
  bool byteOrderMark = false;
  bool finalNewline = false;
};

// Splits bytes into lines at LF, CRLF or a lone CR; a UTF-8 byte-order mark
// at the start is skipped.
Worksheet ParseWorksheet(std::string_view bytes);

// The lines of `text` (joined by LF) in the shape of `shape`: its line
// ending, its byte-order mark and its final newline.
std::string FormatWorksheet(std::string_view text, const Worksheet& shape);

// The whole content of `path`, or of standard input for "-". On failure,
// nothing, with `error` telling why ("No such file or directory").
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error);

// Replaces the content of `path` by `content` atomically: the content goes
// to a temporary file beside it, which is flushed to the disk and renamed
// over the file. On failure the file is as it was, the temporary file is
// removed, and `error` tells why. A file without any write permission is
// refused, also for root.
bool ReplaceFileContent(const std::string& path, std::string_view content, std::string& error);

// As ReplaceFileContent, and creates the file (with the permissions the
// umask allows) when it does not exist.
bool WriteFileContent(const std::string& path, std::string_view content, std::string& error);

}  // namespace cli
