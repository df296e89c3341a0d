// Parser of the resource-script subset described in win/ui/resources.h.
#include <cctype>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "bitmap_file.h"
#include "window_impl.h"
#include "win/codepage.h"
#include "win/text.h"
#include "win/ui/commctrl.h"
#include "win/ui/resources.h"

namespace vantor::win::ui {
namespace {

// Turns the text of a resource script into a ResourceSet of dialogs, menus, strings, bitmaps and
// icons. ParseResourceScript decodes the bytes, Lexer cuts them into tokens while collecting
// #define values, and Parser then walks the tokens by recursive descent with one cursor and no
// backtracking. Because lexing finishes before parsing starts, a statement may use a name that is
// defined further down, and the last definition of a name holds for the whole script. Errors are
// thrown as ResourceScriptError with a line number, so the caller gets a complete set or none.
#define S(x) {L## #x, (long long)(x)}
// The table is built once, on the first call, and its lookup is case-sensitive. In S, the #
// operator takes the argument unexpanded, so the key is the constant's name even where the
// constant is itself a macro.
const std::unordered_map<std::wstring, long long>& KnownSymbols() {
  static const std::unordered_map<std::wstring, long long> table = {
      S(WS_OVERLAPPED), S(WS_POPUP), S(WS_CHILD), S(WS_MINIMIZE), S(WS_VISIBLE),
      S(WS_DISABLED), S(WS_CLIPSIBLINGS), S(WS_CLIPCHILDREN), S(WS_MAXIMIZE), S(WS_CAPTION),
      S(WS_BORDER), S(WS_DLGFRAME), S(WS_VSCROLL), S(WS_HSCROLL), S(WS_SYSMENU),
      S(WS_THICKFRAME), S(WS_GROUP), S(WS_TABSTOP), S(WS_MINIMIZEBOX), S(WS_MAXIMIZEBOX),
      S(WS_SIZEBOX), S(WS_CHILDWINDOW), S(WS_OVERLAPPEDWINDOW), S(WS_POPUPWINDOW),
      S(WS_EX_DLGMODALFRAME), S(WS_EX_NOPARENTNOTIFY), S(WS_EX_TOPMOST), S(WS_EX_ACCEPTFILES),
      S(WS_EX_TRANSPARENT), S(WS_EX_TOOLWINDOW), S(WS_EX_WINDOWEDGE), S(WS_EX_CLIENTEDGE),
      S(WS_EX_CONTEXTHELP), S(WS_EX_RIGHT), S(WS_EX_CONTROLPARENT), S(WS_EX_STATICEDGE),
      S(WS_EX_APPWINDOW), S(DS_ABSALIGN), S(DS_SYSMODAL), S(DS_3DLOOK), S(DS_FIXEDSYS),
      S(DS_NOFAILCREATE), S(DS_LOCALEDIT), S(DS_SETFONT), S(DS_MODALFRAME), S(DS_NOIDLEMSG),
      S(DS_SETFOREGROUND), S(DS_CONTROL), S(DS_CENTER), S(DS_CENTERMOUSE), S(DS_CONTEXTHELP),
      S(DS_SHELLFONT), S(BS_PUSHBUTTON), S(BS_DEFPUSHBUTTON), S(BS_CHECKBOX),
      S(BS_AUTOCHECKBOX), S(BS_RADIOBUTTON), S(BS_3STATE), S(BS_AUTO3STATE), S(BS_GROUPBOX),
      S(BS_USERBUTTON), S(BS_AUTORADIOBUTTON), S(BS_OWNERDRAW), S(BS_LEFTTEXT), S(BS_ICON),
      S(BS_BITMAP), S(BS_LEFT), S(BS_RIGHT), S(BS_CENTER), S(BS_TOP), S(BS_BOTTOM),
      S(BS_VCENTER), S(BS_PUSHLIKE), S(BS_MULTILINE), S(BS_NOTIFY), S(BS_FLAT), S(ES_LEFT),
      S(ES_CENTER), S(ES_RIGHT), S(ES_MULTILINE), S(ES_UPPERCASE), S(ES_LOWERCASE),
      S(ES_PASSWORD), S(ES_AUTOVSCROLL), S(ES_AUTOHSCROLL), S(ES_NOHIDESEL), S(ES_OEMCONVERT),
      S(ES_READONLY), S(ES_WANTRETURN), S(ES_NUMBER), S(SS_LEFT), S(SS_CENTER), S(SS_RIGHT),
      S(SS_ICON), S(SS_BLACKRECT), S(SS_GRAYRECT), S(SS_WHITERECT), S(SS_BLACKFRAME),
      S(SS_GRAYFRAME), S(SS_WHITEFRAME), S(SS_SIMPLE), S(SS_LEFTNOWORDWRAP), S(SS_OWNERDRAW),
      S(SS_BITMAP), S(SS_ETCHEDHORZ), S(SS_ETCHEDVERT), S(SS_ETCHEDFRAME), S(SS_REALSIZECONTROL),
      S(SS_NOPREFIX), S(SS_NOTIFY), S(SS_CENTERIMAGE), S(SS_RIGHTJUST), S(SS_REALSIZEIMAGE),
      S(SS_SUNKEN), S(CBS_SIMPLE), S(CBS_DROPDOWN), S(CBS_DROPDOWNLIST), S(CBS_OWNERDRAWFIXED),
      S(CBS_OWNERDRAWVARIABLE), S(CBS_AUTOHSCROLL), S(CBS_OEMCONVERT), S(CBS_SORT),
      S(CBS_HASSTRINGS), S(CBS_NOINTEGRALHEIGHT), S(CBS_DISABLENOSCROLL), S(CBS_UPPERCASE),
      S(CBS_LOWERCASE), S(LBS_NOTIFY), S(LBS_SORT), S(LBS_NOREDRAW), S(LBS_MULTIPLESEL),
      S(LBS_OWNERDRAWFIXED), S(LBS_OWNERDRAWVARIABLE), S(LBS_HASSTRINGS), S(LBS_USETABSTOPS),
      S(LBS_NOINTEGRALHEIGHT), S(LBS_MULTICOLUMN), S(LBS_WANTKEYBOARDINPUT), S(LBS_EXTENDEDSEL),
      S(LBS_DISABLENOSCROLL), S(LBS_NOSEL), S(LBS_STANDARD), S(LVS_ICON), S(LVS_REPORT),
      S(LVS_SMALLICON), S(LVS_LIST), S(LVS_SINGLESEL), S(LVS_SHOWSELALWAYS),
      S(LVS_SORTASCENDING), S(LVS_SORTDESCENDING), S(LVS_SHAREIMAGELISTS), S(LVS_NOLABELWRAP),
      S(LVS_AUTOARRANGE), S(LVS_EDITLABELS), S(LVS_OWNERDRAWFIXED), S(LVS_ALIGNLEFT),
      S(LVS_OWNERDATA), S(LVS_NOSCROLL), S(LVS_NOCOLUMNHEADER), S(LVS_NOSORTHEADER),
      S(TCS_TABS), S(TCS_MULTILINE), S(TTS_ALWAYSTIP), S(TTS_NOPREFIX), S(IDOK), S(IDCANCEL),
      S(IDABORT), S(IDRETRY), S(IDIGNORE), S(IDYES), S(IDNO), S(IDCLOSE), S(IDHELP),
      {L"IDC_STATIC", -1}, {L"SBS_HORZ", 0}, {L"SBS_VERT", 1}, {L"ES_SAVESEL", 0x8000},
      {L"ES_SUNKEN", 0x4000}, {L"ES_DISABLENOSCROLL", 0x2000}, {L"ES_NOIME", 0x80000},
      {L"ES_SELECTIONBAR", 0x1000000}};
  return table;
}
#undef S

enum class Tok { End, Name, Number, String, Comma, Bar, LParen, RParen, Minus, Plus, LBrace, RBrace };

// Names and strings use text, numbers use number, and the other kinds carry only their kind. The
// line is kept for error messages raised later by the parser.
struct Token {
  Tok kind = Tok::End;
  std::wstring text;
  long long number = 0;
  int line = 0;
};

// Makes a single forward pass; pos_, line_ and atLineStart_ carry the state between the helpers,
// so an object serves for one Run.
class Lexer {
 public:
  Lexer(std::wstring text) : text_(std::move(text)) {}

