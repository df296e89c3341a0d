/*
 * Finds out whether a 64-bit ELF file is shorter than its own headers say, without loading it. The
 * file header is read first, then the program header table it points to, and each segment and the
 * section table are held against the file's size. The answer is a message for the user, or an
 * empty string when there is nothing to report.
 */
#include "whole_module.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantor::host::detail {

namespace {

// Whether [offset, offset + size) lies inside a file of fileSize bytes.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  // Subtracting avoids a sum that could wrap, and the first test keeps the subtraction from going
  // below zero. In 100 bytes, offset 90 has room for 10 but not 11.
  return offset <= fileSize && size <= fileSize - offset;
}

bool readAt(int fd, void* to, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(to);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    // A short read continues with the rest; end of file and an error both fail.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

std::wstring cutShort(std::uint64_t fileSize, std::uint64_t named) {
  return L"the file is damaged (cut short: " + std::to_wstring(fileSize) + L" bytes, its headers name " +
         std::to_wstring(named) + L").";
}

}  // namespace

std::wstring missingPartOfModule(const std::filesystem::path& file) {
  // O_NONBLOCK keeps the open from waiting on a pipe, which the regular-file test below then turns
  // away.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const auto size = static_cast<std::uint64_t>(st.st_size);
  unsigned char ident[EI_NIDENT] = {};
  // Files of another kind also get the empty answer, so empty does not prove a whole module.
  if (size < EI_NIDENT || !readAt(fd, ident, EI_NIDENT, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
      ident[EI_CLASS] != ELFCLASS64)
    return {};
  Elf64_Ehdr header{};
  if (size < sizeof header) return cutShort(size, sizeof header);
  if (!readAt(fd, &header, sizeof header, 0)) return L"the file cannot be read.";
  std::uint64_t named = sizeof header;
  // named grows to the furthest end that did not fit: 300 bytes at 900 in a 1000-byte file make it
  // 1200. A sum that would wrap counts as UINT64_MAX.
  const auto need = [&](std::uint64_t offset, std::uint64_t bytes) {
    if (inside(offset, bytes, size)) return true;
    named = std::max(named, offset > UINT64_MAX - bytes ? UINT64_MAX : offset + bytes);
    return false;
  };
  // Below, need() stands left of && so that it runs even after a failure and named covers every
  // part.
  bool whole = true;
  if (header.e_phnum > 0) {
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return L"the file is damaged (its program headers are not ELF).";
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!need(header.e_phoff, tableBytes)) return cutShort(size, named);
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), tableBytes, header.e_phoff)) return L"the file cannot be read.";
    for (const Elf64_Phdr& segment : segments)
      whole = need(segment.p_offset, segment.p_filesz) && whole;
  }
  if (header.e_shoff != 0 && header.e_shnum > 0)
    whole = need(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize) && whole;
  return whole ? std::wstring() : cutShort(size, named);
}

}  // namespace vantor::host::detail
