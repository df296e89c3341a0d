#pragma once
// The status bar's progress meter as one line on a terminal: "Label  40%",
// rewritten in place and cleared when the status bar is restored. When the
// transcript shares the terminal, the meter stands after the transcript's
// unfinished line (an echoed answer stays readable) and is cleared before
// the transcript writes again.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace vantor::host_program {

class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& out);
  // A call of the status bar: "start LABEL MIN MAX", "pos N", "restore".
  void event(std::wstring_view event);
  // Blanks the meter and leaves the cursor after the transcript's unfinished
  // line; the next event draws the meter again.
  void clear();
  // The transcript wrote text to the same terminal.
  void transcriptWrote(std::string_view utf8);

 private:
  struct Meter;
  void draw(const std::string& text);
  std::shared_ptr<Meter> meter_;
};

}  // namespace vantor::host_program