  // Fills defines as a side effect and returns the tokens. White space, comments and directives
  // yield no token.
  std::vector<Token> Run(std::unordered_map<std::wstring, long long>& defines) {
    std::vector<Token> out;
    while (pos_ < text_.size()) {
      wchar_t c = text_[pos_];
      if (c == L'\n') {
        // Leading blanks do not clear atLineStart_, so an indented directive is still recognised;
        // the first token on a line clears it.
        ++line_, ++pos_, atLineStart_ = true;
        continue;
      }
      if (std::iswspace(c)) {
        ++pos_;
        continue;
      }
      if (c == L'/' && Peek(1) == L'/') {
        SkipLine();
        continue;
      }
      if (c == L'/' && Peek(1) == L'*') {
        size_t end = text_.find(L"*/", pos_ + 2);
        // Line breaks inside the comment are counted so that later errors name the right line. If
        // the comment is never closed, end is npos and the rest of the text is skipped.
        for (size_t i = pos_; i < std::min(end, text_.size()); ++i)
          if (text_[i] == L'\n') ++line_;
        pos_ = end == std::wstring::npos ? text_.size() : end + 2;
        continue;
      }
      // A # after another token on the line is not a directive and ends up as an unexpected
      // character below.
      if (c == L'#' && atLineStart_) {
        Directive(defines);
        continue;
      }
      atLineStart_ = false;
      Token t;
      t.line = line_;
      if (c == L'"') {
        t.kind = Tok::String;
        t.text = String();
      } else if (std::iswdigit(c)) {
        t.kind = Tok::Number;
        t.number = Number();
      } else if (std::iswalpha(c) || c == L'_') {
        size_t start = pos_;
        // Hyphens and dots belong to names so that an unquoted app-main.bmp stays one token. A
        // subtraction after a name therefore needs a space before its minus.
        while (pos_ < text_.size() &&
               (std::iswalnum(text_[pos_]) || text_[pos_] == L'_' || text_[pos_] == L'-' ||
                text_[pos_] == L'.'))
          ++pos_;
        t.kind = Tok::Name;
        t.text = text_.substr(start, pos_ - start);
      } else {
        ++pos_;
        switch (c) {
          case L',': t.kind = Tok::Comma; break;
          case L'|': t.kind = Tok::Bar; break;
          case L'(': t.kind = Tok::LParen; break;
          case L')': t.kind = Tok::RParen; break;
          case L'-': t.kind = Tok::Minus; break;
          case L'+': t.kind = Tok::Plus; break;
          case L'{': t.kind = Tok::LBrace; break;
          case L'}': t.kind = Tok::RBrace; break;
          default:
            throw ResourceScriptError("line " + std::to_string(line_) + ": unexpected character");
        }
      }
      out.push_back(std::move(t));
    }
    // The closing End token keeps the list from being empty and gives the parser something to stop
    // on, with a line number for errors at the end of the text.
    Token end;
    end.line = line_;
    out.push_back(end);
    return out;
  }

