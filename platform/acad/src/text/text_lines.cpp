#include "acad/text_lines.h"

#include "acad/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace vantor::text {

namespace {

// A space that joins two words: no line breaks there.
constexpr wchar_t kJoiningSpace = L'\u00A0';

// A special character (%%d, ...) at text[i]: how many characters it takes
// (0: none there), what it shows appended to out.
size_t special(std::wstring_view text, size_t i, std::wstring& out) {
  if (i + 2 >= text.size() || text[i] != L'%' || text[i + 1] != L'%') return 0;
  switch (std::towlower(text[i + 2])) {
    case L'd': out += L'\u00B0'; return 3;
    case L'p': out += L'\u00B1'; return 3;
    case L'c': out += L'\u00D8'; return 3;
    case L'%': out += L'%'; return 3;
    case L'u':
    case L'o': return 3;
    default: return 0;
  }
}

// The paragraphs of a multi-line text's contents, its codes read.
std::vector<std::wstring> paragraphs(std::wstring_view t) {
  std::vector<std::wstring> out(1);
  for (size_t i = 0; i < t.size(); ++i) {
    std::wstring& line = out.back();
    const wchar_t c = t[i];
    if (const size_t taken = special(t, i, line)) {
      i += taken - 1;
    } else if (c == L'\n') {
      out.emplace_back();
    } else if (c == L'{' || c == L'}' || c == L'\r') {
      // groups of formatting
    } else if (c != L'\\' || i + 1 == t.size()) {
      line += c;
    } else {
      const wchar_t code = t[++i];
      switch (code) {
        case L'P':
        case L'N':
        case L'X': out.emplace_back(); break;
        case L'~': line += kJoiningSpace; break;
        case L'\\':
        case L'{':
        case L'}': line += code; break;
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k': break;
        case L'S':
        case L'A':
        case L'C':
        case L'c':
        case L'F':
        case L'f':
        case L'H':
        case L'Q':
        case L'T':
        case L'W':
        case L'p': {
          // A code with a value runs to its semicolon; a stacked fraction shows its parts.
          const size_t end = t.find(L';', i + 1);
          if (end == std::wstring_view::npos) {
            line += L'\\';
            line += code;
            break;
          }
          if (code == L'S')
            for (wchar_t s : t.substr(i + 1, end - i - 1)) line += s == L'^' || s == L'#' ? L'/' : s;
          i = end;
          break;
        }
        default:
          line += L'\\';
          line += code;
          break;
      }
    }
  }
  return out;
}

// Breaks a paragraph into lines of at most `most` characters: between words
// where it can, within a word longer than a line.
void wrap(const std::wstring& paragraph, size_t most, std::vector<std::wstring>& lines) {
  std::wstring line;
  bool started = false;  // a word stands on the line
  size_t i = 0;
  while (i < paragraph.size()) {
    const size_t wordStart = paragraph.find_first_not_of(L' ', i);
    if (wordStart == std::wstring::npos) {
      if (!started) line += paragraph.substr(i);
      break;
    }
    const size_t wordEnd = std::min(paragraph.find(L' ', wordStart), paragraph.size());
    const std::wstring_view gap(paragraph.data() + i, wordStart - i);
    const std::wstring_view word(paragraph.data() + wordStart, wordEnd - wordStart);
    if (started && line.size() + gap.size() + word.size() > most) {
      lines.push_back(line);
      line.clear();
    } else {
      line += gap;
    }
    line += word;
    started = true;
    // Cut once at the end: erasing each piece off the front costs the square of a long word.
    size_t cut = 0;
    for (; line.size() - cut > most; cut += most) lines.push_back(line.substr(cut, most));
    line.erase(0, cut);
    i = wordEnd;
  }
  lines.push_back(line);
}

}  // namespace

std::wstring shownCharacters(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (const size_t taken = special(text, i, out)) i += taken - 1;
    else out += text[i];
  }
  return out;
}

std::vector<std::wstring> mtextLines(std::wstring_view contents, double height, double width) {
  const double perCharacter = kCharWidth * std::fabs(height);
  // A line exactly as wide as the text fits it.
  const double fitting = perCharacter > 0 && width > 0 ? std::floor(width / perCharacter * (1 + 1e-12)) : 0;
  const size_t most = fitting >= 1 ? (fitting < 1e9 ? static_cast<size_t>(fitting) : size_t(1e9))
                      : width > 0 && perCharacter > 0 ? 1
                                                      : std::wstring::npos;
  std::vector<std::wstring> lines;
  for (const std::wstring& paragraph : paragraphs(contents)) {
    if (most == std::wstring::npos) lines.push_back(paragraph);
    else wrap(paragraph, most, lines);
  }
  for (std::wstring& line : lines) std::replace(line.begin(), line.end(), kJoiningSpace, L' ');
  return lines;
}

std::wstring mtextShown(std::wstring_view contents, double height, double width) {
  const std::vector<std::wstring> lines = mtextLines(contents, height, width);
  std::wstring shown;
  for (size_t i = 0; i < lines.size(); ++i) shown += (i ? L"\n" : L"") + lines[i];
  return shown;
}

}  // namespace vantor::text
