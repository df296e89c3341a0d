/*
 * Implements the typed prompts for points, distances, angles, numbers, strings and keywords. The
 * point and number prompts hand ask a parser that writes the caller's result itself and reports a
 * Parsed state, which ask turns into an RT code. String and keyword prompts run their own
 * sequence, because there the text itself is the answer. Each prompt takes the pending acedInitGet
 * settings before it asks, and a matched keyword is kept through setLastKeyword for the caller to
 * fetch after RTKWORD.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "acad/acedads.h"
#include "acad/long_answer.h"
#include "acad/typed_number.h"
#include "input_queue.h"
#include "text_util.h"

using namespace vantor::host::detail;
using vantor::host::readTypedNumber;
using vantor::host::readTypedPoint;
using vantor::host::TypedNumber;

namespace {

// What one typed parse made of an answer.
struct Parsed {
  // kNotThisType lets ask go on to keywords and free text; kInvalid ends the prompt with the
  // reason in why.
  enum { kOk, kNotThisType, kInvalid } state;
  std::wstring why;  // for kInvalid
};

Parsed ok() { return {Parsed::kOk, {}}; }
Parsed notThisType() { return {Parsed::kNotThisType, {}}; }
Parsed invalid(std::wstring why) { return {Parsed::kInvalid, std::move(why)}; }

// The common frame of every typed prompt: Escape, Enter, the typed value,
// then keywords, then any text when RSG_OTHER allows it.
template <class Parse>
int ask(const ACHAR* prompt, const wchar_t* demand, Parse parse) {
  const InitGet init = takeInitGet();
  const Answer a = promptForAnswer(prompt);
  if (a.kind == Answer::kCancel) return RTCAN;
  if (a.kind == Answer::kEnter) {
    if (init.flags & RSG_NONULL) {
      rejectAnswer(L"", demand);
      return RTCAN;
    }
    return RTNONE;
  }
  // The value is tried before the keywords, so a keyword that also reads as a valid number is
  // never matched. The parser has already stored the result when it reports kOk.
  const Parsed p = parse(a.text, init.flags);
  if (p.state == Parsed::kOk) return RTNORM;
  if (p.state == Parsed::kInvalid) {
    rejectAnswer(a.text, p.why);
    return RTCAN;
  }
  if (auto kw = matchKeyword(init, a.text)) {
    setLastKeyword(*kw);
    return RTKWORD;
  }
  // Free text is handed over as a keyword: the caller gets RTKWORD and reads the text from the
  // last keyword.
  if (init.flags & RSG_OTHER) {
    setLastKeyword(a.text);
    return RTKWORD;
  }
  rejectAnswer(a.text, demand);
  return RTCAN;
}

// The flags are independent: with RSG_NONEG alone 0 passes, and with RSG_NOZERO alone -5 does.
Parsed checkSign(double v, int flags) {
  if ((flags & RSG_NOZERO) && v == 0) return invalid(L"Value must be nonzero.");
  if ((flags & RSG_NONEG) && v < 0) return invalid(L"Value must be positive.");
  return ok();
}

// A number or a point answer that is written as one but cannot be taken is
// refused with its reason; one not written as either may still be a keyword.
Parsed refusedAs(const wchar_t* what, const TypedNumber& read) {
  return invalid(std::wstring(what) + L": " + read.why + L".");
}

// The base point is not used, so acedGetPoint and acedGetCorner treat the same answer alike.
int getPoint(const ads_point, const ACHAR* prompt, ads_point result) {
  return ask(prompt, L"Invalid point.", [&](const std::wstring& text, int) {
    double p[3];
    const TypedNumber read = readTypedPoint(text, p);
    if (read.state == TypedNumber::kRefused) return refusedAs(L"Invalid point", read);
    if (!read.taken()) return notThisType();
    if (result)
      for (int i = 0; i < 3; ++i) result[i] = p[i];
    return ok();
  });
}

bool copyOut(const std::wstring& text, ACHAR* result, size_t bufLen) {
  // The terminator needs a place too: four characters take a bufLen of 5. Nothing is written when
  // the text does not fit.
  if (!result || text.size() + 1 > bufLen) return false;
  text.copy(result, text.size());
  result[text.size()] = 0;
  return true;
}

}  // namespace

int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result) { return getPoint(pt, prompt, result); }

int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result) { return getPoint(pt, prompt, result); }

int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  return ask(prompt, L"Requires numeric distance or second point.", [&](const std::wstring& text, int flags) {
    double v = 0;
    double p[3];
    const TypedNumber n = readTypedNumber(text);
    // A point is tried only when the text is not written as a number and there is a base point to
    // measure from. Otherwise point stays default and p unset, so p is read only after
    // point.taken().
    const TypedNumber point = n.state == TypedNumber::kNotWritten && pt ? readTypedPoint(text, p) : TypedNumber{};
    if (n.taken()) {
      v = n.value;
    } else if (n.state == TypedNumber::kRefused) {
      return refusedAs(L"Invalid distance", n);
    } else if (point.taken()) {
      // From 0,0,0 the answer 3,4,12 gives 13, or 5 with RSG_2D, which leaves out the height.
      v = std::hypot(p[0] - pt[0], p[1] - pt[1], (flags & RSG_2D) ? 0.0 : p[2] - pt[2]);
    } else if (point.state == TypedNumber::kRefused) {
      return refusedAs(L"Invalid point", point);
    } else {
      return notThisType();
    }
    // The result is stored only once the sign rules accept it, so a refused distance leaves the
    // caller's variable as it was.
    Parsed s = checkSign(v, flags);
    if (s.state == Parsed::kOk && result) *result = v;
    return s;
  });
}

int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  return ask(prompt, L"Requires valid numeric angle or second point.", [&](const std::wstring& text, int) {
    double p[3];
    double a = 0;
    const TypedNumber n = readTypedNumber(text);
    const TypedNumber point = n.state == TypedNumber::kNotWritten && pt ? readTypedPoint(text, p) : TypedNumber{};
    if (n.taken()) {
      // Typed angles are in degrees, results in radians.
      a = n.value * std::numbers::pi / 180.0;
    } else if (n.state == TypedNumber::kRefused) {
      return refusedAs(L"Invalid angle", n);
    } else if (point.taken()) {
      // The direction from the base point to the typed one, seen in the XY plane; Z plays no part.
      a = std::atan2(p[1] - pt[1], p[0] - pt[0]);
    } else if (point.state == TypedNumber::kRefused) {
      return refusedAs(L"Invalid point", point);
    } else {
      return notThisType();
    }
    // fmod keeps the sign, so a negative remainder is lifted by a full turn: -90 degrees becomes
    // 3π/2, and 450 becomes π/2.
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    if (result) *result = a;
    return ok();
  });
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
  return ask(prompt, L"Requires numeric value.", [&](const std::wstring& text, int flags) {
    const TypedNumber n = readTypedNumber(text);
    if (n.state == TypedNumber::kRefused) return refusedAs(L"Invalid number", n);
    if (!n.taken()) return notThisType();
    Parsed s = checkSign(n.value, flags);
    if (s.state == Parsed::kOk && result) *result = n.value;
    return s;
  });
}

int acedGetInt(const ACHAR* prompt, int* result) {
  return ask(prompt, L"Requires an integer between -32768 and 32767.", [&](const std::wstring& text, int flags) {
    auto n = parseInteger(text);
    if (!n) return notThisType();
    // The range is checked before the cast to int. 40000 is refused here with its reason and never
    // reaches the keywords.
    if (*n < -32768 || *n > 32767) return invalid(L"Requires an integer between -32768 and 32767.");
    Parsed s = checkSign(static_cast<double>(*n), flags);
    if (s.state == Parsed::kOk && result) *result = static_cast<int>(*n);
    return s;
  });
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen) {
  takeInitGet();
  const Answer a = promptForAnswer(prompt);
  if (a.kind == Answer::kCancel) return RTCAN;
  std::wstring text = a.text;
  // Unless cronly is set, a blank ends the string: "door 12" gives "door". With no blank, the
  // whole text is kept.
  if (!cronly) text = text.substr(0, text.find_first_of(L" \t"));
  if (!copyOut(text, result, bufLen)) {
    rejectAnswer(text, L"String too long.");
    return RTERROR;
  }
  return RTNORM;
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen) {
  const InitGet init = takeInitGet();
  const Answer a = promptForAnswer(prompt);
  if (a.kind == Answer::kCancel) return RTCAN;
  std::wstring word;
  if (a.kind == Answer::kEnter) {
    if (init.flags & RSG_NONULL) {
      rejectAnswer(L"", L"Invalid option keyword.");
      return RTCAN;
    }
    if (result && bufLen) result[0] = 0;
    return RTNONE;
  }
  if (auto kw = matchKeyword(init, a.text)) {
    word = *kw;
  } else if (init.flags & RSG_OTHER) {
    word = a.text;
  } else {
    rejectAnswer(a.text, L"Invalid option keyword.");
    return RTCAN;
  }
  // Recorded before the copy, so the word is kept even when the buffer is too small and RTERROR is
  // returned.
  setLastKeyword(word);
  return copyOut(word, result, bufLen) ? RTNORM : RTERROR;
}

// Takes the whole line, blanks included, with no buffer length to exceed. On cancel, result keeps
// its old value.
int vantor::host::getLongString(const ACHAR* prompt, std::wstring& result) {
  takeInitGet();
  const Answer a = promptForAnswer(prompt);
  if (a.kind == Answer::kCancel) return RTCAN;
  result = a.text;
  return RTNORM;
}
