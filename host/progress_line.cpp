#include "progress_line.h"

#include <algorithm>
#include <memory>
#include <string>

#include "win/codepage.h"

namespace vantor::host_program {

namespace {

struct Meter {
  std::string label;
  long min = 0, max = 0;
  size_t drawn = 0;  // length of the line on screen
};

long numberAt(std::wstring_view text, size_t& pos) {
  const size_t start = text.find_first_not_of(L' ', pos);
  pos = std::min(text.find(L' ', start), text.size());
  return start < text.size() ? std::stol(std::wstring(text.substr(start, pos - start))) : 0;
}

}  // namespace

std::function<void(std::wstring_view)> progressLine(std::ostream& out) {
  auto meter = std::make_shared<Meter>();
  return [&out, meter](std::wstring_view event) {
    auto draw = [&](const std::string& line) {
      out << '\r' << line << std::string(meter->drawn > line.size() ? meter->drawn - line.size() : 0, ' ');
      if (meter->drawn > line.size()) out << '\r' << line;
      meter->drawn = line.size();
      out.flush();
    };
    if (event.starts_with(L"start ")) {
      // "start LABEL MIN MAX": the label may hold blanks, the two numbers do not.
      const size_t maxAt = event.rfind(L' ');
      const size_t minAt = event.rfind(L' ', maxAt - 1);
      size_t pos = minAt;
      meter->min = numberAt(event, pos);
      meter->max = numberAt(event, pos);
      meter->label = vantor::win::WideToUtf8(event.substr(6, minAt > 6 ? minAt - 6 : 0));
      draw(meter->label);
    } else if (event.starts_with(L"pos ")) {
      size_t pos = 3;
      const long at = numberAt(event, pos);
      const long span = std::max(1L, meter->max - meter->min);
      const long percent = std::clamp((at - meter->min) * 100 / span, 0L, 100L);
      draw(meter->label + "  " + std::to_string(percent) + "%");
    } else if (event == L"restore") {
      draw("");
      out << '\r';
      out.flush();
    }
  };
}

}  // namespace vantor::host_program
