// The text form of dialog answers: parsing script lines and running them.
#include <cerrno>
#include <climits>
#include <cwctype>

#include "driver_script.h"
#include "win/codepage.h"
#include "win/text.h"

namespace vantor::win::ui {
namespace {

// Shared by ParseScriptCommand and IsScriptLine. A verb added here without a branch in RunCommand
// is accepted and then does nothing but report success, as "controls" does there.
const wchar_t* const kCommands[] = {L"set",   L"check", L"select", L"click", L"cell",  L"label",
                                    L"dblclick", L"menu", L"type", L"key", L"hover", L"tab",
                                    L"timer", L"ok",    L"cancel", L"controls"};

std::wstring Trim(std::wstring_view t) {
  size_t a = t.find_first_not_of(L" \t\r\n");
  if (a == std::wstring_view::npos) return L"";
  size_t b = t.find_last_not_of(L" \t\r\n");
  return std::wstring(t.substr(a, b - a + 1));
}

std::wstring Lower(std::wstring t) {
  MakeLower(t);
  return t;
}

// Does not return, so callers carry on below it without a return of their own.
[[noreturn]] void Bad(int line, const std::string& what) {
  throw DialogScriptError("dialog script line " + std::to_string(line) + ": " + what);
}

// "..." with "" for a quote, or the text as it stands.
std::wstring Unquote(const std::wstring& t, int line) {
  if (t.size() < 2 || t.front() != L'"') return t;
  if (t.back() != L'"') Bad(line, "unterminated quotes");
  std::wstring out;
  // Runs between the outer quotes. For "a""b" the quote at index 2 is followed by another, so k
  // moves on to 3 and one quote is added, giving a"b.
  for (size_t k = 1; k + 1 < t.size(); ++k) {
    if (t[k] == L'"' && k + 2 < t.size() && t[k + 1] == L'"') ++k;
    out += t[k];
  }
  return out;
}

// Reads the whole word or throws. Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8.
int Number(const std::wstring& word, int line, const char* what) {
  if (word.empty()) Bad(line, std::string(what) + " expected");
  wchar_t* end = nullptr;
  // wcstoll sets errno on overflow but does not clear it, so an old ERANGE would fail a good
  // number.
  errno = 0;
  const long long v = std::wcstoll(word.c_str(), &end, 0);
  if (!end || *end) Bad(line, std::string(what) + " expected, got \"" + WideToUtf8(word) + "\"");
  // Cut to an int, a number too large would name another control or entry.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
    Bad(line, std::string(what) + " out of range, got \"" + WideToUtf8(word) + "\"");
  return static_cast<int>(v);
}

// Tries the names, then a single letter or digit, then a plain number. The control flag is written
// on each call, so ctrl+a gives true and the code 65.
UINT KeyCode(const std::wstring& name, bool& control, int line) {
  std::wstring k = Lower(name);
  control = false;
  if (k.rfind(L"ctrl+", 0) == 0) {
    control = true;
    k = k.substr(5);
  }
  static const std::pair<const wchar_t*, UINT> keys[] = {
      {L"enter", VK_RETURN}, {L"return", VK_RETURN}, {L"escape", VK_ESCAPE}, {L"esc", VK_ESCAPE},
      {L"tab", VK_TAB},      {L"delete", VK_DELETE}, {L"back", VK_BACK},     {L"up", VK_UP},
      {L"down", VK_DOWN},    {L"left", VK_LEFT},     {L"right", VK_RIGHT},   {L"home", VK_HOME},
      {L"end", VK_END},      {L"f1", VK_F1},         {L"f2", VK_F2},         {L"space", VK_SPACE},
      {L"insert", VK_INSERT}};
  for (auto& [n, code] : keys)
    if (k == n) return code;
  // Virtual key codes of letters and digits equal their uppercase characters. So 5 means the key
  // 5, while 13 falls through and is read as a code.
  if (k.size() == 1 && std::iswalnum(k[0])) return static_cast<UINT>(std::towupper(k[0]));
  return static_cast<UINT>(Number(k, line, "key name"));
}

// No id here is 0, which leaves 0 free to mean an unknown name in MessageAnswer.
const std::pair<const wchar_t*, int> kMessageAnswers[] = {
    {L"OK", IDOK},       {L"Cancel", IDCANCEL}, {L"Yes", IDYES},      {L"No", IDNO},
    {L"Retry", IDRETRY}, {L"Abort", IDABORT},   {L"Ignore", IDIGNORE}};

}  // namespace

int MessageAnswer(std::wstring_view name) {
  const std::wstring lower = Lower(std::wstring(name));
  for (auto& [n, id] : kMessageAnswers)
    if (lower == Lower(n)) return id;
  return 0;
}

// Gives the spelling of the table, or null for an id that is not in it.
const wchar_t* MessageAnswerName(int answer) {
  for (auto& [n, id] : kMessageAnswers)
    if (id == answer) return n;
  return nullptr;
}

// Splits a line into verb, words and rest, where rest is everything after the first argument with
// its inner spacing kept. The line set 12 "a  b" gives the verb set, the words 12, "a and b", and
// the rest "a  b" with its quotes. RunCommand takes numbers from words and free text from rest.
ScriptCommand ParseScriptCommand(std::wstring_view text, int lineNumber) {
  ScriptCommand c;
  c.line = lineNumber;
  std::wstring line = Trim(text);
  size_t space = line.find_first_of(L" \t");
  c.verb = Lower(line.substr(0, space));
  std::wstring after = space == std::wstring::npos ? L"" : Trim(line.substr(space));
  bool known = false;
  for (const wchar_t* k : kCommands) known = known || c.verb == k;
  if (!known) Bad(lineNumber, "unknown command \"" + WideToUtf8(c.verb) + "\"");
  size_t second = after.find_first_of(L" \t");
  c.rest = second == std::wstring::npos ? L"" : Trim(after.substr(second));
  std::wstring word;
  for (wchar_t ch : after) {
    if (ch == L' ' || ch == L'\t') {
      // Runs of blanks add no empty words, so the counts checked below are real arguments.
      if (!word.empty()) c.words.push_back(word), word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) c.words.push_back(word);
  // Check the shape now, so a malformed script fails when it is read.
  auto need = [&](size_t n) {
    if (c.words.size() < n) Bad(lineNumber, WideToUtf8(c.verb) + " needs " + std::to_string(n) + " arguments");
  };
  const std::wstring& v = c.verb;
  if (v == L"set" || v == L"select" || v == L"menu") {
    // The text of set may be left out; RunCommand then passes an empty string.
    need(v == L"set" ? 1 : 2);
    Number(c.words[0], lineNumber, "control id");
  } else if (v == L"check") {
    need(2);
    for (const std::wstring& w : c.words) Number(w, lineNumber, "number");
  } else if (v == L"click" || v == L"hover" || v == L"timer") {
    need(1);
    Number(c.words[0], lineNumber, "number");
  } else if (v == L"cell") {
    need(3);
    for (const std::wstring& w : c.words) Number(w, lineNumber, "number");
  } else if (v == L"label") {
    need(3);
    Number(c.words[0], lineNumber, "control id");
    Number(c.words[1], lineNumber, "row");
  } else if (v == L"dblclick") {
    need(2);
    Number(c.words[0], lineNumber, "control id");
    Number(c.words[1], lineNumber, "row");
  } else if (v == L"key") {
    need(1);
    bool control;
    // Called only for its exception; the code is worked out again when the command runs.
    KeyCode(c.words[0], control, lineNumber);
  } else if (v == L"tab" || v == L"type") {
    need(1);
  }
  return c;
}

// Returns what the DialogUser call reports. Bad quotes or numbers throw instead.
bool RunCommand(DialogUser& user, const ScriptCommand& c) {
  const std::wstring& v = c.verb;
  // Indexes words without a bounds check, relying on the argument counts that ParseScriptCommand
  // has enforced. A new verb needs its check there first.
  auto n = [&](size_t k) { return Number(c.words[k], c.line, "number"); };
  if (v == L"set") {
    return user.Set(n(0), Unquote(c.rest, c.line));
  } else if (v == L"check") {
    // With three numbers the middle one is a row: check 5 2 1 ticks row 2 of control 5, while
    // check 5 1 ticks the control itself.
    return c.words.size() >= 3 ? user.CheckRow(n(0), n(1), n(2) != 0) : user.Check(n(0), n(1) != 0);
  } else if (v == L"select") {
    std::wstring what = Unquote(c.rest, c.line);
    // #3 picks an entry by index. A # with no digit after it is matched as ordinary text.
    if (what.size() > 1 && what[0] == L'#' && std::iswdigit(what[1]))
      return user.SelectIndex(n(0), Number(what.substr(1), c.line, "index"));
    return user.Select(n(0), what);
  } else if (v == L"click") {
    return user.Click(n(0));
  } else if (v == L"cell") {
    return user.ClickCell(n(0), n(1), n(2));
  } else if (v == L"label") {
    // Here rest still begins with the row, so it is cut once more: label 7 2 New name has the rest
    // 2 New name and passes New name.
    std::wstring rest = c.rest;
    size_t space = rest.find_first_of(L" \t");
    return user.EditLabel(n(0), n(1), Unquote(space == std::wstring::npos ? L"" : Trim(rest.substr(space)), c.line));
  } else if (v == L"dblclick") {
    return user.DoubleClickRow(n(0), n(1));
  } else if (v == L"menu") {
    return user.ContextMenu(n(0), static_cast<UINT>(n(1)));
  } else if (v == L"type") {
    // Parsing split the text after its first word, so it is joined again before unquoting.
    // Otherwise "New name" would reach Unquote in halves and fail as unterminated.
    std::wstring all = c.words.empty() ? L"" : c.words[0] + (c.rest.empty() ? L"" : L" " + c.rest);
    return user.Type(Unquote(all, c.line));
  } else if (v == L"key") {
    bool control = false;
    UINT code = KeyCode(c.words[0], control, c.line);
    return user.Key(code, control);
  } else if (v == L"hover") {
    return user.Hover(n(0));
  } else if (v == L"tab") {
    wchar_t* end = nullptr;
    long index = std::wcstol(c.words[0].c_str(), &end, 10);
    // A first word that is wholly decimal is a page index; anything else is a caption. Quotes
    // force a caption, since "2" does not start with a digit.
    if (end && !*end) return user.Page(static_cast<int>(index));
    return user.Page(Unquote(c.words[0] + (c.rest.empty() ? L"" : L" " + c.rest), c.line));
  } else if (v == L"timer") {
    return user.Timer(static_cast<UINT_PTR>(n(0)));
  } else if (v == L"ok") {
    return user.Ok();
  } else if (v == L"cancel") {
    return user.Cancel();
  }
  return true;
}

// Looks at the first word only, so true does not mean the line will parse. Blank lines and
// comments give false.
bool DialogDriver::IsScriptLine(std::wstring_view text) {
  std::wstring line = Trim(text);
  if (line.empty()) return false;
  if (line[0] == L'[') return true;
  std::wstring verb = Lower(line.substr(0, line.find_first_of(L" \t")));
  for (const wchar_t* k : kCommands)
    if (verb == k) return true;
  return false;
}

// The explicit view picks the wide overload. The converted text lives until the end of this
// statement, long enough for the call.
void DialogDriver::FeedLine(std::string_view line) { FeedLine(std::wstring_view(AnsiToWide(line))); }

void DialogDriver::FeedLine(std::wstring_view text, int lineNumber) {
  // One less, because the overload called next counts up before it does anything else.
  feedLine_ = lineNumber - 1;
  FeedLine(text);
}

void DialogDriver::FeedLine(std::wstring_view text) {
  // Counted before blank lines and comments are skipped, so error messages match the lines of the
  // script.
  ++feedLine_;
  std::wstring line = Trim(text);
  if (line.empty() || line[0] == L'#' || line[0] == L';') return;
  if (line[0] != L'[') {
    if (!open_) Bad(feedLine_, "a command outside a [dialog] block");
    open_->commands.push_back(ParseScriptCommand(line, feedLine_));
    return;
  }
  // A lone [ also stops here, so the line has at least two characters when size() - 2 is taken
  // below.
  if (line.back() != L']') Bad(feedLine_, "missing ]");
  queuingLine_ = feedLine_;
  queuingRun_ = feedRun_;
  // Sets both members back to 0 on every way out, including an exception from Bad, so the position
  // applies only while this header is handled.
  struct Restore {
    int& line;
    int& run;
    ~Restore() { line = run = 0; }
  } restore{queuingLine_, queuingRun_};
  std::wstring inner = Trim(line.substr(1, line.size() - 2));
  size_t space = inner.find_first_of(L" \t");
  std::wstring kind = Lower(inner.substr(0, space));
  std::wstring arg = space == std::wstring::npos ? L"" : Trim(inner.substr(space));
  // Any header closes the block before it. A command after [message] is then an error instead of
  // joining an earlier dialog.
  open_ = nullptr;
  if (kind == L"dialog") {
    // * is stored as template id 0.
    int id = arg == L"*" ? 0 : Number(arg, feedLine_, "dialog id");
    auto a = std::make_unique<DialogAnswer>();
    a->templateId = id;
    a->line = feedLine_;
    a->run = feedRun_;
    // The queue owns the answer and open_ only points at it. Growth of the queue moves the
    // unique_ptr, not the object, so the pointer holds while the entry exists.
    open_ = a.get();
    dialogQueue_.push_back(std::move(a));
  } else if (kind == L"message") {
    const int answer = MessageAnswer(arg);
    if (!answer) Bad(feedLine_, "unknown message answer \"" + WideToUtf8(arg) + "\"");
    QueueMessage(answer);
  } else if (kind == L"file") {
    if (arg.empty()) Bad(feedLine_, "file path expected");
    // Compared before unquoting, so "cancel" in quotes is a file of that name.
    if (Lower(arg) == L"cancel") QueueFileCancel();
    else QueueFile(Unquote(arg, feedLine_));
  } else if (kind == L"color" || kind == L"colour") {
    if (Lower(arg) == L"cancel") QueueColorCancel();
    else {
      // No colour dialog returns a negative number or one beyond a COLORREF.
      const int color = Number(arg, feedLine_, "colour");
      if (color < 0 || color > 0xFFFFFF)
        Bad(feedLine_, "colour out of range (an index 1 to 255, or a colour 0 to 16777215), got \"" +
                           WideToUtf8(arg) + "\"");
      QueueColor(color);
    }
  } else {
    Bad(feedLine_, "unknown block [" + WideToUtf8(kind) + "]");
  }
}

// Ends the open block and starts a new run number, so answers fed later can be told apart from
// these.
void DialogDriver::Finish() {
  open_ = nullptr;
  ++feedRun_;
}

// Numbers lines from 1. A last line without a newline is still fed, and text ending in a newline
// feeds one more empty line, which is skipped. The CR of a CRLF ending is trimmed in FeedLine.
void DialogDriver::QueueScript(std::string_view text) {
  feedLine_ = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    FeedLine(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  Finish();
}

}  // namespace vantor::win::ui
