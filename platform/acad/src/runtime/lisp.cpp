/*
 * Keeps the LISP functions that modules define for a document and evaluates a single call given as
 * text. evaluateLisp has Reader turn the arguments into result buffers, places them with the
 * function code in the shared LispState, and then calls the registered handler or sends the owning
 * module a message. The function can fetch its input with acedGetFunCode and acedGetArgs and
 * answer through the acedRet functions, which store a result that is printed as text. The state is
 * saved and restored around the call, so calls can nest.
 */
#include <cmath>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "text_util.h"

namespace vantor::host::detail {

namespace {

struct Function {
  std::wstring name;
  int code;
  const void* owner;
  const AcApDocument* doc;
  // Null until acedRegFunc sets it; until then the call goes to the owner as a message.
  int (*direct)() = nullptr;
};

struct RbDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using RbChain = std::unique_ptr<resbuf, RbDeleter>;

// funCode is -1 while no function runs. args and result own their chains, and returned tells
// whether the running function has set a result.
struct LispState {
  std::vector<Function> functions;
  int funCode = -1;
  RbChain args;
  RbChain result;
  bool returned = false;
};

LispState& lisp() {
  static LispState s;
  return s;
}

const AcApDocument* curDoc() { return acDocManager->curDocument(); }

// The pointer leads into the vector, so defining or removing a function can leave it dangling.
Function* findFunction(std::wstring_view name) {
  for (auto& f : lisp().functions)
    if (f.doc == curDoc() && equalNoCase(f.name, name)) return &f;
  return nullptr;
}

// ---- The reader: literals of a call, not a LISP interpreter.
class Reader {
 public:
  // Keeps only a view: the text must outlive the reader.
  explicit Reader(std::wstring_view text) : s_(text) {}

  // Appends the items of one datum to the chain; false with error set.
  bool datum(std::vector<resbuf*>& out) {
    // The reader recurses per level: a fixed depth keeps a hostile line off the stack's end.
    if (depth_ == kMaxDepth) return fail(L"too deeply nested");
    ++depth_;
    // The result is held so that the depth is lowered on failure as well.
    const bool ok = datumAtDepth(out);
    --depth_;
    return ok;
  }

  bool callHead(std::wstring& name) {
    skip();
    if (at_end() || s_[pos_] != L'(') return fail(L"a call starts with \"(\"");
    ++pos_;
    skip();
    name = token();
    if (name.empty()) return fail(L"missing function name");
    return true;
  }

  // The arguments up to the closing parenthesis of the call.
  bool arguments(std::vector<resbuf*>& out) {
    // On failure the buffers read so far stay in out, and the caller has to release them.
    for (;;) {
      skip();
      if (at_end()) return fail(L"malformed list on input");
      if (s_[pos_] == L')') {
        ++pos_;
        skip();
        return at_end() ? true : fail(L"text after the call");
      }
      if (!datum(out)) return false;
    }
  }

  std::wstring error;

 private:
  static constexpr int kMaxDepth = 1000;

  bool datumAtDepth(std::vector<resbuf*>& out) {
    skip();
    if (at_end()) return fail(L"unexpected end of expression");
    const wchar_t c = s_[pos_];
    if (c == L'\'') {
      // The quote is dropped: '(1 2) reads the same as (1 2). It still costs a level of depth.
      ++pos_;
      return datum(out);
    }
    if (c == L'(') return list(out);
    if (c == L'"') return string(out);
    if (c == L')') return fail(L"extra right paren");
    return atom(out);
  }

  bool at_end() const { return pos_ >= s_.size(); }
  void skip() {
    while (!at_end() && std::iswspace(s_[pos_])) ++pos_;
  }
  bool fail(std::wstring why) {
    error = std::move(why);
    return false;
  }
  // Ends before white space, a parenthesis or a quotation mark, and may be empty. datumAtDepth
  // rules those characters out before it calls atom, so there at least one character is consumed.
  std::wstring token() {
    const size_t start = pos_;
    while (!at_end() && !std::iswspace(s_[pos_]) && s_[pos_] != L'(' && s_[pos_] != L')' && s_[pos_] != L'"')
      ++pos_;
    return std::wstring(s_.substr(start, pos_ - start));
  }

