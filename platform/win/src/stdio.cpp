/*
 * Gives Windows-style file calls on top of POSIX stdio. _wfopen opens a host stream in binary mode
 * and, unless the mode holds 'b', wraps it with fopencookie, so that TextRead and TextWrite
 * translate line ends on the way. The wrapper owns the host stream until TextClose.
 * OpenRegularFile is the common way to read regular files only and reports failure through errno.
 * The wide calls convert between ANSI bytes and wide text.
 */
#include "win/stdio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "win/codepage.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

// Text-mode translation over a binary stream.
struct TextStream {
  FILE* file;
  bool ended = false;  // a Ctrl-Z was read
};

// Turns "a\r\nb" into "a\nb". A result of 0 means the end of the file or a Ctrl-Z, now or in an
// earlier call.
ssize_t TextRead(void* cookie, char* buffer, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  size_t n = 0;
  // One lock for the whole buffer: a lock per byte made reading megabytes slow.
  flockfile(s->file);
  while (n < size && !s->ended) {
    const int c = getc_unlocked(s->file);
    if (c == EOF) break;
    if (c == 0x1A) {
      s->ended = true;
      break;
    }
    if (c == '\r') {
      const int next = getc_unlocked(s->file);
      if (next == '\n') {
        buffer[n++] = '\n';
        continue;
      }
      // A CR without LF is kept, and the byte after it goes back to be judged by itself: in
      // "\r\r\n" the second CR still joins its LF.
      if (next != EOF) std::ungetc(next, s->file);
    }
    buffer[n++] = static_cast<char>(c);
  }
  // An error is reported only when no byte was delivered; otherwise the bytes read so far are
  // returned first.
  const bool failed = n == 0 && ferror_unlocked(s->file);
  funlockfile(s->file);
  if (failed) return -1;
  return static_cast<ssize_t>(n);
}

ssize_t TextWrite(void* cookie, const char* buffer, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  std::string out;
  out.reserve(size + size / 16);
  for (size_t i = 0; i < size; ++i) {
    if (buffer[i] == '\n') out += '\r';
    out += buffer[i];
  }
  // fopencookie expects 0, not a negative value, from a failed write. Success reports the caller's
  // size, without the added CRs.
  if (std::fwrite(out.data(), 1, out.size(), s->file) != out.size()) return 0;
  return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<TextStream*>(cookie);
  if (fseeko(s->file, *offset, whence) != 0) return -1;
  // Lifts the stop a Ctrl-Z set; otherwise reads after the seek would still return 0.
  s->ended = false;
  *offset = ftello(s->file);
  return 0;
}

int TextClose(void* cookie) {
  auto* s = static_cast<TextStream*>(cookie);
  const int r = std::fclose(s->file);
  delete s;
  return r;
}

}  // namespace

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  // Holds only the r, w, a and + of the mode; others, such as 't', are dropped. L"w+x" gives "w+"
  // with exclusive set, and fopen gets "w+bx".
  std::string m;
  bool binary = false;
  bool exclusive = false;
  for (const wchar_t* p = mode; *p && *p != L','; ++p) {  // ",ccs=..." is not supported
    if (*p == L'b') binary = true;
    else if (*p == L'x') exclusive = true;  // "wx": fails when the file exists
    else if (*p == L'r' || *p == L'w' || *p == L'a' || *p == L'+') m += static_cast<char>(*p);
  }
  if (m.empty() || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a') || (exclusive && m[0] != 'w')) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string native = vantor::win::NativePath(path);
  // Only plain reading insists on a regular file; "r+", writing and appending go through fopen.
  FILE* file = m == "r" ? vantor::win::OpenRegularFile(native.c_str())
                        : std::fopen(native.c_str(), (m + (exclusive ? "bx" : "b")).c_str());
  if (!file || binary) return file;
  auto* s = new TextStream{file};
  FILE* text = fopencookie(s, m.c_str(), cookie_io_functions_t{TextRead, TextWrite, TextSeek, TextClose});
  if (!text) {
    std::fclose(file);
    delete s;
  }
  return text;
}

errno_t _wfopen_s(FILE** file, const wchar_t* path, const wchar_t* mode) {
  if (!file) return EINVAL;
  *file = _wfopen(path, mode);
  return *file ? 0 : errno;
}

namespace vantor::win {

FILE* OpenRegularFile(const char* nativePath) {
  // Not blocking, so that a FIFO's open does not wait for a writer; the kind
  // is asked of what was opened, not of the name, which may change meanwhile.
  const int fd = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    // Saved before close, which may change errno. ENXIO, for a FIFO or device, is what
    // OpenErrorText words as "not a file".
    const int error = !known ? errno : S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

bool ReadRegularFile(const char* nativePath, std::string& bytes, std::uintmax_t limit) {
  bytes.clear();
  FILE* file = OpenRegularFile(nativePath);
  if (!file) return false;
  struct stat info {};
  // A file of exactly limit bytes passes. If fstat fails, st_size stays 0 and the loop below reads
  // everything.
  if (::fstat(::fileno(file), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > limit) {
    std::fclose(file);
    errno = EFBIG;
    return false;
  }
  try {
    // The size the file has now straight into place, then whatever it grew by.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    char buffer[1 << 16];
    for (;;) {
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
      bytes.append(buffer, n);
      // Checked after each chunk too, because the file may have grown since fstat.
      if (bytes.size() > limit) {
        std::fclose(file);
        errno = EFBIG;
        return false;
      }
      if (n < sizeof buffer) break;
    }
  } catch (...) {
    std::fclose(file);
    throw;
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    errno = error ? error : EIO;
    return false;
  }
  return true;
}

std::wstring OpenErrorText(int error) {
  return error == ENXIO ? std::wstring(L"not a file") : Utf8ToWide(std::strerror(error));
}

wchar_t* fgetws(wchar_t* buffer, int count, FILE* file) {
  if (!buffer || count <= 0 || !file) return nullptr;
  int n = 0;
  flockfile(file);
  while (n < count - 1) {
    const int c = getc_unlocked(file);
    if (c == EOF) break;
    buffer[n++] = AnsiCharToWide(static_cast<char>(c));
    if (c == '\n') break;
  }
  funlockfile(file);
  // With count 1 only the terminator fits, so an empty string is returned without reading.
  // Otherwise nothing read means end of file or an error.
  if (n == 0 && count > 1) return nullptr;
  buffer[n] = L'\0';
  return buffer;
}

int fputws(const wchar_t* text, FILE* file) {
  if (!text || !file) return -1;
  const std::string bytes = WideToAnsi(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : -1;
}

int vfwprintf(FILE* file, const wchar_t* format, va_list args) {
  if (!file) return -1;
  const std::wstring text = FormatV(format, args);
  const std::string bytes = WideToAnsi(text);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return -1;
  // Counts wide characters, not the bytes written.
  return static_cast<int>(text.size());
}

int fwprintf_args(FILE* file, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vantor::win::vfwprintf(file, format, args);
  va_end(args);
  return n;
}

}  // namespace vantor::win