 private:
  // Returns a null character past the end, so callers can look ahead without a bounds check.
  wchar_t Peek(size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : L'\0';
  }
  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != L'\n') ++pos_;
  }
  // Reads decimal, or hexadecimal after 0x: 0x1F gives 1 * 16 + 15 = 31. Trailing L and U suffixes
  // are swallowed, because otherwise 10L would become a number followed by a name.
  long long Number() {
    long long v = 0;
    if (text_[pos_] == L'0' && (Peek(1) == L'x' || Peek(1) == L'X')) {
      pos_ += 2;
      while (pos_ < text_.size() && std::iswxdigit(text_[pos_])) {
        wchar_t d = text_[pos_++];
        v = v * 16 + (std::iswdigit(d) ? d - L'0' : (std::towlower(d) - L'a' + 10));
      }
    } else {
      while (pos_ < text_.size() && std::iswdigit(text_[pos_])) v = v * 10 + (text_[pos_++] - L'0');
    }
    while (pos_ < text_.size() && (text_[pos_] == L'L' || text_[pos_] == L'l' ||
                                   text_[pos_] == L'U' || text_[pos_] == L'u'))
      ++pos_;
    return v;
  }
  // Starts on the opening quote and leaves pos_ just after the closing one. A string has to end on
  // the line where it began.
  std::wstring String() {
    std::wstring s;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == L'\n')
        throw ResourceScriptError("line " + std::to_string(line_) + ": unterminated string");
      wchar_t c = text_[pos_++];
      if (c == L'"') {
        // Two quotes in a row stand for one quote inside the string and do not end it.
        if (pos_ < text_.size() && text_[pos_] == L'"') {
          s += L'"';
          ++pos_;
          continue;
        }
        return s;
      }
      if (c == L'\\' && pos_ < text_.size()) {
        wchar_t e = text_[pos_++];
        switch (e) {
          case L'n': s += L'\n'; break;
          case L't': s += L'\t'; break;
          case L'r': s += L'\r'; break;
          case L'a': s += L'\b'; break;  // rc: \a is the right-alignment marker
          case L'0': s += L'\0'; break;
          // An unlisted escape yields the character itself, which is how a doubled backslash
          // becomes a single one.
          default: s += e; break;
        }
        continue;
      }
      s += c;
    }
  }
  // Consumes the whole line, but acts only on a #define that has a value. Others, such as #include
  // or a bare #define, are dropped.
  void Directive(std::unordered_map<std::wstring, long long>& defines) {
    size_t start = pos_;
    SkipLine();
    std::wistringstream line(text_.substr(start, pos_ - start));
    std::wstring word, name, value;
    line >> word >> name >> value;
    // Only the first word of the value counts. For (-1) the parentheses go first, then the sign,
    // and 1 is stored as -1.
    if (word == L"#define" && !name.empty() && !value.empty()) {
      while (!value.empty() && value.front() == L'(') value.erase(0, 1);
      while (!value.empty() && value.back() == L')') value.pop_back();
      bool neg = !value.empty() && value[0] == L'-';
      if (neg) value.erase(0, 1);
      wchar_t* end = nullptr;
      // Base 0 accepts 0x prefixes, and parsing stops at the first character that does not fit, so
      // 100L gives 100. If nothing was read, the value is looked up as the name of an earlier
      // define, and otherwise the line is ignored.
      long long v = std::wcstoll(value.c_str(), &end, 0);
      if (end && end != value.c_str()) defines[name] = neg ? -v : v;
      else if (defines.count(value)) defines[name] = defines[value];
    }
  }

  std::wstring text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool atLineStart_ = true;
};

