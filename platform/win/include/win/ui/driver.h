// The dialog driver: the headless user of every dialog, message box, file
// dialog, colour dialog and pop-up menu.
//
// When a dialog (or property sheet) runs modally, the driver takes the next
// queued dialog answer. A C++ answer is a callback that gets a DialogUser
// (template id, caption, the dialog object and the user's actions); a text
// answer is a block of a dialog script. Every action goes through the same
// message path as on the host: the control changes, its notification
// reaches the dialog's handlers, PreTranslateMessage sees keys and mouse
// moves. Nothing waits for a person: a dialog, message box or file dialog
// that no queued answer fits ends with Cancel and is recorded as unanswered
// (Problems() lists it, and it is printed to standard error unless a problem
// sink takes it: the host's scripts end there).
//
// The dialog script language (blocks, their commands and order) is described
// in the top README.md, section "Dialog blocks"; "#" starts a comment line.
// A dialog whose block does not close it ends with Cancel and is recorded; so
// does one whose block has a line that fails: the lines after it are not run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "win/ui/dialog.h"
#include "win/ui/menu.h"

namespace vantor::win::ui {

class DialogUser {
 public:
  DialogUser(CWnd& window, int templateId, std::function<bool()> ended = nullptr);
  CWnd& Window() const { return window_; }
  int TemplateId() const { return templateId_; }
  CString Caption() const;
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(&window_);
  }
  bool IsOpen() const;

  // The user's actions. Each returns false and records an error when the
  // control is missing, hidden or disabled, or the dialog has ended; Set
  // also when the field does not get the focus, Check when the box does not
  // stay as asked.
  bool Set(int id, const std::wstring& text);
  bool Type(const std::wstring& text);
  bool Key(UINT virtualKey, bool control = false);
  bool Check(int id, bool checked);
  bool CheckRow(int listId, int row, bool checked);
  bool Click(int id);
  bool Select(int id, const std::wstring& text);
  bool SelectIndex(int id, int index);
  bool ClickCell(int listId, int row, int column);
  bool DoubleClickRow(int listId, int row);
  bool EditLabel(int listId, int row, const std::wstring& text);
  bool ContextMenu(int id, UINT command);
  bool Hover(int id);
  bool Page(int index);
  bool Page(const std::wstring& title);
  bool Timer(UINT_PTR id);
  bool Ok();
  bool Cancel();

  // What the user sees.
  CWnd* Item(int id) const;
  CString Text(int id) const;
  bool Checked(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;

 private:
  HWND Find(int id) const;
  HWND Usable(int id, const char* action);
  static bool Holds(HWND control, HWND focus);
  std::string FocusName() const;
  bool Fail(const std::string& what);
  void Settle();

  CWnd& window_;
  int templateId_;
  std::function<bool()> ended_;
};

using DialogScript = std::function<void(DialogUser&)>;

struct DialogRecord {
  int templateId = 0;
  std::wstring caption;
  INT_PTR result = 0;
  bool answered = false;
  std::vector<std::string> errors;
};

struct MessageRecord {
  std::wstring text;
  std::wstring caption;
  UINT type = 0;  // MB_ buttons | icon
  int answer = 0;
  bool answered = false;
};

struct FileDialogRecord {
  bool open = true;
  std::wstring filter;  // as the caller gave it ('|' separated)
  std::wstring defaultExtension;
  std::wstring proposedName;
  DWORD flags = 0;
  std::wstring path;  // the answer
  bool cancelled = false;
  bool answered = false;
};

struct ColorRecord {
  long initial = 0;
  long answer = 0;
  bool cancelled = false;
  bool answered = false;
};

struct MenuRecord {
  std::vector<MenuItemInfo> items;
  UINT command = 0;
  bool answered = false;
};

struct DialogScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DialogDriver {
 public:
  static DialogDriver& Instance();

  // Answers, taken in order per kind. templateId 0 answers any dialog.
  void QueueDialog(int templateId, DialogScript script);
  void QueueMessage(int answer);
  void QueueFile(const std::wstring& path);
  void QueueFileCancel();
  void QueueColor(long value);
  void QueueColorCancel();
  // Parses dialog-script lines (syntax above) and queues their answers.
  // Throws DialogScriptError (with the line number) on a malformed line.
  void QueueScript(std::string_view text);
  // Queues one script line at a time, as a host reading its script does;
  // Finish() closes the open block.
  void FeedLine(std::string_view line);
  void FeedLine(std::wstring_view line);
  // The same for a line that stands at lineNumber of the caller's script, so
  // that problems name the caller's line.
  void FeedLine(std::wstring_view line, int lineNumber);
  // Whether a script line belongs to the dialog answers: a [dialog],
  // [message], [file] or [color] line, or one of the commands above.
  static bool IsScriptLine(std::wstring_view line);
  void Finish();

  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  const std::vector<FileDialogRecord>& FileDialogs() const { return files_; }
  const std::vector<ColorRecord>& Colors() const { return colors_; }
  const std::vector<MenuRecord>& Menus() const { return menus_; }
  // Every unanswered dialog, message box, file or colour dialog and pop-up,
  // every failed action, in order.
  const std::vector<std::string>& Problems() const { return problems_; }
  bool AllAnswered() const { return problems_.empty(); }
  // Queued answers nothing has used yet.
  size_t Pending() const;
  // The earliest of them in the script ("[dialog 214]", "[message]",
  // "[file]", "[color]") with its script line (0 when queued from code).
  struct PendingAnswer {
    std::string block;
    int line = 0;
  };
  std::optional<PendingAnswer> FirstPending() const;
  // Forgets queued answers and records.
  void Reset();