  bool list(std::vector<resbuf*>& out) {
    ++pos_;
    // Collected apart from out, because only the closing parenthesis tells whether this is a point
    // or a list. Until then the buffers are unlinked and belong to this function, so each failure
    // releases them one by one.
    std::vector<resbuf*> items;
    size_t count = 0;
    bool allNumbers = true;
    for (;;) {
      skip();
      if (at_end()) {
        for (auto* rb : items) acutRelRb(rb);
        return fail(L"malformed list on input");
      }
      if (s_[pos_] == L')') {
        ++pos_;
        break;
      }
      const size_t before = items.size();
      if (!datum(items)) {
        for (auto* rb : items) acutRelRb(rb);
        return false;
      }
      ++count;
      // A nested list can add several buffers or a single point, so both the number added and the
      // type are checked.
      if (items.size() != before + 1 || (items.back()->restype != RTREAL && items.back()->restype != RTSHORT &&
                                         items.back()->restype != RTLONG))
        allNumbers = false;
    }
    if (count == 0) {
      out.push_back(acutNewRb(RTNIL));
      return true;
    }
    // (1 2) becomes one RTPOINT with z 0 and (1 2 3) one RT3DPOINT, while (1 2 3 4) stays a list
    // of four numbers between RTLB and RTLE.
    if (allNumbers && (count == 2 || count == 3)) {  // a point
      resbuf* pt = acutNewRb(count == 2 ? RTPOINT : RT3DPOINT);
      for (size_t i = 0; i < 3; ++i) pt->resval.rpoint[i] = i < count ? numberOf(items[i]) : 0.0;
      for (auto* rb : items) acutRelRb(rb);
      out.push_back(pt);
      return true;
    }
    out.push_back(acutNewRb(RTLB));
    out.insert(out.end(), items.begin(), items.end());
    out.push_back(acutNewRb(RTLE));
    return true;
  }

  // Only for the three number types, which allNumbers has established before the call.
  static double numberOf(const resbuf* rb) {
    if (rb->restype == RTREAL) return rb->resval.rreal;
    if (rb->restype == RTSHORT) return rb->resval.rint;
    return rb->resval.rlong;
  }

  bool string(std::vector<resbuf*>& out) {
    ++pos_;
    std::wstring text;
    while (!at_end() && s_[pos_] != L'"') {
      wchar_t c = s_[pos_++];
      if (c == L'\\' && !at_end()) {
        // The character after a backslash is consumed here, so an escaped quotation mark does not
        // end the string. Apart from n, t, e and r it stands for itself.
        c = s_[pos_++];
        if (c == L'n') c = L'\n';
        else if (c == L't') c = L'\t';
        else if (c == L'e') c = 27;
        else if (c == L'r') c = L'\r';
      }
      text += c;
    }
    if (at_end()) return fail(L"unterminated string");
    ++pos_;
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(text.c_str());
    out.push_back(rb);
    return true;
  }

  // Tries nil, T, a "#" handle, an integer and a real in that order. Symbols and other text are
  // refused, since nothing is evaluated here.
  bool atom(std::vector<resbuf*>& out) {
    const std::wstring t = token();
    if (equalNoCase(t, L"nil")) {
      out.push_back(acutNewRb(RTNIL));
      return true;
    }
    if (equalNoCase(t, L"T")) {
      out.push_back(acutNewRb(RTT));
      return true;
    }
    if (t.size() > 1 && t[0] == L'#') {
      resbuf* rb = acutNewRb(RTENAME);
      if (!entityNameFromHandle(t.substr(1), rb->resval.rlname)) {
        acutRelRb(rb);
        return fail(L"no entity with handle " + t.substr(1));
      }
      out.push_back(rb);
      return true;
    }
    // A point or an exponent makes a real: "1e3" is 1000.0, not an integer. What parseInteger
    // refuses goes on to parseNumber.
    const bool integral = t.find_first_of(L".eE") == std::wstring::npos;
    if (integral) {
      if (auto n = parseInteger(t)) {
        // 32767 is still an RTSHORT, 32768 becomes an RTLONG.
        resbuf* rb = acutNewRb(*n >= -32768 && *n <= 32767 ? RTSHORT : RTLONG);
        if (rb->restype == RTSHORT) rb->resval.rint = static_cast<short>(*n);
        else rb->resval.rlong = static_cast<Adesk::Int32>(*n);
        out.push_back(rb);
        return true;
      }
    }
    if (auto v = parseNumber(t)) {
      resbuf* rb = acutNewRb(RTREAL);
      rb->resval.rreal = *v;
      out.push_back(rb);
      return true;
    }
    return fail(L"only literals can be passed: " + t);
  }

