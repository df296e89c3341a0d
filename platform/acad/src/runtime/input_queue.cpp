/*
 * Hands the scripted answers of a run to its prompts, one queued line at a time. Prompts take a
 * line through promptForAnswer, which calls takeInputLine; that function first passes dialog
 * blocks at the front of the queue to the dialog driver, so a prompt gets the line behind them.
 * The first recorded error empties the queue and stops the dialog answers, after which prompts
 * read as cancelled. All of this works on one shared InputState without a lock; only the number of
 * the line in hand is atomic.
 */
#include "input_queue.h"

#include <atomic>
#include <charconv>
#include <cwctype>
#include <deque>

#include "acad/acedads.h"
#include "acad/hostsession.h"
#include "acad/typed_number.h"
#include "text_util.h"
#include "win/ui/driver.h"

namespace vantor::host::detail {

using vantor::host::readTypedNumber;
using vantor::host::readTypedPoint;
using vantor::host::TypedNumber;

namespace {

// lines and numbers run in parallel: whatever adds to or takes from one must do the same to the
// other, since takeInputLine pops both together.
struct InputState {
  std::deque<std::wstring> lines;
  std::deque<size_t> numbers;  // script line of each queued line
  size_t lastTaken = 0;
  std::vector<std::wstring> errors;
  size_t firstErrorLine = 0;
  InitGet init;
  std::wstring lastKeyword;
};

// Built on first use, so a call from another file's static initialisation finds it ready.
InputState& input() {
  static InputState s;
  return s;
}

// The latest line taken, for a signal handler: a lock-free atomic is safe to read there.
std::atomic<size_t> lineInHand{0};
static_assert(std::atomic<size_t>::is_always_lock_free);

// One character outside ASCII empties the whole result, so parseInteger refuses such text instead
// of reading a part of it.
std::string ascii(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) {
    if (c > 127) return {};
    out += static_cast<char>(c);
  }
  return out;
}

// The capital letters of a keyword are its shortcut ("eXit" -> "X"); a keyword
// written all in capitals or without capitals needs a prefix of it.
bool keywordMatches(const std::wstring& keyword, std::wstring_view text) {
  if (text.empty()) return false;
  if (equalNoCase(keyword, text)) return true;
  std::wstring capitals;
  for (wchar_t c : keyword)
    if (std::iswupper(c)) capitals += c;
  // "eXit" has the capitals "X", so "x" matches here. A keyword all in capitals is left out,
  // because its capitals are the word itself, compared above.
  if (!capitals.empty() && capitals.size() < keyword.size() && equalNoCase(capitals, text)) return true;
  if (text.size() > keyword.size() || !equalNoCase(keyword.substr(0, text.size()), text)) return false;
  size_t leading = 0;
  while (leading < keyword.size() && std::iswupper(keyword[leading])) ++leading;
  if (leading == keyword.size()) return false;  // all capitals: the whole word
  // A prefix must cover the leading capitals: "LAyer" takes "la" and "lay" but not "l". Without a
  // leading capital one letter is enough, so "e" matches "eXit".
  return text.size() >= std::max<size_t>(leading, 1);
}

}  // namespace

Answer promptForAnswer(const wchar_t* prompt) {
  if (prompt) printToCommandLine(prompt);
  auto line = takeInputLine();
  if (!line) {
    printToCommandLine(L"*Cancel*\n");
    return {Answer::kCancel, {}};
  }
  // A line of blanks trims to nothing and so counts as Enter, while an empty queue counts as
  // Cancel.
  const std::wstring text(trim(*line));
  // A jig's drag sample is a move of the mouse: the command line shows nothing of it.
  if (!text.starts_with(L'~')) echoAnswer(text);
  if (equalNoCase(text, L"*cancel*")) {
    printToCommandLine(L"\n*Cancel*\n");
    return {Answer::kCancel, {}};
  }
  if (text.empty()) return {Answer::kEnter, {}};
  return {Answer::kText, text};
}