  // A sink takes every problem instead of standard error, with the script
  // line it belongs to: the line of the block command that failed, of the
  // block that did not fit, or 0 where no block was involved (a dialog
  // nothing answered). An empty function restores standard error.
  using ProblemSink = std::function<void(const std::string& what, int line)>;
  void SetProblemSink(ProblemSink sink);
  // Drops the queued answers, and the dialog being answered runs no more of
  // its block: what is still asked ends with Cancel, and is recorded but no
  // longer reported (the cause was). Lasts until the next SetProblemSink or
  // Reset.
  void StopAnswering();
  // The latest script line of an answer the driver has used (a block's
  // header or line, a [message], [file] or [color] line), 0 for none since
  // the last SetProblemSink or Reset: a dialog that finds no answer lacks one
  // after it.
  int LastLineUsed() const { return lastUsedLine_; }
  // Where "controls" writes (by default standard output), and every message
  // box as the command line shows it: its whole text, its buttons and the
  // answer it got (without an output, nowhere).
  void SetListingOutput(std::function<void(std::wstring_view)> out);
  // The controls of a dialog as "controls" writes them.
  static std::wstring ListControls(const DialogUser& user);

  // Called by the framework (not by plug-ins).
  struct Modal {
    std::function<bool()> ended;
    std::function<void(int)> end;
    std::function<INT_PTR()> result;
  };
  void RunModal(CWnd& window, const std::vector<int>& templateIds, const Modal& modal);
  int AnswerMessage(const std::wstring& text, const std::wstring& caption, UINT type);
  bool AnswerFile(FileDialogRecord record, std::wstring& path);
  // lowest..highest: what the dialog can return (the index dialog 1 to 255,
  // with ByBlock 0 and ByLayer 256 where it offers them; a COLORREF).
  bool AnswerColor(long initial, long& value, long lowest, long highest);
  UINT AnswerMenu(HMENU menu);
  void RecordError(const std::string& what);

 private:
  friend class DialogUser;
  struct DialogAnswer;
  DialogDriver();
  ~DialogDriver();
  void Problem(std::string what);
  // A problem named at another line than the one being answered.
  void ProblemAt(int line, std::string what);
  void Listing(const std::wstring& text);
  void Used(int line);
  // Drops the queued answers written in that run of script block lines.
  void DropRun(int run);
  // A [message], [file] or [color] answer used: what a box that then finds
  // no answer follows from, while a block's line runs.
  void AnswerUsed(int line);
  // Where a box, file or colour dialog that finds no answer is reported: at
  // the answer the running block's line took last (a path that cannot be
  // written, say, is what the box is about), else at line.
  int UnansweredLine(int line) const;

  std::vector<std::unique_ptr<DialogAnswer>> dialogQueue_;
  std::vector<int> messageQueue_;
  std::vector<std::pair<bool, std::wstring>> fileQueue_;
  std::vector<std::pair<bool, long>> colorQueue_;
  std::vector<UINT> menuAnswers_;
  std::vector<DialogRecord> dialogs_;
  std::vector<MessageRecord> messages_;
  std::vector<FileDialogRecord> files_;
  std::vector<ColorRecord> colors_;
  std::vector<MenuRecord> menus_;
  std::vector<std::string> problems_;
  // The dialog block that script lines are being added to.
  DialogAnswer* open_ = nullptr;
  int feedLine_ = 0;
  // Script line of each queued message, file and colour answer, and the run
  // of script block lines it was written in (0 when queued from code).
  std::vector<int> messageLines_, fileLines_, colorLines_;
  std::vector<int> messageRuns_, fileRuns_, colorRuns_;
  int queuingLine_ = 0;
  int queuingRun_ = 0;
  // Each run of block lines fed between two Finish() calls has its number.
  int feedRun_ = 1;
  ProblemSink problemSink_;
  std::function<void(std::wstring_view)> listingOutput_;
  int currentLine_ = 0;  // script line of what is being answered
  // How many queued dialog blocks, from the front, stood before the block
  // being run and so belong to dialogs its lines open.
  static constexpr size_t kAllQueued = static_cast<size_t>(-1);
  size_t reservedBefore_ = kAllQueued;
  bool stopped_ = false;
  int lastUsedLine_ = 0;
  // Script line of the latest [message], [file] or [color] answer taken
  // while the block line being run runs; 0 for none.
  int lineAnswerUsed_ = 0;
};

}  // namespace vantor::win::ui