// The methods share the cursor i_: each one starts on its first token and leaves the cursor on the
// token after its construct. They must therefore be called in the order in which the script writes
// its parts.
class Parser {
 public:
  Parser(std::vector<Token> tokens, std::unordered_map<std::wstring, long long> defines,
         std::wstring baseDir)
      : t_(std::move(tokens)), defines_(std::move(defines)), baseDir_(std::move(baseDir)) {}

  // STRINGTABLE and LANGUAGE stand without an id and are tested first; everything else is read as
  // id, type, body. A second resource of the same type and id replaces the first.
  ResourceSet Run() {
    ResourceSet set;
    while (Cur().kind != Tok::End) {
      if (IsWord(L"STRINGTABLE")) {
        Next();
        StringTable(set);
        continue;
      }
      // Both language numbers are read to get past them, but they are not stored.
      if (IsWord(L"LANGUAGE")) {
        Next();
        Expr();
        Skip(Tok::Comma);
        Expr();
        continue;
      }
      ResourceId id = Id();
      if (Cur().kind != Tok::Name) Fail("resource type expected");
      std::wstring type = Upper(Cur().text);
      Next();
      if (type == L"DIALOG" || type == L"DIALOGEX") {
        Dialog(set, id, type == L"DIALOGEX");
      } else if (type == L"MENU" || type == L"MENUEX") {
        MenuTemplate m;
        m.id = id;
        SkipOptions();
        MenuBlock(m.items);
        set.menus[id] = std::move(m);
      } else if (type == L"BITMAP" || type == L"ICON") {
        BitmapTemplate b = Picture(id, type == L"ICON");
        (type == L"BITMAP" ? set.bitmaps : set.icons)[id] = std::move(b);
      } else {
        Fail("unsupported resource type");
      }
    }
    return set;
  }