void addError(std::wstring error, size_t line) {
  // Only the first error sets the line and stops the run; later ones just add their text. The test
  // must come before the push_back below. After clearInputErrors the next error is a first one
  // again.
  if (input().errors.empty()) {
    input().firstErrorLine = line;
    // A command that goes on after a refused answer (a pick loop that shows
    // its dialog again) must not reach the answers queued behind it.
    stopRun();
  }
  input().errors.push_back(std::move(error));
}

// The error is filed under the line last taken, so call this before another line is taken.
void rejectAnswer(const std::wstring& answer, const std::wstring& why) {
  addError((answer.empty() ? L"an empty answer" : answer) + L": " + why, input().lastTaken);
  printToCommandLine(L"\n" + why + L"\n");
}

std::optional<double> parseNumber(std::wstring_view text) {
  const TypedNumber n = readTypedNumber(text);
  return n.taken() ? std::optional<double>(n.value) : std::nullopt;
}

std::optional<long long> parseInteger(std::wstring_view text) {
  const std::string s = ascii(trim(text));
  if (s.empty()) return std::nullopt;
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  long long v = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  // The whole text must be the number: "12" gives 12, while "12.5" and a value too large for long
  // long give nullopt.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool parsePoint(std::wstring_view text, double out[3]) { return readTypedPoint(text, out).taken(); }

InitGet takeInitGet() {
  InitGet init = std::move(input().init);
  // The move copies the flags and leaves them set, so the state is reset here; otherwise they
  // would apply to a later input call too.
  input().init = {};
  return init;
}

// Text with a leading underscore is compared with the global names, other text with the local
// ones. Either way the global name is returned, and the first match in list order wins.
std::optional<std::wstring> matchKeyword(const InitGet& init, std::wstring_view text) {
  const bool global = !text.empty() && text[0] == L'_';
  for (const auto& [local, globalName] : init.keywords) {
    if (global ? keywordMatches(globalName, text.substr(1)) : keywordMatches(local, text)) return globalName;
  }
  return std::nullopt;
}

void setLastKeyword(const std::wstring& text) { input().lastKeyword = text; }

void feedDialogAnswers() {
  using vantor::win::ui::DialogDriver;
  auto& lines = input().lines;
  auto& numbers = input().numbers;
  auto header = [&] { return !lines.empty() && trim(lines.front()).starts_with(L"["); };
  if (!header()) return;
  DialogDriver& driver = DialogDriver::Instance();
  size_t blockLine = 0;
  try {
    while (header()) {
      // The header line is consumed before any test, so the loop moves on even if the driver would
      // not count it as a script line. The lines after it are taken until the next header or the
      // first line the driver does not recognise, which stays queued as an answer.
      do {
        // A line numbered 0 has no script line of its own and keeps the last known one: a block
        // numbered 12, 0, 0 reports its errors at 12.
        if (numbers.front()) blockLine = numbers.front();
        numbers.pop_front();
        const std::wstring line = std::move(lines.front());
        lines.pop_front();
        driver.FeedLine(std::wstring_view(trim(line)), static_cast<int>(blockLine));
      } while (!lines.empty() && !header() && DialogDriver::IsScriptLine(lines.front()));
    }
    driver.Finish();
  } catch (const std::exception& e) {
    const std::string what = e.what();
    addError(L"dialog answers: " + std::wstring(what.begin(), what.end()), blockLine);
    driver.Finish();
  }
}

}  // namespace vantor::host::detail

