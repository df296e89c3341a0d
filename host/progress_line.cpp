/*
 * Turns status-bar calls into a meter redrawn over itself on one terminal line. event() parses a
 * call and hands text to draw(), which reprints the transcript's unfinished line with the meter
 * after it. clear() draws empty text, relying on the width draw() last recorded in the Meter.
 */
#include "progress_line.h"

#include <algorithm>

#include "win/codepage.h"
#include "win/shown_text.h"

namespace vantor::host_program {

struct ProgressLine::Meter {
  std::ostream* out = nullptr;
  std::string label;
  long min = 0, max = 0;
  std::string unfinished;  // the transcript's line the cursor stands in
  size_t drawn = 0;        // columns of the meter on screen, 0: none
};

namespace {

// Leaves pos at the end of the number, so the next call reads the following one.
long numberAt(std::wstring_view text, size_t& pos) {
  const size_t start = text.find_first_not_of(L' ', pos);
  pos = std::min(text.find(L' ', start), text.size());
  return start < text.size() ? std::stol(std::wstring(text.substr(start, pos - start))) : 0;
}

// Columns of UTF-8 text: one per character.
size_t columns(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// Copies share one Meter, and the stream is held by address, so it must outlive them.
ProgressLine::ProgressLine(std::ostream& out) : meter_(std::make_shared<Meter>()) { meter_->out = &out; }

void ProgressLine::draw(const std::string& text) {
  Meter& m = *meter_;
  std::ostream& out = *m.out;
  const std::string shown = text.empty() || m.unfinished.empty() ? text : "  " + text;
  const size_t width = columns(shown);
  out << '\r' << m.unfinished << shown;
  // Shorter text would leave old characters behind: going from 100% to 5% blanks two columns, then
  // reprints to put the cursor back.
  if (m.drawn > width) out << std::string(m.drawn - width, ' ') << '\r' << m.unfinished << shown;
  m.drawn = width;
  out.flush();
}

void ProgressLine::event(std::wstring_view event) {
  Meter& m = *meter_;
  if (event.starts_with(L"start ")) {
    // "start LABEL MIN MAX": the label may hold blanks, the two numbers do not.
    const size_t maxAt = event.rfind(L' ');
    const size_t minAt = event.rfind(L' ', maxAt - 1);
    size_t pos = minAt;
    m.min = numberAt(event, pos);
    m.max = numberAt(event, pos);
    m.label = vantor::win::DisplayUtf8(event.substr(6, minAt > 6 ? minAt - 6 : 0));
    draw(m.label);
  } else if (event.starts_with(L"pos ")) {
    size_t pos = 3;
    const long at = numberAt(event, pos);
    // At least 1, so an empty range cannot divide by zero; for 0 to 50, position 20 gives 2000 /
    // 50 = 40.
    const long span = std::max(1L, m.max - m.min);
    const long percent = std::clamp((at - m.min) * 100 / span, 0L, 100L);
    draw(m.label + "  " + std::to_string(percent) + "%");
  } else if (event == L"restore") {
    clear();
  }
}

void ProgressLine::clear() {
  if (meter_->drawn == 0) return;
  draw("");
}

void ProgressLine::transcriptWrote(std::string_view utf8) {
  std::string& line = meter_->unfinished;
  const size_t newline = utf8.rfind('\n');
  if (newline == std::string_view::npos) line += utf8;
  else line.assign(utf8.substr(newline + 1));
  // A carriage return kept here would send the cursor back to column one when draw() reprints the
  // line.
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
}

}  // namespace vantor::host_program