 private:
  const Token& Cur() const { return t_[i_]; }
  // Never moves beyond the final End token, so Cur is valid at any time. In return, loops that
  // look for a closing word must test for End themselves, or they would never finish.
  void Next() {
    if (i_ + 1 < t_.size()) ++i_;
  }
  // Matches only Name tokens, so a quoted string that happens to read BEGIN is not mistaken for
  // the keyword.
  bool IsWord(const wchar_t* w) const {
    return Cur().kind == Tok::Name && CompareNoCase(Cur().text, w) == 0;
  }
  // The token is optional, so calls that skip a comma also accept a script without it.
  void Skip(Tok k) {
    if (Cur().kind == k) Next();
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ResourceScriptError("line " + std::to_string(Cur().line) + ": " + what);
  }
  static std::wstring Upper(std::wstring s) {
    MakeUpper(s);
    return s;
  }
  // BEGIN and an opening brace are equivalent, as are END and a closing brace in AtEnd; a block
  // may mix the two styles.
  bool Begin() {
    if (Cur().kind == Tok::LBrace || IsWord(L"BEGIN")) {
      Next();
      return true;
    }
    return false;
  }
  bool AtEnd() const {
    return Cur().kind == Tok::RBrace ||
           (Cur().kind == Tok::Name && CompareNoCase(Cur().text, L"END") == 0);
  }
  // Drops words such as DISCARDABLE that stand before the body. It stops at End too, and the
  // caller's Begin then fails and reports the error.
  void SkipOptions() {
    while (Cur().kind != Tok::End && !(Cur().kind == Tok::LBrace || IsWord(L"BEGIN"))) Next();
  }

  // A number, or a name the script defines, becomes a numeric id; other names and strings become
  // upper-case names. The define is looked up with the original spelling, before upper-casing.
  ResourceId Id() {
    ResourceId id;
    if (Cur().kind == Tok::Number || Cur().kind == Tok::Minus) {
      id.number = static_cast<int>(Expr());
    } else if (Cur().kind == Tok::Name) {
      auto it = defines_.find(Cur().text);
      if (it != defines_.end()) id.number = static_cast<int>(it->second);
      else id.name = Upper(Cur().text);
      Next();
    } else if (Cur().kind == Tok::String) {
      id.name = Upper(Cur().text);
      Next();
    } else {
      Fail("resource id expected");
    }
    return id;
  }

  // number | name | -term | (expr), joined by + and -.
  long long Term() {
    // The reference stays good after Next, since that only moves the index and the token list does
    // not change.
    const Token& t = Cur();
    if (t.kind == Tok::Number) {
      Next();
      return t.number;
    }
    if (t.kind == Tok::Minus) {
      Next();
      return -Term();
    }
    if (t.kind == Tok::LParen) {
      Next();
      long long v = Expr();
      if (Cur().kind != Tok::RParen) Fail("')' expected");
      Next();
      return v;
    }
    if (t.kind == Tok::Name) {
      // Resolved before the cursor moves, so an unknown symbol is reported on its own line.
      long long v = Symbol(t.text);
      Next();
      return v;
    }
    Fail("number expected");
  }
  // Script defines come first and can therefore override a built-in constant. An unknown name is
  // an error, not zero.
  long long Symbol(const std::wstring& name) const {
    auto it = defines_.find(name);
    if (it != defines_.end()) return it->second;
    auto k = KnownSymbols().find(name);
    if (k != KnownSymbols().end()) return k->second;
    Fail("unknown symbol");
  }
  // Works from left to right, so 10 - 3 + 2 gives 9. A bar is not an operator here; it ends the
  // expression and is left for Style.
  long long Expr() {
    long long v = Term();
    for (;;) {
      if (Cur().kind == Tok::Plus) {
        Next();
        v += Term();
      } else if (Cur().kind == Tok::Minus) {
        Next();
        v -= Term();
      } else {
        return v;
      }
    }
  }
  // Swallows the comma in front, so first and later arguments are read by the same call. For an
  // optional argument, test HasArg beforehand.
  int Int() {
    Skip(Tok::Comma);
    return static_cast<int>(Expr());
  }
  // Style: starts from a default; "a | b | NOT c".
  // typeMask: bits that hold a kind (button, static, combo box type); a
  // style that names a kind replaces the statement's default kind.
  DWORD Style(DWORD value, DWORD typeMask = 0) {
    Skip(Tok::Comma);
    DWORD added = 0;
    for (;;) {
      bool negate = false;
      if (IsWord(L"NOT")) {
        negate = true;
        Next();
      }
      DWORD bits = static_cast<DWORD>(Expr());
      // NOT removes a bit that came from the default: starting from WS_CHILD | WS_VISIBLE, NOT
      // WS_VISIBLE leaves WS_CHILD.
      if (negate) value &= ~bits;
      else value |= bits, added |= bits;
      if (Cur().kind != Tok::Bar) break;
      Next();
    }
    // Kinds are numbers, not flags, so they cannot be combined with OR. For a CHECKBOX (2) with
    // BS_RADIOBUTTON (4), value holds 6 at this point; the kind bits are cleared and 4 is put in.
    if (added & typeMask) value = (value & ~typeMask) | (added & typeMask);
    return value;
  }
  // A comma at the cursor means that another argument follows, which is how optional trailing
  // arguments are detected.
  bool HasArg() const { return Cur().kind == Tok::Comma; }
  // Besides quoted text, this accepts a number or a defined name, both turned into a form such as
  // #101, and an undefined name, which is upper-cased.
  std::wstring Text() {
    Skip(Tok::Comma);
    if (Cur().kind == Tok::String) {
      std::wstring s = Cur().text;
      Next();
      return s;
    }
    // ICON items may name the picture by a number or a name.
    if (Cur().kind == Tok::Number) {
      std::wstring s = L"#" + std::to_wstring(Cur().number);
      Next();
      return s;
    }
    if (Cur().kind == Tok::Name) {
      std::wstring s = Upper(Cur().text);
      auto it = defines_.find(Cur().text);
      if (it != defines_.end()) s = L"#" + std::to_wstring(it->second);
      Next();
      return s;
    }
    Fail("text expected");
  }

