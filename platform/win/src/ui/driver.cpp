// The dialog driver: queued answers, records, and the user's actions.
#include "win/ui/driver.h"

#include <new>
#include <algorithm>
#include <cstdio>
#include <set>

#include "controls_impl.h"
#include "driver_script.h"
#include "win/codepage.h"
#include "win/shown_text.h"
#include "win/ui/controls.h"

namespace vantor::win::ui {

using detail::Live;

namespace {

std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}

std::vector<int> Buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// What closing the box without a choice gives: Cancel where there is one.
int CancelAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_OK: return IDOK;
    default: return IDCANCEL;
  }
}

// Cut by characters, so that no UTF-8 sequence is broken.
std::string Quote(const std::wstring& text) {
  if (text.size() > 60) return "\"" + DisplayUtf8(std::wstring_view(text).substr(0, 57)) + "...\"";
  return "\"" + DisplayUtf8(text) + "\"";
}

bool DigitsOnly(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Dialogs whose block is running now.
int& Answering() {
  static int depth = 0;
  return depth;
}

// A box opened by a line of a dialog's block was looked for before that block ran.
std::string OrderHint(const char* block) {
  if (Answering() == 0) return "";
  return std::string(": a ") + block + " block must stand before the [dialog] block whose line opens it";
}

std::string TemplateName(int templateId) { return templateId == 0 ? "*" : std::to_string(templateId); }

// A message box's text is what the script author must recognise: whole, on one line.
std::string Whole(const std::wstring& text) {
  std::wstring t = text;
  for (wchar_t& c : t)
    if (c == L'\r' || c == L'\n') c = L' ';
  return "\"" + DisplayUtf8(t) + "\"";
}

std::wstring ButtonList(UINT type, const wchar_t* separator) {
  std::wstring list;
  for (int b : Buttons(type)) list += (list.empty() ? L"" : separator) + std::wstring(MessageAnswerName(b));
  return list;
}

std::wstring AnswerName(int answer) {
  const wchar_t* name = MessageAnswerName(answer);
  return name ? name : std::to_wstring(answer);
}

bool HasEnabledCommand(HMENU menu, UINT command) {
  for (const MenuItemInfo& i : MenuItems(menu)) {
    if (i.flags & MF_POPUP) {
      for (int k = 0; k < GetMenuItemCount(menu); ++k)
        if (HMENU sub = GetSubMenu(menu, k); sub && HasEnabledCommand(sub, command)) return true;
      continue;
    }
    if (!(i.flags & MF_SEPARATOR) && i.id == command && !(i.flags & (MF_GRAYED | MF_DISABLED))) return true;
  }
  return false;
}

// Select chooses: in a list of several choices, where a click on a chosen
// entry unchooses it, a chosen entry is left as it is.
bool SelectListBoxEntry(HWND h, int index) {
  const bool several = (h->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  if (several && detail::Send(h, LB_GETSEL, static_cast<WPARAM>(index)) > 0) return true;
  return detail::UserSelectListBoxItem(h, index, false);
}

POINT CentreOnScreen(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CentreInClient(HWND h) {
  RECT r = detail::ClientRect(h);
  return POINT{r.right / 2, r.bottom / 2};
}

// Keys go where the focus is, as long as it lies in the dialog (a control, a
// dropped list it owns); else to the dialog, the active window.
HWND KeyTarget(HWND dialog) {
  HWND focus = GetFocus();
  for (HWND f = focus; f; f = (f->style & WS_CHILD) ? f->parent : f->owner)
    if (f == dialog) return focus;
  return dialog;
}

MSG Message(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = h;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) ClientToScreen(h, &p);
  m.pt = p;
  return m;
}

}  // namespace

DialogDriver::DialogDriver() = default;
DialogDriver::~DialogDriver() = default;

DialogDriver& DialogDriver::Instance() {
  static DialogDriver driver;
  return driver;
}

void DialogDriver::QueueDialog(int templateId, DialogScript script) {
  auto a = std::make_unique<DialogAnswer>();
  a->templateId = templateId;
  a->script = std::move(script);
  dialogQueue_.push_back(std::move(a));
}

void DialogDriver::QueueMessage(int answer) {
  messageQueue_.push_back(answer);
  messageLines_.push_back(queuingLine_);
  messageRuns_.push_back(queuingRun_);
}
void DialogDriver::QueueFile(const std::wstring& path) {
  fileQueue_.emplace_back(true, path);
  fileLines_.push_back(queuingLine_);
  fileRuns_.push_back(queuingRun_);
}
void DialogDriver::QueueFileCancel() {
  fileQueue_.emplace_back(false, L"");
  fileLines_.push_back(queuingLine_);
  fileRuns_.push_back(queuingRun_);
}
void DialogDriver::QueueColor(long value) {
  colorQueue_.emplace_back(true, value);
  colorLines_.push_back(queuingLine_);
  colorRuns_.push_back(queuingRun_);
}
void DialogDriver::QueueColorCancel() {
  colorQueue_.emplace_back(false, 0);
  colorLines_.push_back(queuingLine_);
  colorRuns_.push_back(queuingRun_);
}

namespace {

// Erases the entries of queue (and of its parallel lines and runs) written in run.
template <class Queue>
void EraseRun(Queue& queue, std::vector<int>& lines, std::vector<int>& runs, int run) {
  for (size_t k = runs.size(); k-- > 0;)
    if (runs[k] == run) {
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(k));
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
      runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

}  // namespace

void DialogDriver::DropRun(int run) {
  if (run <= 0) return;
  for (size_t k = dialogQueue_.size(); k-- > 0;)
    if (dialogQueue_[k]->run == run) {
      if (open_ == dialogQueue_[k].get()) open_ = nullptr;
      dialogQueue_.erase(dialogQueue_.begin() + static_cast<std::ptrdiff_t>(k));
    }
  EraseRun(messageQueue_, messageLines_, messageRuns_, run);
  EraseRun(fileQueue_, fileLines_, fileRuns_, run);
  EraseRun(colorQueue_, colorLines_, colorRuns_, run);
}

size_t DialogDriver::Pending() const {
  return dialogQueue_.size() + messageQueue_.size() + fileQueue_.size() + colorQueue_.size();
}

std::optional<DialogDriver::PendingAnswer> DialogDriver::FirstPending() const {
  std::optional<PendingAnswer> first;
  auto consider = [&](std::string block, int line) {
    const bool earlier = !first || (line > 0 && (first->line == 0 || line < first->line));
    if (earlier) first = PendingAnswer{std::move(block), line};
  };
  if (!dialogQueue_.empty()) {
    consider("[dialog " + TemplateName(dialogQueue_.front()->templateId) + "]", dialogQueue_.front()->line);
  }
  if (!messageLines_.empty()) consider("[message]", messageLines_.front());
  if (!fileLines_.empty()) consider("[file]", fileLines_.front());
  if (!colorLines_.empty()) consider("[color]", colorLines_.front());
  return first;
}

void DialogDriver::Reset() {
  StopAnswering();
  dialogs_.clear();
  messages_.clear();
  files_.clear();
  colors_.clear();
  menus_.clear();
  problems_.clear();
  feedLine_ = 0;
  currentLine_ = 0;
  reservedBefore_ = kAllQueued;
  stopped_ = false;
  lastUsedLine_ = 0;
  lineAnswerUsed_ = 0;
  HeldKeys().clear();
}

void DialogDriver::SetProblemSink(ProblemSink sink) {
  problemSink_ = std::move(sink);
  stopped_ = false;
  lastUsedLine_ = 0;
  lineAnswerUsed_ = 0;
}

void DialogDriver::Used(int line) { lastUsedLine_ = std::max(lastUsedLine_, line); }

void DialogDriver::AnswerUsed(int line) {
  Used(line);
  if (line > 0 && Answering() > 0) lineAnswerUsed_ = line;
}

int DialogDriver::UnansweredLine(int line) const { return lineAnswerUsed_ > 0 ? lineAnswerUsed_ : line; }

void DialogDriver::StopAnswering() {
  dialogQueue_.clear();
  messageQueue_.clear();
  fileQueue_.clear();
  colorQueue_.clear();
  messageLines_.clear();
  fileLines_.clear();
  colorLines_.clear();
  messageRuns_.clear();
  fileRuns_.clear();
  colorRuns_.clear();
  menuAnswers_.clear();
  open_ = nullptr;
  stopped_ = true;
}

void DialogDriver::SetListingOutput(std::function<void(std::wstring_view)> out) { listingOutput_ = std::move(out); }

void DialogDriver::ProblemAt(int line, std::string what) {
  const int outer = currentLine_;
  currentLine_ = line;
  Problem(std::move(what));
  currentLine_ = outer;
}

void DialogDriver::Problem(std::string what) {
  problems_.push_back(what);
  // Once stopped, what is still asked ends with Cancel as it should: the
  // fault that stopped the answering is the one to report.
  if (stopped_) return;
  if (problemSink_) problemSink_(what, currentLine_);
  else std::fprintf(stderr, "dialog driver: %s\n", what.c_str());
}

void DialogDriver::RecordError(const std::string& what) { Problem(what); }

void DialogDriver::RunModal(CWnd& window, const std::vector<int>& templateIds, const Modal& modal) {
  DialogRecord record;
  record.templateId = templateIds.empty() ? 0 : templateIds.front();
  CString caption;
  window.GetWindowText(caption);
  record.caption = caption.str();
  const size_t index = dialogs_.size();
  dialogs_.push_back(record);
  const std::string name = "dialog " + std::to_string(record.templateId) + " " + Quote(record.caption);

  // A dialog opened by a block's command belongs to that command's line.
  const int outerLine = currentLine_;
  const int outerAnswerLine = lineAnswerUsed_;
  // The blocks this dialog may take: those standing before the block of the
  // dialog whose line opened it, then the one right after that block; at the
  // top, every queued block. It takes the first of its kind; the blocks it
  // passes over stand before it and answer the dialogs its own lines open.
  const size_t enclosing = std::min(reservedBefore_, dialogQueue_.size());
  const size_t reach = reservedBefore_ == kAllQueued ? dialogQueue_.size()
                                                     : std::min(enclosing + 1, dialogQueue_.size());
  auto fits = [&](size_t k) {
    const int wanted = dialogQueue_[k]->templateId;
    return wanted == 0 || std::find(templateIds.begin(), templateIds.end(), wanted) != templateIds.end();
  };
  size_t taken = 0;
  while (taken < reach && !fits(taken)) ++taken;
  std::unique_ptr<DialogAnswer> answer;
  int dropRun = 0;  // the run of block lines whose answers go with this dialog
  size_t passed = 0;  // queued blocks left for the dialogs this one opens
  if (taken < reach) {
    answer = std::move(dialogQueue_[taken]);
    dialogQueue_.erase(dialogQueue_.begin() + static_cast<std::ptrdiff_t>(taken));
    Used(answer->line);
    if (open_ == answer.get()) open_ = nullptr;
    if (taken < enclosing) passed = taken;
  } else if (reach > 0) {
    // That block was written for this dialog and does not fit it: it goes
    // with it, with the answers written beside it, so that a run that goes
    // on (--lenient) hands none of them to a later dialog. (The problem may
    // stop the answering, which empties the queue.)
    if (reservedBefore_ == kAllQueued) dropRun = dialogQueue_.front()->run;
    currentLine_ = dialogQueue_.front()->line;
    Problem(name + " unanswered: the next answer is for dialog " + std::to_string(dialogQueue_.front()->templateId));
  } else {
    currentLine_ = UnansweredLine(outerLine);
    Problem(name + " unanswered" + OrderHint("[dialog]"));
  }
  const size_t outerReserved = reservedBefore_;
  reservedBefore_ = passed;
  bool answeringFailed = false;
  if (answer) {
    dialogs_[index].answered = true;
    DialogUser user(window, record.templateId, modal.ended);
    const size_t before = problems_.size();
    size_t endedProblems = problems_.size();  // problems found before the dialog ended
    bool failed = false;
    ++Answering();
    try {
      if (answer->script) answer->script(user);
      endedProblems = problems_.size();  // a program's answer checks its own steps
      for (const ScriptCommand& c : answer->commands) {
        if (stopped_) break;
        if (!modal.ended()) endedProblems = problems_.size();
        currentLine_ = c.line;
        lineAnswerUsed_ = 0;
        Used(c.line);
        if (modal.ended()) {
          Problem(name + ": line " + std::to_string(c.line) + " after the dialog closed");
          break;
        }
        if (c.verb == L"controls") {
          Listing(ListControls(user));
        } else if (!RunCommand(user, c)) {
          // What the block meant after a line that failed cannot be known: it ends with Cancel.
          failed = true;
          break;
        }
      }
    } catch (const std::bad_alloc&) {
      // Said as a command says it: the run outgrew the machine.
      Problem(name + ": memory ran out");
      failed = true;
    } catch (const std::exception& e) {
      Problem(name + ": " + e.what());
      failed = true;
    }
    --Answering();
    // Blocks that stood before this one for dialogs its lines were to open
    // and did not: nothing else may take them.
    // (A problem may stop the answering, which empties the queue.)
    for (size_t left = std::min(reservedBefore_, dialogQueue_.size()); left > 0 && !dialogQueue_.empty(); --left) {
      const std::unique_ptr<DialogAnswer> unused = std::move(dialogQueue_.front());
      dialogQueue_.erase(dialogQueue_.begin());
      if (failed || stopped_) continue;
      currentLine_ = unused->line;
      Problem("the answer [dialog " + TemplateName(unused->templateId) + "] stands before the block of " + name +
              ", yet no such dialog opened from it");
    }
    for (size_t k = before; k < problems_.size(); ++k) dialogs_[index].errors.push_back(problems_[k]);
    answeringFailed = stopped_ || (modal.ended() && problems_.size() > endedProblems);
    currentLine_ = answer->line;
    const bool leftOpen = !modal.ended();
    if (leftOpen && !stopped_ && !failed)
      Problem(name + " left open by its answer; cancelled: its last line must close it (ok, cancel, or click on "
              "the button that does), and a block for a dialog or box its lines open must stand before it");
    // A block that failed cancels its command: the answers written beside it
    // were for what that command would have asked, and go with it.
    if (outerReserved == kAllQueued && (failed || answeringFailed || leftOpen)) dropRun = answer->run;
  }
  DropRun(dropRun);
  // What the enclosing dialog's lines may still take: its blocks less the
  // ones this dialog took or dropped.
  reservedBefore_ = outerReserved == kAllQueued || !answer || taken >= enclosing ? outerReserved
                                                                                 : outerReserved - taken - 1;
  currentLine_ = outerLine;
  lineAnswerUsed_ = outerAnswerLine;
  // A script that failed while answering (a spare block found after the
  // closing click, say) ends the dialog with Cancel: the command must not go
  // on to do what the user's answers did not get to.
  if (!modal.ended() || (answer && answeringFailed)) modal.end(IDCANCEL);
  dialogs_[index].result = modal.result();
}

void DialogDriver::Listing(const std::wstring& text) {
  if (listingOutput_) listingOutput_(text);
  else std::fputs(WideToUtf8(text).c_str(), stdout);
}

int DialogDriver::AnswerMessage(const std::wstring& text, const std::wstring& caption, UINT type) {
  MessageRecord record{text, caption, type, CancelAnswer(type), false};
  std::wstring note;
  std::string problem;
  int problemLine = UnansweredLine(currentLine_);
  if (messageQueue_.empty()) {
    note = L" (unanswered)";
    problem = "message box " + Whole(text) + " unanswered" + OrderHint("[message]");
  } else {
    const int answer = messageQueue_.front();
    const int line = messageLines_.front();
    messageQueue_.erase(messageQueue_.begin());
    messageLines_.erase(messageLines_.begin());
    messageRuns_.erase(messageRuns_.begin());
    AnswerUsed(line);
    const std::vector<int> buttons = Buttons(type);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
      // The [message] block is at fault, not the line that opened the box.
      note = L" (the answer " + AnswerName(answer) + L" is none of its buttons)";
      problem = "message box " + Whole(text) + ": the answer " + WideToUtf8(AnswerName(answer)) +
                " is none of its buttons (" + WideToUtf8(ButtonList(type, L", ")) + ")";
      if (line > 0) problemLine = line;
    } else {
      record.answer = answer;
      record.answered = true;
    }
  }
  // The command line shows the box only where the host gave an output for it.
  if (listingOutput_)
    listingOutput_(L"\nMessage box \"" + caption + L"\": " + text + L" [" + ButtonList(type, L"/") + L"]: " +
                   AnswerName(record.answer) + note + L"\n");
  if (!problem.empty()) ProblemAt(problemLine, problem);
  messages_.push_back(record);
  return record.answer;
}

bool DialogDriver::AnswerFile(FileDialogRecord record, std::wstring& path) {
  if (fileQueue_.empty()) {
    ProblemAt(UnansweredLine(currentLine_),
              std::string(record.open ? "open" : "save") + " file dialog unanswered" + OrderHint("[file]"));
    record.cancelled = true;
  } else {
    auto [ok, answer] = fileQueue_.front();
    fileQueue_.erase(fileQueue_.begin());
    AnswerUsed(fileLines_.front());
    fileLines_.erase(fileLines_.begin());
    fileRuns_.erase(fileRuns_.begin());
    record.answered = true;
    record.cancelled = !ok;
    record.path = answer;
  }
  files_.push_back(record);
  path = record.path;
  return !record.cancelled;
}

bool DialogDriver::AnswerColor(long initial, long& value, long lowest, long highest) {
  ColorRecord record;
  record.initial = initial;
  if (colorQueue_.empty()) {
    ProblemAt(UnansweredLine(currentLine_), "colour dialog unanswered" + OrderHint("[color]"));
    record.cancelled = true;
  } else {
    auto [ok, answer] = colorQueue_.front();
    const int line = colorLines_.front();
    colorQueue_.erase(colorQueue_.begin());
    colorLines_.erase(colorLines_.begin());
    colorRuns_.erase(colorRuns_.begin());
    AnswerUsed(line);
    if (ok && (answer < lowest || answer > highest)) {
      // The [color] block is at fault, not the line that opened the dialog.
      ProblemAt(line > 0 ? line : currentLine_, "[color " + std::to_string(answer) + "]: the colour dialog returns " +
                                                    std::to_string(lowest) + " to " + std::to_string(highest));
      ok = false;
    } else {
      record.answered = true;
    }
    record.cancelled = !ok;
    record.answer = ok ? answer : 0;
  }
  colors_.push_back(record);
  if (!record.cancelled) value = record.answer;
  return !record.cancelled;
}

UINT DialogDriver::AnswerMenu(HMENU menu) {
  MenuRecord record;
  record.items = MenuItems(menu);
  if (menuAnswers_.empty()) {
    Problem("pop-up menu unanswered");
  } else {
    UINT command = menuAnswers_.front();
    menuAnswers_.erase(menuAnswers_.begin());
    if (HasEnabledCommand(menu, command)) {
      record.command = command;
      record.answered = true;
    } else {
      Problem("pop-up menu has no enabled command " + std::to_string(command));
    }
  }
  menus_.push_back(record);
  return record.command;
}

// ---- DialogUser ---------------------------------------------------------------

DialogUser::DialogUser(CWnd& window, int templateId, std::function<bool()> ended)
    : window_(window), templateId_(templateId), ended_(std::move(ended)) {}

CString DialogUser::Caption() const {
  CString c;
  window_.GetWindowText(c);
  return c;
}

bool DialogUser::IsOpen() const { return Live(window_.m_hWnd) && !(ended_ && ended_()); }

HWND DialogUser::Find(int id) const {
  HWND root = Live(window_.m_hWnd);
  if (!root) return nullptr;
  // A page lies inside its sheet's frame: of the shown controls with the id,
  // the one nested deepest is the shown page's, which the user sees in front.
  HWND hidden = nullptr, shown = nullptr;
  size_t shownDepth = 0;
  std::vector<std::pair<HWND, size_t>> queue;
  for (HWND h : root->children) queue.emplace_back(h, 1);
  for (size_t k = 0; k < queue.size(); ++k) {
    const auto [h, depth] = queue[k];
    if (h->id == id) {
      if (IsWindowVisible(h)) {
        if (!shown || depth > shownDepth) shown = h, shownDepth = depth;
      } else if (!hidden) {
        hidden = h;
      }
    }
    for (HWND c : h->children) queue.emplace_back(c, depth + 1);
  }
  return shown ? shown : hidden;
}

// Whether the focus is on the control or inside it (a combo box's field).
bool DialogUser::Holds(HWND control, HWND focus) {
  for (HWND f = focus; f; f = (f->style & WS_CHILD) ? f->parent : nullptr)
    if (f == control) return true;
  return false;
}

std::string DialogUser::FocusName() const {
  HWND focus = GetFocus();
  if (!focus) return "";
  if (focus->id != 0 && Holds(window_.m_hWnd, focus)) return " (it stayed on " + std::to_string(focus->id) + ")";
  return "";
}

bool DialogUser::Fail(const std::string& what) {
  DialogDriver::Instance().Problem("dialog " + std::to_string(templateId_) + ": " + what);
  return false;
}

HWND DialogUser::Usable(int id, const char* action) {
  std::string where = std::string(action) + " " + std::to_string(id) + ": ";
  if (!IsOpen()) {
    Fail(where + "the dialog is closed");
    return nullptr;
  }
  HWND h = Find(id);
  if (!h) {
    Fail(where + "no such control");
    return nullptr;
  }
  if (!IsWindowVisible(h)) {
    Fail(where + "the control is hidden");
    return nullptr;
  }
  for (HWND p = h; p; p = (p->style & WS_CHILD) ? p->parent : nullptr)
    if (p->style & WS_DISABLED) {
      Fail(where + "the control is disabled");
      return nullptr;
    }
  return h;
}

void DialogUser::Settle() {
  detail::PumpPosted();
  if (IsOpen()) detail::Paint(window_.m_hWnd);
}

bool DialogUser::Set(int id, const std::wstring& text) {
  HWND h = Usable(id, "set");
  if (!h) return false;
  const std::wstring& cls = h->className;
  bool edit = cls == L"Edit" || cls == L"RichEdit20W" || cls == L"RICHEDIT50W";
  if (cls == L"ComboBox" && (h->style & 0x3) == CBS_DROPDOWNLIST)
    return Fail("set " + std::to_string(id) + ": a drop-down list takes no typing; use select");
  if (!edit && cls != L"ComboBox") return Fail("set " + std::to_string(id) + ": not an edit field");
  if (edit && (h->style & ES_READONLY)) return Fail("set " + std::to_string(id) + ": the field is read-only");
  // The host's digit-only field drops every other key typed: a script's
  // text would arrive cut ("2,0" as 20), so it is refused here instead.
  if (edit && (h->style & ES_NUMBER) && !DigitsOnly(text))
    return Fail("set " + std::to_string(id) + ": the field takes digits only, not " + Quote(text));
  // Keys go where the focus is. The field left may refuse its text and take
  // the focus back (with its last good text); the user, the refusal
  // answered, clicks into the field again. A field that still does not get
  // the focus takes nothing.
  for (int attempt = 0; attempt < 2 && Live(h) && IsOpen() && !Holds(h, GetFocus()); ++attempt) detail::MoveFocus(h);
  if (!Live(h)) return Fail("set " + std::to_string(id) + ": the control went away");
  if (!Holds(h, GetFocus())) return Fail("set " + std::to_string(id) + ": the field did not get the focus" + FocusName());
  detail::Send(h, EM_SETSEL, 0, -1);
  if (text.empty()) {
    detail::DeliverInput(Message(h, WM_KEYDOWN, VK_DELETE, 1));
  } else {
    for (wchar_t ch : text) {
      if (!Live(h) || !IsOpen()) break;
      detail::DeliverInput(Message(h, WM_CHAR, ch, 1));
    }
  }
  Settle();
  return true;
}

bool DialogUser::Type(const std::wstring& text) {
  if (!IsOpen()) return Fail("type: the dialog is closed");
  const HWND target = KeyTarget(window_.m_hWnd);
  if (Live(target) && target->className == L"Edit" && (target->style & ES_NUMBER) && !DigitsOnly(text))
    return Fail("type: the field takes digits only, not " + Quote(text));
  for (wchar_t ch : text) {
    if (!IsOpen()) break;
    detail::DeliverInput(Message(KeyTarget(window_.m_hWnd), WM_CHAR, ch, 1));
  }
  Settle();
  return true;
}

bool DialogUser::Key(UINT virtualKey, bool control) {
  if (!IsOpen()) return Fail("key: the dialog is closed");
  // The shown dialog is the active window: a key reaches it even when no
  // control of its own has the focus (a dialog that sets none at its start).
  HWND h = KeyTarget(window_.m_hWnd);
  if (control) HeldKeys().insert(VK_CONTROL);
  detail::DeliverInput(Message(h, WM_KEYDOWN, virtualKey, 1));
  if (Live(h)) detail::DeliverInput(Message(h, WM_KEYUP, virtualKey, 1));
  HeldKeys().erase(VK_CONTROL);
  Settle();
  return true;
}

bool DialogUser::Check(int id, bool checked) {
  HWND h = Usable(id, "check");
  if (!h) return false;
  DWORD type = h->style & BS_TYPEMASK;
  bool checkable = h->className == L"Button" && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON &&
                   type != BS_GROUPBOX && type != BS_OWNERDRAW;
  if (!checkable) return Fail("check " + std::to_string(id) + ": not a check box or radio button");
  // A three-state box passes its third state on the way.
  const bool threeState = type == BS_3STATE || type == BS_AUTO3STATE;
  for (int clicks = 0; clicks < (threeState ? 2 : 1) && Live(h) && IsOpen(); ++clicks) {
    if ((detail::Send(h, BM_GETCHECK) == BST_CHECKED) == checked) break;
    detail::Send(h, BM_CLICK);
    Settle();
  }
  if (!Live(h) || !IsOpen()) return true;  // the click closed the dialog, as a user's would
  if ((detail::Send(h, BM_GETCHECK) == BST_CHECKED) != checked)
    return Fail("check " + std::to_string(id) + ": the box did not stay " + (checked ? "checked" : "unchecked") +
                " (the dialog's rule set it back)");
  return true;
}

bool DialogUser::CheckRow(int listId, int row, bool checked) {
  HWND h = Usable(listId, "check");
  if (!h) return false;
  bool ok = false;
  if (h->className == L"ListBox") {
    // A list box of several choices: a click on the row flips it.
    const LRESULT now = (h->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? detail::Send(h, LB_GETSEL, row) : LB_ERR;
    ok = now != LB_ERR && ((now > 0) == checked || detail::UserSelectListBoxItem(h, row, false));
  } else {
    ok = detail::UserCheckListRow(h, row, checked);
  }
  if (!ok)
    return Fail("check " + std::to_string(listId) + " row " + std::to_string(row) +
                ": no such row, or neither check boxes nor several choices");
  Settle();
  return true;
}

bool DialogUser::Click(int id) {
  if ((id == IDOK || id == IDCANCEL) && IsOpen() && !Find(id)) {
    // No such button: the keyboard's Enter or Escape does the same.
    detail::Send(window_.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    Settle();
    return true;
  }
  HWND h = Usable(id, "click");
  if (!h) return false;
  if (h->className == L"Button") {
    if ((h->style & BS_TYPEMASK) == BS_GROUPBOX) return Fail("click " + std::to_string(id) + ": a group box");
    detail::Send(h, BM_CLICK);
  } else if (h->className == L"Static" && !(h->style & SS_NOTIFY)) {
    return Fail("click " + std::to_string(id) + ": the static does not notify clicks");
  } else {
    POINT p = CentreInClient(h);
    detail::DeliverInput(Message(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)));
    if (Live(h)) detail::DeliverInput(Message(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)));
  }
  Settle();
  return true;
}

bool DialogUser::Select(int id, const std::wstring& text) {
  HWND h = Usable(id, "select");
  if (!h) return false;
  const std::wstring& cls = h->className;
  int index = -1;
  if (cls == L"ComboBox")
    index = static_cast<int>(detail::Send(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  else if (cls == L"ListBox")
    index = static_cast<int>(detail::Send(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  else if (cls == L"SysListView32")
    index = detail::ListViewFindRow(h, text);
  else if (cls == L"SysTabControl32")
    index = detail::TabFind(h, text);
  else
    return Fail("select " + std::to_string(id) + ": not a list");
  if (index < 0) return Fail("select " + std::to_string(id) + ": no entry " + Quote(text));
  return SelectIndex(id, index);
}

bool DialogUser::SelectIndex(int id, int index) {
  HWND h = Usable(id, "select");
  if (!h) return false;
  const std::wstring& cls = h->className;
  bool ok = false;
  if (cls == L"ComboBox") ok = detail::UserSelectComboItem(h, index);
  else if (cls == L"ListBox") ok = SelectListBoxEntry(h, index);
  else if (cls == L"SysListView32") return ClickCell(id, index, 0);
  else if (cls == L"SysTabControl32") ok = index >= 0 && (detail::UserSelectTab(h, index), true);
  else return Fail("select " + std::to_string(id) + ": not a list");
  if (!ok) return Fail("select " + std::to_string(id) + ": no entry #" + std::to_string(index));
  Settle();
  return true;
}

bool DialogUser::ClickCell(int listId, int row, int column) {
  HWND h = Usable(listId, "cell");
  if (!h) return false;
  POINT p{};
  if (h->className != L"SysListView32" || !detail::ListViewRowPoint(h, row, column, p))
    return Fail("cell " + std::to_string(listId) + ": no row " + std::to_string(row) + " column " + std::to_string(column));
  detail::DeliverInput(Message(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)));
  if (Live(h)) detail::DeliverInput(Message(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)));
  Settle();
  return true;
}

bool DialogUser::DoubleClickRow(int listId, int row) {
  HWND h = Usable(listId, "dblclick");
  if (!h) return false;
  if (h->className == L"ListBox") {
    if (!detail::UserSelectListBoxItem(h, row, true))
      return Fail("dblclick " + std::to_string(listId) + ": no row " + std::to_string(row));
    Settle();
    return true;
  }
  POINT p{};
  if (h->className != L"SysListView32" || !detail::ListViewRowPoint(h, row, 0, p))
    return Fail("dblclick " + std::to_string(listId) + ": no row " + std::to_string(row));
  LPARAM at = MAKELPARAM(p.x, p.y);
  detail::DeliverInput(Message(h, WM_LBUTTONDOWN, MK_LBUTTON, at));
  if (Live(h)) detail::DeliverInput(Message(h, WM_LBUTTONUP, 0, at));
  if (Live(h)) detail::DeliverInput(Message(h, WM_LBUTTONDBLCLK, MK_LBUTTON, at));
  if (Live(h)) detail::DeliverInput(Message(h, WM_LBUTTONUP, 0, at));
  Settle();
  return true;
}

bool DialogUser::EditLabel(int listId, int row, const std::wstring& text) {
  HWND h = Usable(listId, "label");
  if (!h) return false;
  std::string error;
  if (!detail::UserEditLabel(h, row, text, error)) return Fail("label " + std::to_string(listId) + ": " + error);
  Settle();
  return true;
}

bool DialogUser::ContextMenu(int id, UINT command) {
  HWND h = id == 0 ? (IsOpen() ? window_.m_hWnd : nullptr) : Usable(id, "menu");
  if (!h) return id == 0 ? Fail("menu: the dialog is closed") : false;
  auto& answers = DialogDriver::Instance().menuAnswers_;
  answers.push_back(command);
  POINT p = CentreOnScreen(h);
  detail::Send(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
  auto left = std::find(answers.begin(), answers.end(), command);
  if (left != answers.end()) {
    answers.erase(left);
    Settle();
    return Fail("menu " + std::to_string(id) + ": no pop-up menu opened");
  }
  Settle();
  return true;
}

bool DialogUser::Hover(int id) {
  HWND h = Usable(id, "hover");
  if (!h) return false;
  POINT p = CentreInClient(h);
  detail::DeliverInput(Message(h, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)));
  Settle();
  return true;
}

bool DialogUser::Page(int index) {
  HWND tab = Find(AFX_IDC_TAB_CONTROL);
  if (!tab || !IsOpen()) return Fail("tab: no property sheet");
  if (!detail::UserSelectTab(tab, index) && detail::Send(tab, TCM_GETITEMCOUNT) <= index)
    return Fail("tab: no page " + std::to_string(index));
  Settle();
  return true;
}

bool DialogUser::Page(const std::wstring& title) {
  HWND tab = Find(AFX_IDC_TAB_CONTROL);
  if (!tab || !IsOpen()) return Fail("tab: no property sheet");
  int index = detail::TabFind(tab, title);
  if (index < 0) return Fail("tab: no page " + Quote(title));
  return Page(index);
}

bool DialogUser::Timer(UINT_PTR id) {
  HWND root = Live(window_.m_hWnd);
  if (!root || !IsOpen()) return Fail("timer: the dialog is closed");
  std::vector<HWND> queue{root};
  for (size_t k = 0; k < queue.size(); ++k) {
    HWND h = queue[k];
    if (h->timers.count(id)) {
      detail::Send(h, WM_TIMER, id, 0);
      Settle();
      return true;
    }
    queue.insert(queue.end(), h->children.begin(), h->children.end());
  }
  return Fail("timer " + std::to_string(id) + ": no such timer");
}

bool DialogUser::Ok() { return Click(IDOK); }

bool DialogUser::Cancel() { return Key(VK_ESCAPE); }

CWnd* DialogUser::Item(int id) const { return CWnd::FromHandle(Find(id)); }

CString DialogUser::Text(int id) const {
  CString t;
  if (CWnd* w = Item(id)) w->GetWindowText(t);
  return t;
}

bool DialogUser::Checked(int id) const { return detail::Send(Find(id), BM_GETCHECK) == BST_CHECKED; }
bool DialogUser::Enabled(int id) const { return IsWindowEnabled(Find(id)) != FALSE; }
bool DialogUser::Visible(int id) const { return IsWindowVisible(Find(id)) != FALSE; }

}  // namespace vantor::win::ui

SHORT GetKeyState(int virtualKey) {
  return vantor::win::ui::HeldKeys().count(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }
