/*
 * Turns progress meter calls into text events in one process-wide list, which can be read back,
 * cleared or echoed to a sink as each event comes. The colour dialog puts its question to the
 * dialog driver, with the range of colours allowed.
 */
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/hostsession.h"
#include "win/ui/driver.h"
#include "win/ui/winuser.h"

namespace vantor::host {

namespace {
std::vector<std::wstring>& events() {
  static std::vector<std::wstring> e;
  return e;
}
std::function<void(std::wstring_view)>& echo() {
  static std::function<void(std::wstring_view)> sink;
  return sink;
}
// The sink gets a view into the stored string, so the view holds only until the list next changes.
void record(std::wstring event) {
  events().push_back(std::move(event));
  if (echo()) echo()(events().back());
}
}  // namespace

const std::vector<std::wstring>& progressEvents() { return events(); }
void clearProgressEvents() { events().clear(); }
void setProgressEcho(std::function<void(std::wstring_view)> sink) { echo() = std::move(sink); }

}  // namespace vantor::host

int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos) {
  // A null label counts as empty: with 0 and 100 it records "start  0 100", two blanks in a row.
  vantor::host::record(L"start " + std::wstring(label ? label : L"") + L" " + std::to_wstring(minPos) + L" " +
                       std::to_wstring(maxPos));
  return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
  vantor::host::record(L"pos " + std::to_wstring(pos));
  return 0;
}

void acedRestoreStatusBar() { vantor::host::record(L"restore"); }

HWND adsw_acadMainWnd() { return GetDesktopWindow(); }

Adesk::Boolean acedSetColorDialog(int& nColor, Adesk::Boolean bAllowMetaColor, int) {
  long value = nColor;
  // ByBlock (0) and ByLayer (256) are offered only where meta colours are allowed.
  const long lowest = bAllowMetaColor ? 0 : 1, highest = bAllowMetaColor ? 256 : 255;
  if (!vantor::win::ui::DialogDriver::Instance().AnswerColor(nColor, value, lowest, highest)) return false;
  nColor = static_cast<int>(value);
  return true;
}