  void StringTable(ResourceSet& set) {
    SkipOptions();
    // SkipOptions stops at the opener or at the end of the text, so this fails only when the table
    // has no body.
    if (!Begin()) Fail("BEGIN expected");
    while (!AtEnd()) {
      if (Cur().kind == Tok::End) Fail("END expected");
      int id = static_cast<int>(Expr());
      Skip(Tok::Comma);
      if (Cur().kind != Tok::String) Fail("string expected");
      // If an id occurs twice, the later text wins.
      set.strings[static_cast<UINT>(id)] = Cur().text;
      Next();
    }
    Next();
  }

  // Reads the position and size, then option lines in any order up to the opener, then controls up
  // to the end. The dialog enters the set only when it is complete.
  void Dialog(ResourceSet& set, const ResourceId& id, bool ex) {
    DialogTemplate d;
    d.id = id;
    d.x = Int();
    d.cx = 0;
    d.y = Int();
    d.cx = Int();
    d.cy = Int();
    if (ex && HasArg()) Int();  // help id
    // Holds only for a dialog without a STYLE line, because that line starts again from 0.
    d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool styleGiven = false;
    while (!(Cur().kind == Tok::LBrace || IsWord(L"BEGIN"))) {
      if (Cur().kind == Tok::End) Fail("BEGIN expected");
      std::wstring word = Upper(Cur().text);
      Next();
      if (word == L"STYLE") {
        d.style = Style(0);
        styleGiven = true;
      } else if (word == L"EXSTYLE") {
        d.exStyle = Style(0);
      } else if (word == L"CAPTION") {
        d.caption = Text();
        d.style |= WS_CAPTION;
      } else if (word == L"FONT") {
        d.fontPoints = Int();
        d.fontFace = Text();
        // Weight and italic may be left out, each only together with what follows it. A further
        // number is read and dropped.
        if (HasArg()) d.fontWeight = Int();
        if (HasArg()) d.fontItalic = Int() != 0;
        if (HasArg()) Int();
        d.style |= DS_SETFONT;
      } else if (word == L"MENU") {
        d.menu = Upper(Text());
      } else if (word == L"CLASS") {
        // The class name is consumed but not kept in the template.
        Text();
      } else if (word == L"CHARACTERISTICS" || word == L"VERSION" || word == L"LANGUAGE") {
        Int();
        if (HasArg()) Int();
      } else {
        Fail("unknown dialog option");
      }
    }
    // A STYLE line after CAPTION has overwritten the bit set there, so it is put back for a dialog
    // that has a caption.
    if (styleGiven && !d.caption.empty()) d.style |= WS_CAPTION;
    // The loop above ends only on an opener, so this call just steps over it.
    Begin();
    while (!AtEnd()) {
      if (Cur().kind == Tok::End) Fail("END expected");
      d.items.push_back(Control());
    }
    Next();
    set.dialogs[id] = std::move(d);
  }

