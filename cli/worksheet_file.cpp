// Reading and atomic writing of worksheet files with POSIX calls. The write
// goes through a temporary file in the same folder so that the rename
// replacing the original is atomic; the original is never opened for
// writing.
#include "cli/worksheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string ErrorText(int code) { return std::strerror(code); }

// Reads everything from `fd`; false with errno set on a read error.
bool ReadAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, so that replacing a symbolic link's target
// keeps the link.
std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Writes `content` into a new temporary file beside `target` with the
// target's permissions, flushed to the disk; returns its name, or "" with
// errno set.
std::string WriteTemporary(const std::string& target, const struct stat& info,
                           std::string_view content) {
  std::string name = Folder(target) + "/.texcalc-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) return "";
  name = buffer.data();
  const bool written =
      fchmod(fd, info.st_mode & 07777) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
  const int saved = errno;
  if (fchown(fd, info.st_uid, info.st_gid) != 0) {
    // Only root may give a file away; the content matters more than the owner.
  }
  if (close(fd) != 0 || !written) {
    const int code = written ? errno : saved;
    unlink(name.c_str());
    errno = code;
    return "";
  }
  return name;
}

// Renames the finished `temporary` (empty when writing it failed, with
// errno set) over `target`, and makes the rename durable.
bool RenameOver(const std::string& target, const std::string& temporary, std::string& error) {
  if (temporary.empty()) {
    error = ErrorText(errno);
    return false;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    error = ErrorText(errno);
    unlink(temporary.c_str());
    return false;
  }
  // The content is complete either way; this keeps the new name after a crash.
  const int folder = open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace

Worksheet ParseWorksheet(std::string_view bytes) {
  Worksheet sheet;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    sheet.byteOrderMark = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  bool endSeen = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      sheet.text += bytes[i];
      continue;
    }
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (!endSeen) sheet.lineEnd = crlf ? "\r\n" : std::string(1, bytes[i]);
    endSeen = true;
    if (crlf) ++i;
    sheet.text += '\n';
  }
  if (!sheet.text.empty() && sheet.text.back() == '\n') {
    sheet.text.pop_back();
    sheet.finalNewline = true;
  }
  return sheet;
}

std::string FormatWorksheet(std::string_view text, const Worksheet& shape) {
  std::string out = shape.byteOrderMark ? std::string(kByteOrderMark) : "";
  for (const char c : text) {
    if (c == '\n')
      out += shape.lineEnd;
    else
      out += c;
  }
  if (shape.finalNewline) out += shape.lineEnd;
  return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string content;
  struct stat info {};
  if (fd < 0) {
    error = ErrorText(errno);
    return std::nullopt;
  }
  bool ok = fstat(fd, &info) == 0;
  if (ok && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  ok = ok && ReadAll(fd, content);
  const int code = errno;
  if (!standardInput) close(fd);
  if (!ok) {
    error = ErrorText(code);
    return std::nullopt;
  }
  return content;
}

bool ReplaceFileContent(const std::string& path, std::string_view content, std::string& error) {
  const std::string target = ResolvedPath(path);
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) {
    error = ErrorText(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
    error = ErrorText(EACCES) + " (the file is read-only)";
    return false;
  }
  return RenameOver(target, WriteTemporary(target, info, content), error);
}

bool WriteFileContent(const std::string& path, std::string_view content, std::string& error) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 || errno != ENOENT) {
    return ReplaceFileContent(path, content, error);
  }
  const mode_t mask = umask(0);
  umask(mask);
  info.st_mode = static_cast<mode_t>(0666 & ~mask);
  info.st_uid = getuid();
  info.st_gid = getgid();
  return RenameOver(path, WriteTemporary(path, info, content), error);
}

}  // namespace cli
