#include "transcript_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "acad/drawing_saves.h"
#include "acad/hostsession.h"
#include "win/replacing_file.h"

namespace vantor::host_program {

namespace {

// The transcript goes straight to the original standard output, unbuffered,
// so that an interruption loses nothing already printed. Standard output
// itself goes to nothing, as it does for a plug-in inside the host: trace
// lines a plug-in writes there never reach the transcript.
int transcriptOut = STDOUT_FILENO;

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// What the signal handler says: the script's name, set before the script runs.
std::string interruptedScript;

void onInterrupt(int) {
  // Only async-signal-safe calls here.
  vantor::win::RemoveOpenTemporaryFiles();
  char line[24];
  size_t n = vantor::host::currentScriptLine(), at = sizeof line;
  do {
    line[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n && at > 0);
  const char* const head = "\nvantor: ";
  ::write(STDERR_FILENO, head, std::strlen(head));
  if (!interruptedScript.empty()) {
    ::write(STDERR_FILENO, interruptedScript.data(), interruptedScript.size());
    ::write(STDERR_FILENO, ":", 1);
    ::write(STDERR_FILENO, line + at, sizeof line - at);
    ::write(STDERR_FILENO, ": ", 2);
  }
  // What is on disk: a save whose file is already in place is told as saved,
  // and so is every file of a set of files already in place.
  const char* saved[8];
  const char* underWay = vantor::host::drawingSaveInPlace();
  const size_t drawings = underWay ? 1 : 0;
  if (underWay) saved[0] = underWay;
  const size_t files = vantor::win::FilesReplacedSoFar(saved + drawings, std::size(saved) - drawings);
  const size_t count = drawings + files;
  if (count == 0) {
    const char* const tail = "interrupted; nothing saved\n";
    ::write(STDERR_FILENO, tail, std::strlen(tail));
    ::_exit(130);
  }
  const size_t listed = drawings + std::min(files, std::size(saved) - drawings);
  const char* const opening = "interrupted; ";
  ::write(STDERR_FILENO, opening, std::strlen(opening));
  for (size_t i = 0; i < listed; ++i) {
    if (i > 0) ::write(STDERR_FILENO, ", ", 2);
    ::write(STDERR_FILENO, saved[i], std::strlen(saved[i]));
  }
  if (count > listed) {
    const char* const more = " and others";
    ::write(STDERR_FILENO, more, std::strlen(more));
  }
  const char* const tail = count == 1 ? " was saved before the interruption\n" : " were saved before the interruption\n";
  ::write(STDERR_FILENO, tail, std::strlen(tail));
  ::_exit(130);
}


}  // namespace

void divertStandardOutput() {
  std::fflush(stdout);
  std::cout.flush();
  const int kept = ::dup(STDOUT_FILENO);
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept < 0 || sink < 0) {
    if (kept >= 0) ::close(kept);
    if (sink >= 0) ::close(sink);
    return;
  }
  ::fcntl(kept, F_SETFD, FD_CLOEXEC);
  ::dup2(sink, STDOUT_FILENO);
  ::close(sink);
  transcriptOut = kept;
}

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int transcriptFd() { return transcriptOut; }
void writeTranscript(std::string_view utf8) { writeAll(transcriptOut, utf8); }
void setInterruptedScript(std::string name) { interruptedScript = std::move(name); }

}  // namespace vantor::host_program