  std::wstring_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
};

std::wstring realText(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.6g", v);
  std::wstring s = buf;
  // Keeps a real recognisable as one: 5 prints as "5.0". The "e" leaves 1e+20 alone, and the "n"
  // does the same for inf and nan.
  if (s.find_first_of(L".en") == std::wstring::npos) s += L".0";
  return s;
}

// Escapes quotation marks, backslashes and line feeds, so the text stays on one line feed-free
// line that string can read back.
std::wstring quoted(std::wstring_view s) {
  std::wstring out = L"\"";
  for (wchar_t c : s) {
    if (c == L'"' || c == L'\\') out += L'\\';
    if (c == L'\n') {
      out += L"\\n";
      continue;
    }
    out += c;
  }
  return out + L"\"";
}

// The printed form of a returned value, as the LISP command line shows it.
std::wstring printed(const resbuf* rb) {
  std::wstring out;
  // True once something stands before the next item. It is cleared after an opening parenthesis,
  // and a closing one is written without asking, so RTLB, 1, 2, RTLE gives "(1 2)".
  bool needSpace = false;
  for (; rb; rb = rb->rbnext) {
    if (rb->restype == RTLE) {
      out += L")";
      needSpace = true;
      continue;
    }
    if (needSpace) out += L" ";
    needSpace = true;
    switch (rb->restype) {
      case RTLB: out += L"("; needSpace = false; break;
      case RTREAL: case RTANG: out += realText(rb->resval.rreal); break;
      case RTSHORT: out += std::to_wstring(rb->resval.rint); break;
      case RTLONG: out += std::to_wstring(rb->resval.rlong); break;
      case RTSTR: out += quoted(rb->resval.rstring ? rb->resval.rstring : L""); break;
      case RTNIL: out += L"nil"; break;
      case RTT: out += L"T"; break;
      case RTVOID: break;
      case RTPOINT:
        out += L"(" + realText(rb->resval.rpoint[0]) + L" " + realText(rb->resval.rpoint[1]) + L")";
        break;
      case RT3DPOINT:
        out += L"(" + realText(rb->resval.rpoint[0]) + L" " + realText(rb->resval.rpoint[1]) + L" " +
               realText(rb->resval.rpoint[2]) + L")";
        break;
      case RTENAME: out += L"<Entity name: " + handleOfEntityName(rb->resval.rlname) + L">"; break;
      // Types without a case, such as the RTPICKS that acedRetName can return, print as a question
      // mark.
      default: out += L"?"; break;
    }
  }
  return out;
}

// Takes ownership of the chain and releases the result set before, so the last acedRet call of a
// function counts.
void setResult(resbuf* rb) {
  lisp().result.reset(rb);
  lisp().returned = true;
}

}  // namespace

void removeLispFunctionsOwnedBy(const void* module) {
  // Covers the module's functions in all documents, not just the current one.
  std::erase_if(lisp().functions, [&](const Function& f) { return f.owner == module; });
}

}  // namespace vantor::host::detail

namespace vantor::host {

std::vector<std::wstring> registeredLispFunctions() {
  std::vector<std::wstring> names;
  for (const auto& f : detail::lisp().functions)
    if (f.doc == detail::curDoc()) names.push_back(f.name);
  return names;
}

LispResult evaluateLisp(std::wstring_view expression) {
  using namespace detail;
  Reader reader(expression);
  std::wstring name;
  std::vector<resbuf*> items;
  if (!reader.callHead(name) || !reader.arguments(items)) {
    // The buffers are not linked yet, so each is released by itself.
    for (auto* rb : items) acutRelRb(rb);
    return {false, {}, reader.error};
  }
  // Links the separate buffers into one chain, which args owns from the next line on.
  for (size_t i = 0; i + 1 < items.size(); ++i) items[i]->rbnext = items[i + 1];
  RbChain args(items.empty() ? nullptr : items.front());
  const Function* f = findFunction(name);
  if (!f) return {false, {}, L"no function definition: " + upper(name)};
  const Function call = *f;  // the function may undefine itself

  auto& st = lisp();
  // The called function may evaluate another call. Its arguments, result and code are set aside
  // here and put back below, so the outer function finds its own again.
  RbChain outerArgs = std::move(st.args);
  RbChain outerResult = std::move(st.result);
  const int outerCode = st.funCode;
  const bool outerReturned = st.returned;
  st.args = std::move(args);
  st.funCode = call.code;
  st.returned = false;
  bool ok = true;
  if (call.direct) ok = call.direct() != RTERROR;
  else ok = invokeSubr(call.owner) != AcRx::kRetError;
  LispResult out;
  out.ok = ok;
  // Printed before the outer result is restored, which releases this one. A function that returned
  // nothing gives nil.
  out.value = st.returned && st.result ? printed(st.result.get()) : L"nil";
  if (!ok) out.error = L"function " + call.name + L" failed";
  st.args = std::move(outerArgs);
  st.result = std::move(outerResult);
  st.funCode = outerCode;
  st.returned = outerReturned;
  return out;
}

}  // namespace vantor::host

