#pragma once
// The scripted answers of prompts and the parsing of one answer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::host::detail {

// Queued lines with the script line each came from, so that what cannot be
// taken is reported at its own line.
void setNumberedInput(std::vector<std::wstring> lines, std::vector<size_t> numbers);
// Script line of the latest line taken (0 before any, or for unnumbered input).
size_t lastTakenLine();
// Script line of the first answer that did not fit.
size_t firstErrorLine();
// Forgets the queued lines (keeping the line last taken): what is still asked cancels.
void dropInput();
// The run fails where it stands: the queued lines and dialog answers are
// dropped, so every later prompt, dialog, message box and file dialog of the
// command ends with Cancel and nothing the script meant for afterwards is done.
void stopRun();

// An answer line: nullopt when none is left or the answer is Escape.
struct Answer {
  enum Kind { kCancel, kEnter, kText } kind;
  std::wstring text;  // trimmed, for kText
};
// Prints the prompt, takes the next line and echoes it.
Answer promptForAnswer(const wchar_t* prompt);
// Prints the answer after its prompt; the next output starts a new line.
void echoAnswer(std::wstring_view answer);
// Records an answer that does not fit and prints why.
void rejectAnswer(const std::wstring& answer, const std::wstring& why);

std::optional<double> parseNumber(std::wstring_view text);
std::optional<long long> parseInteger(std::wstring_view text);
// "x,y" or "x,y,z"; z 0 when missing.
bool parsePoint(std::wstring_view text, double out[3]);

// Dialog-answer blocks ("[dialog 214]", "[message yes]" ... and the lines of
// the block) at the front of the input go to the dialog driver, which
// answers the dialogs with them.
void feedDialogAnswers();

// acedInitGet state, consumed by the next input call.
struct InitGet {
  int flags = 0;
  std::vector<std::pair<std::wstring, std::wstring>> keywords;  // local, global
};
InitGet takeInitGet();
InitGet parseKeywords(int flags, const wchar_t* keywordList);
// The global keyword matching text, if any.
std::optional<std::wstring> matchKeyword(const InitGet& init, std::wstring_view text);
void setLastKeyword(const std::wstring& text);

}  // namespace vantor::host::detail