namespace vantor::host {

void setInput(std::vector<std::wstring> lines) {
  const size_t count = lines.size();
  detail::setNumberedInput(std::move(lines), std::vector<size_t>(count, 0));
}
void appendInput(const std::vector<std::wstring>& lines) {
  detail::input().lines.insert(detail::input().lines.end(), lines.begin(), lines.end());
  // Number 0 marks a line without a script line and keeps both queues equally long.
  detail::input().numbers.insert(detail::input().numbers.end(), lines.size(), 0);
}
// The rest of a command's line answers its first prompt: it keeps that line's number.
void pushInputFront(const std::wstring& line) {
  detail::input().lines.push_front(line);
  detail::input().numbers.push_front(detail::input().lastTaken);
}
size_t pendingInput() { return detail::input().lines.size(); }
std::optional<std::wstring> takeInputLine() {
  // A block that fails here can empty the queue, so the test for an empty one has to come after
  // this call.
  detail::feedDialogAnswers();
  auto& lines = detail::input().lines;
  if (lines.empty()) return std::nullopt;
  std::wstring line = std::move(lines.front());
  lines.pop_front();
  detail::input().lastTaken = detail::input().numbers.front();
  detail::lineInHand = detail::input().lastTaken;
  detail::input().numbers.pop_front();
  // If such a block fails, the queue is dropped, but the line already taken is still returned.
  detail::feedDialogAnswers();  // blocks after an answer belong to what it leads to
  return line;
}
const std::vector<std::wstring>& inputErrors() { return detail::input().errors; }
size_t currentScriptLine() noexcept { return detail::lineInHand.load(std::memory_order_relaxed); }
void clearInputErrors() {
  detail::input().errors.clear();
  detail::input().firstErrorLine = 0;
}

}  // namespace vantor::host

namespace vantor::host::detail {
void setNumberedInput(std::vector<std::wstring> lines, std::vector<size_t> numbers) {
  // Missing numbers become 0 and surplus ones are cut, so both queues start with the same length.
  numbers.resize(lines.size(), 0);
  input().lines.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  input().numbers.assign(numbers.begin(), numbers.end());
  input().lastTaken = 0;
  lineInHand = 0;
}
void dropInput() {
  input().lines.clear();
  input().numbers.clear();
}
void stopRun() {
  dropInput();
  vantor::win::ui::DialogDriver::Instance().StopAnswering();
}
size_t lastTakenLine() { return input().lastTaken; }
size_t firstErrorLine() { return input().firstErrorLine; }

// Splits the list at white space; a word that is just "_" switches from local to global names. The
// two are paired by position: "Ja Nein _ Yes No" gives Ja/Yes and Nein/No. A local name without a
// partner is its own global name, and a null list gives no keywords.
InitGet parseKeywords(int val, const ACHAR* kwl) {
  InitGet init;
  init.flags = val;
  std::vector<std::wstring> locals, globals;
  bool inGlobals = false;
  std::wstring word;
  auto flush = [&] {
    if (word.empty()) return;
    if (word == L"_") inGlobals = true;
    else (inGlobals ? globals : locals).push_back(word);
    word.clear();
  };
  for (const ACHAR* p = kwl; p && *p; ++p) {
    if (std::iswspace(*p)) flush();
    else word += *p;
  }
  // The last word has no space after it to flush it.
  flush();
  for (size_t i = 0; i < locals.size(); ++i)
    init.keywords.emplace_back(locals[i], i < globals.size() ? globals[i] : locals[i]);
  return init;
}
}  // namespace vantor::host::detail

int acedInitGet(int val, const ACHAR* kwl) {
  // Replaces the flags and keywords of an earlier call that no input call has consumed.
  vantor::host::detail::input().init = vantor::host::detail::parseKeywords(val, kwl);
  return RTNORM;
}

int acedGetInput(ACHAR* str, size_t bufLen) {
  const std::wstring& kw = vantor::host::detail::input().lastKeyword;
  // bufLen counts the terminator: "Yes" needs 4. If it does not fit, the buffer is left untouched.
  if (!str || kw.size() + 1 > bufLen) return RTERROR;
  kw.copy(str, kw.size());
  str[kw.size()] = 0;
  return RTNORM;
}