  // Tries the general CONTROL form, then the table of short statements, then ICON. The three
  // differ in argument order, so each has its own reading code.
  DialogItemTemplate Control() {
    if (Cur().kind != Tok::Name) Fail("control statement expected");
    std::wstring word = Upper(Cur().text);
    Next();
    DialogItemTemplate c;
    const DWORD base = WS_CHILD | WS_VISIBLE;
    // The short statements: a text first (buttons, static texts) or not.
    struct Statement {
      const wchar_t* word;
      const wchar_t* cls;
      DWORD style;
      bool hasText;
    };
    // Gives the bits that hold the control's kind. Classes with 0 here have their styles simply
    // added to the default.
    auto typeMask = [](const wchar_t* cls) -> DWORD {
      std::wstring c = cls;
      return c == L"Button" ? BS_TYPEMASK : c == L"Static" ? SS_TYPEMASK : c == L"ComboBox" ? 0x3 : 0;
    };
    // The style column is the default of each statement; the last column tells whether a text
    // precedes the id.
    static const Statement statements[] = {
        {L"PUSHBUTTON", L"Button", BS_PUSHBUTTON | WS_TABSTOP, true},
        {L"DEFPUSHBUTTON", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {L"CHECKBOX", L"Button", BS_CHECKBOX | WS_TABSTOP, true},
        {L"AUTOCHECKBOX", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
        {L"STATE3", L"Button", BS_3STATE | WS_TABSTOP, true},
        {L"AUTO3STATE", L"Button", BS_AUTO3STATE | WS_TABSTOP, true},
        {L"RADIOBUTTON", L"Button", BS_RADIOBUTTON, true},
        {L"AUTORADIOBUTTON", L"Button", BS_AUTORADIOBUTTON, true},
        {L"GROUPBOX", L"Button", BS_GROUPBOX, true},
        {L"LTEXT", L"Static", SS_LEFT | WS_GROUP, true},
        {L"RTEXT", L"Static", SS_RIGHT | WS_GROUP, true},
        {L"CTEXT", L"Static", SS_CENTER | WS_GROUP, true},
        {L"EDITTEXT", L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        {L"COMBOBOX", L"ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
        {L"LISTBOX", L"ListBox", LBS_NOTIFY | WS_BORDER, false},
        {L"SCROLLBAR", L"ScrollBar", 0, false}};
    if (word == L"CONTROL") {
      c.text = Text();
      c.id = Int();
      Skip(Tok::Comma);
      if (Cur().kind != Tok::String && Cur().kind != Tok::Name) Fail("class expected");
      c.className = detail::CanonicalClassName(Cur().text);
      Next();
      // In the CONTROL form the style is mandatory and stands before the coordinates, while the
      // short statements have it after them and optional. No type mask is needed, as the base
      // style contains no kind.
      c.style = Style(base);
      // Each Int moves the cursor, so the order of these reads matters; the comma operator
      // guarantees left to right.
      c.x = Int(), c.y = Int(), c.cx = Int(), c.cy = Int();
      if (HasArg()) c.exStyle = Style(0);
      return c;
    }
    for (const Statement& k : statements) {
      if (word != k.word) continue;
      c.className = k.cls;
      if (k.hasText) c.text = Text();
      c.id = Int();
      c.x = Int(), c.y = Int(), c.cx = Int(), c.cy = Int();
      c.style = base | k.style;
      if (HasArg()) c.style = Style(c.style, typeMask(k.cls));
      if (HasArg()) c.exStyle = Style(0);
      return c;
    }
    if (word == L"ICON") {
      c.className = L"Static";
      c.text = Text();
      c.id = Int();
      c.x = Int(), c.y = Int();
      c.style = base | SS_ICON;
      // Unlike in the other statements, width and height may be missing; the template's initial
      // values then remain.
      if (HasArg()) c.cx = Int();
      if (HasArg()) c.cy = Int();
      if (HasArg()) c.style = Style(c.style);
      if (HasArg()) c.exStyle = Style(0);
      return c;
    }
    Fail("unknown control statement");
  }

  // Reads one bracketed list and calls itself for each POPUP, so nesting in the script becomes
  // nesting of children.
  void MenuBlock(std::vector<MenuTemplateItem>& items) {
    if (!Begin()) Fail("BEGIN expected");
    while (!AtEnd()) {
      if (Cur().kind == Tok::End) Fail("END expected");
      MenuTemplateItem item;
      if (IsWord(L"POPUP")) {
        Next();
        item.text = Text();
        item.flags = MF_POPUP_VALUE;
        MenuOptions(item);
        MenuBlock(item.children);
      } else if (IsWord(L"MENUITEM")) {
        Next();
        // A separator has neither text nor id, so it has to be recognised before Text would take
        // the word for a caption.
        if (IsWord(L"SEPARATOR")) {
          Next();
          item.flags = MF_SEPARATOR_VALUE;
        } else {
          item.text = Text();
          item.id = static_cast<UINT>(Int());
          MenuOptions(item);
        }
      } else {
        Fail("POPUP or MENUITEM expected");
      }
      items.push_back(std::move(item));
    }
    Next();
  }
  // Reads options as long as a comma introduces them. HELP, MENUBARBREAK and MENUBREAK are
  // accepted but set no flag, and an unknown word is an error.
  void MenuOptions(MenuTemplateItem& item) {
    while (HasArg()) {
      Next();
      if (IsWord(L"GRAYED")) item.flags |= 0x1;
      else if (IsWord(L"INACTIVE")) item.flags |= 0x2;
      else if (IsWord(L"CHECKED")) item.flags |= 0x8;
      else if (!IsWord(L"HELP") && !IsWord(L"MENUBARBREAK") && !IsWord(L"MENUBREAK"))
        Fail("unknown menu option");
      Next();
    }
  }

  // The picture is given either as a file name or as width and height. The result has pixels in
  // both cases, since FillPlaceholder covers what was not loaded.
  BitmapTemplate Picture(const ResourceId& id, bool icon) {
    BitmapTemplate b;
    b.id = id;
    // An icon named by file is not opened, so it needs a size of its own for the placeholder.
    if (icon) b.width = b.height = 32;
    if (Cur().kind == Tok::String) {
      std::wstring file = Cur().text;
      Next();
      // Relative to baseDir if one was given; otherwise the name is used as written.
      if (!icon) LoadBitmapFile(baseDir_.empty() ? file : baseDir_ + L"/" + file, b);
    } else {
      b.width = static_cast<int>(Expr());
      b.height = Int();
      if (HasArg()) Int();  // bits per pixel of the original; the display holds 32
    }
    // Tests the pixels rather than the load result, so icons, size-only entries and files that
    // gave no pixels are all handled here.
    if (b.pixels.empty()) FillPlaceholder(b);
    return b;
  }

  static constexpr UINT MF_POPUP_VALUE = 0x10;
  static constexpr UINT MF_SEPARATOR_VALUE = 0x800;

  std::vector<Token> t_;
  size_t i_ = 0;
  std::unordered_map<std::wstring, long long> defines_;
  std::wstring baseDir_;
};

// A UTF-8 byte order mark selects UTF-8 and is removed; text without one is taken as ANSI.
std::wstring DecodeScript(std::string_view text) {
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
    return Utf8ToWide(text.substr(3));
  return AnsiToWide(text);
}

}  // namespace

ResourceSet ParseResourceScript(std::string_view text, const std::wstring& baseDir) {
  std::unordered_map<std::wstring, long long> defines;
  Lexer lexer(DecodeScript(text));
  // Must run before the parser is built, because this call fills defines, which is then moved into
  // the parser together with the tokens.
  std::vector<Token> tokens = lexer.Run(defines);
  Parser parser(std::move(tokens), std::move(defines), baseDir);
  return parser.Run();
}

}  // namespace vantor::win::ui
