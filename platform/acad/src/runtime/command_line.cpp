/*
 * Gathers what the host prints in one shared state: a transcript, an optional echo sink and a list
 * of alerts. acutPrintf, acedAlert and echoed answers pass through printToCommandLine, which
 * settles line ends, and then through write, which hands the text on.
 */
#include <utility>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/hostsession.h"
#include "input_queue.h"
#include "internal.h"
#include "win/text.h"

namespace vantor::host {

namespace {

struct CommandLine {
  bool keep = true;
  std::wstring transcript;
  std::function<void(std::wstring_view)> echo;
  std::vector<std::wstring> alerts;
  // An answer was echoed: the Enter that took it ends its line.
  bool lineEndPending = false;
};

CommandLine& commandLine() {
  static CommandLine state;
  return state;
}

void write(std::wstring_view text) {
  auto& cl = commandLine();
  // Keeping and echoing are independent: with keep off the sink still gets the text.
  if (cl.keep) cl.transcript.append(text);
  if (cl.echo) cl.echo(text);
}

}  // namespace

const std::wstring& transcript() { return commandLine().transcript; }
void clearTranscript() {
  commandLine().transcript.clear();
  commandLine().lineEndPending = false;
}
void keepTranscript(bool keep) {
  commandLine().keep = keep;
  // Swapping with an empty string gives the buffer up, which clear() need not do.
  if (!keep) std::wstring().swap(commandLine().transcript);
}
void setTranscriptEcho(std::function<void(std::wstring_view)> sink) {
  commandLine().echo = std::move(sink);
}

void printToCommandLine(std::wstring_view text) {
  if (text.empty()) return;
  auto& cl = commandLine();
  if (cl.lineEndPending) {
    cl.lineEndPending = false;
    // After the answer "5", printing "Radius" writes a newline first, while "\nRadius" brings its
    // own and gets no second one.
    if (text.front() != L'\n') write(L"\n");
  }
  write(text);
}

const std::vector<std::wstring>& alerts() { return commandLine().alerts; }
void clearAlerts() { commandLine().alerts.clear(); }

}  // namespace vantor::host

namespace vantor::host::detail {

void echoAnswer(std::wstring_view answer) {
  printToCommandLine(answer);
  // Set after printing, because printToCommandLine clears the flag; an empty answer sets it as
  // well.
  commandLine().lineEndPending = true;
}

}  // namespace vantor::host::detail

int acutPrintf(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::wstring text = vantor::win::FormatV(format, args);
  va_end(args);
  vantor::host::printToCommandLine(text);
  return static_cast<int>(text.size());
}

int acedAlert(const wchar_t* message) {
  const std::wstring text = message ? message : L"";
  vantor::host::commandLine().alerts.push_back(text);
  vantor::host::printToCommandLine(L"\n** " + text + L" **\n");
  return RTNORM;
}