using vantor::host::detail::lisp;

int acedDefun(const ACHAR* sname, int funcno) {
  using namespace vantor::host::detail;
  if (!sname || !*sname) return RTERROR;
  const AcApDocument* doc = curDoc();
  // A new definition replaces the one of the same name, ignoring case, in this document only. The
  // new entry has no handler, so acedRegFunc must be called again after it.
  std::erase_if(lisp().functions, [&](const Function& f) { return f.doc == doc && equalNoCase(f.name, sname); });
  lisp().functions.push_back(Function{sname, funcno, currentModule(), doc});
  return RTNORM;
}

int acedUndef(const ACHAR* sname, int funcno) {
  using namespace vantor::host::detail;
  if (!sname) return RTERROR;
  const AcApDocument* doc = curDoc();
  const auto removed = std::erase_if(lisp().functions, [&](const Function& f) {
    // Name and code must both match: a name since defined again with another code is kept.
    return f.doc == doc && f.code == funcno && equalNoCase(f.name, sname);
  });
  return removed ? RTNORM : RTERROR;
}

// Call it after acedDefun, from the same module and in the same document. Every name defined there
// with this code gets the handler; with none the result is RTERROR.
int acedRegFunc(int (*fhdl)(), int fcode) {
  using namespace vantor::host::detail;
  int found = RTERROR;
  for (auto& f : lisp().functions)
    if (f.owner == currentModule() && f.code == fcode && f.doc == curDoc()) {
      f.direct = fhdl;
      found = RTNORM;
    }
  return found;
}

int acedGetFunCode() { return lisp().funCode; }
// The chain still belongs to the state and is released after the call, so the function must
// neither free nor keep it. It is null for a call without arguments.
resbuf* acedGetArgs() { return lisp().args.get(); }

int acedRetReal(ads_real value) {
  resbuf* rb = acutNewRb(RTREAL);
  rb->resval.rreal = value;
  vantor::host::detail::setResult(rb);
  return RTNORM;
}
int acedRetInt(int value) {
  resbuf* rb = acutNewRb(RTSHORT);
  rb->resval.rint = static_cast<short>(value);
  vantor::host::detail::setResult(rb);
  return RTNORM;
}
int acedRetStr(const ACHAR* s) {
  resbuf* rb = acutNewRb(RTSTR);
  // A null string is returned as an empty one.
  rb->resval.rstring = acutNewString(s ? s : L"");
  vantor::host::detail::setResult(rb);
  return RTNORM;
}
int acedRetNil() {
  vantor::host::detail::setResult(acutNewRb(RTNIL));
  return RTNORM;
}
int acedRetT() {
  vantor::host::detail::setResult(acutNewRb(RTT));
  return RTNORM;
}
int acedRetVoid() {
  vantor::host::detail::setResult(acutNewRb(RTVOID));
  return RTNORM;
}
int acedRetPoint(const ads_point pt) {
  resbuf* rb = acutNewRb(RT3DPOINT);
  for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = pt[i];
  vantor::host::detail::setResult(rb);
  return RTNORM;
}
int acedRetName(const ads_name aname, int type) {
  // Any type other than RTPICKS is returned as an entity name.
  resbuf* rb = acutNewRb(type == RTPICKS ? RTPICKS : RTENAME);
  rb->resval.rlname[0] = aname[0];
  rb->resval.rlname[1] = aname[1];
  vantor::host::detail::setResult(rb);
  return RTNORM;
}
// Works on a copy, so the caller keeps its own chain. The copy is put between RTLB and RTLE:
// buffers 1 and 2 print as "(1 2)". Without a copy the result is nil.
int acedRetList(const resbuf* rbuf) {
  resbuf* copy = acutRbDup(rbuf);
  if (!copy) {
    vantor::host::detail::setResult(acutNewRb(RTNIL));
    return RTNORM;
  }
  resbuf* lb = acutNewRb(RTLB);
  lb->rbnext = copy;
  resbuf* last = copy;
  while (last->rbnext) last = last->rbnext;
  last->rbnext = acutNewRb(RTLE);
  vantor::host::detail::setResult(lb);
  return RTNORM;
}
