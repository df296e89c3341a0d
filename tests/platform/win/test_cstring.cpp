/*
 * Pins down how CString formats, slices, searches, edits, exposes its buffer and loads resource
 * strings, by comparing results with literal text. Formatting cases mostly go through F, which
 * turns a variadic call into FormatV and hands back the finished string, so a table row can pair
 * expected text with a small lambda. Other tests call the members directly, and some carry one
 * string through a chain of edits in which each step depends on the one before. Two tests also
 * change state outside their strings, the C numeric locale and the string resource loader, and
 * reset it before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support.h"
#include "win/mfc.h"

namespace {

// make is a plain function pointer, which a lambda without captures converts to, so rows with
// different argument lists share one type and format their text when the loop calls them.
struct FormatCase {
  const wchar_t* expected;
  CString (*make)();
};

// The ellipsis carries no types, so the arguments must match the format in number and type.
CString F(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  CString s;
  s.FormatV(format, args);
  va_end(args);
  return s;
}

TEST(CStringFormat, HostWideRules) {
  const CString wide(L"Höhe");
  // %S and %hs take narrow text inside a wide format, where byte DF becomes ß. That literal is
  // split after \xDF because a hex escape runs on through following hex digits and would swallow
  // the e. Padding fills up to the whole field: -1234.7 rounds to -1235, five characters, so %8.0f
  // puts three blanks in front. With %*d the 3 is taken as the width and the 5 as the number.
  const FormatCase cases[] = {
      {L"Höhe=1.500", [] { return F(L"%s=%.3f", L"Höhe", 1.5); }},
      {L"Fahrspurrand_Außen", [] { return F(L"%S", "Fahrspurrand_Au\xDF" "en"); }},
      {L"Fahrspurrand_Außen", [] { return F(L"%hs", "Fahrspurrand_Au\xDF" "en"); }},
      {L"[Höhe]", [] { return F(L"[%ls]", L"Höhe"); }},
      {L"[  ab]", [] { return F(L"[%4s]", L"ab"); }},
      {L"[ab  ]", [] { return F(L"[%-4s]", L"ab"); }},
      {L"[abc]", [] { return F(L"[%.3s]", L"abcdef"); }},
      {L"x€y", [] { return F(L"x%cy", L'€'); }},
      {L"x€y", [] { return F(L"x%Cy", '\x80'); }},
      {L"*12*", [] { return F(L"*%d*", 12); }},
      {L"[3] -4 (2.250m)", [] { return F(L"[%d] %d (%.3fm)", 3, -4, 2.25); }},
      {L"7+abc", [] { return F(L"%d+%s", 7, L"abc"); }},
      {L"R=0.13", [] { return F(L"R=%.2f", 0.126); }},
      {L"±12.346%", [] { return F(L"±%.3f%%", 12.3456); }},
      {L"   -1235", [] { return F(L"%8.0f", -1234.7); }},
      {L"0.1", [] { return F(L"%g", 0.1); }},
      {L"07", [] { return F(L"%02d", 7); }},
      {L"-1 4294967295", [] { return F(L"%ld %lu", static_cast<LONG>(-1), static_cast<ULONG>(0xFFFFFFFF)); }},
      {L"123456789012", [] { return F(L"%I64d", 123456789012LL); }},
      {L"ff FF", [] { return F(L"%x %X", 255, 255); }},
      {L"(null)", [] { return F(L"%s", static_cast<const wchar_t*>(nullptr)); }},
      {L"  5|", [] { return F(L"%*d|", 3, 5); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.make(), c.expected) << c.expected;
  (void)wide;
}

TEST(CStringFormat, DecimalPointIsAlwaysAPoint) {
  // A machine locale with a decimal comma must not leak into formatted numbers.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string behind the returned
  // pointer.
  const std::string saved = previous ? previous : "C";
  // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_AT.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  // Formatting and parsing both run while the comma locale is active; the checks wait until the
  // saved one is back.
  CString s;
  s.Format(L"%.6f", 2.5);
  const double parsed = _wtof(L"2.75");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(s, L"2.500000");
  EXPECT_DOUBLE_EQ(parsed, 2.75);
}

TEST(CStringFormat, CStringArgumentsFormatAsText) {
  const CString name(L"Fahrspurrand_Außen");
  CString s;
  // The CString object itself goes in as the %s argument, without a cast or GetString, and the 3
  // and x after it must still line up.
  s.Format(L"%s=%d|%s", name, 3, L"x");
  EXPECT_EQ(s, L"Fahrspurrand_Außen=3|x");
  s.AppendFormat(L"/%s", name);
  EXPECT_EQ(s.Right(19), L"/Fahrspurrand_Außen");
  wchar_t buf[32];
  // The result counts characters without the terminator: 18 for the name plus two brackets gives
  // 20, which fits the 32 of buf.
  EXPECT_EQ(swprintf_s(buf, L"[%s]", name), 20);
  EXPECT_STREQ(buf, L"[Fahrspurrand_Außen]");
  EXPECT_EQ(vantor::win::Format(L"%s", name), L"Fahrspurrand_Außen");
}

TEST(CStringFormat, AppendFormatAndLongOutput) {
  CString s(L"a");
  s.AppendFormat(L"%d;%s", 1, L"b");
  EXPECT_EQ(s, L"a1;b");
  const std::wstring big(3000, L'x');
  s.Format(L"%s|%.1f", big.c_str(), 1.25);
  EXPECT_EQ(s.GetLength(), 3000 + 4);
  EXPECT_EQ(s.Right(4), L"|1.2");  // exact half of a binary value rounds to even
}

// A width or precision no one means takes no memory: the conversion is
// written as it stands and the arguments after it still line up; widths
// that overflow an int are read without overflowing.
TEST(CStringFormat, FieldsBeyondTheLimitAreWrittenAsTheyStand) {
  // The limit is 4096: a width of 4097 is copied out as text, while 4096 is carried out below. A
  // refused conversion still uses up its arguments; for %*s these are the width and the empty
  // string, so %d gets the 3. That width is the smallest int, whose negation does not fit an int.
  const FormatCase cases[] = {
      {L"%99999999d|7", [] { return F(L"%99999999d|%d", 5, 7); }},
      {L"%.999999999f|x", [] { return F(L"%.999999999f|%s", 1.5, L"x"); }},
      {L"%99999999999999999999s|2", [] { return F(L"%99999999999999999999s|%d", L"a", 2); }},
      {L"%-4097c|b", [] { return F(L"%-4097c|%s", L'a', L"b"); }},
      {L"%4097lld|3", [] { return F(L"%4097lld|%d", 1LL, 3); }},
      {L"%*s|3", [] { return F(L"%*s|%d", -2147483647 - 1, L"", 3); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.make(), c.expected) << c.expected;
  EXPECT_EQ(F(L"%4096d", 1).GetLength(), 4096);
  // One digit, the point and 4096 decimals make 4098 characters, so the limit applies to the
  // precision and not to the length of the result.
  EXPECT_EQ(F(L"%.4096f", 1.0).GetLength(), 4098);
}

// actual is held by value because several rows are built from temporaries that are gone once the
// table is complete.
struct SliceCase {
  const wchar_t* label;
  CString actual;
  const wchar_t* expected;
};

TEST(CStringMembers, Slicing) {
  const CString s(L"Fahrspurrand_Außen");
  // A negative start counts as 0 and leaves the count alone, so Mid(-3, 4) gives the first four
  // characters. Counts past the end are cut to what is there. ß stays as it is in upper case,
  // which keeps the length unchanged.
  const SliceCase cases[] = {
      {L"Mid", s.Mid(13), L"Außen"},
      {L"Mid count", s.Mid(4, 4), L"spur"},
      {L"Mid past end", s.Mid(30, 2), L""},
      {L"Mid negative", s.Mid(-3, 4), L"Fahr"},
      {L"Mid long count", s.Mid(15, 100), L"ßen"},
      {L"Left", s.Left(4), L"Fahr"},
      {L"Left too long", s.Left(99), L"Fahrspurrand_Außen"},
      {L"Left negative", s.Left(-1), L""},
      {L"Right", s.Right(5), L"Außen"},
      {L"SpanIncluding", CString(L"123.5m").SpanIncluding(L"0123456789"), L"123"},
      {L"SpanExcluding", CString(L"name;rest").SpanExcluding(L";,"), L"name"},
      {L"Upper", CString(L"fahrspurrand_außen äöü").MakeUpper(), L"FAHRSPURRAND_AUßEN ÄÖÜ"},
      {L"Lower", CString(L"HÖHE ÄÖÜ").MakeLower(), L"höhe äöü"},
      {L"Trim", CString(L" \t x y \r\n").Trim(), L"x y"},
      {L"TrimLeft set", CString(L"00120").TrimLeft(L"0"), L"120"},
      {L"TrimRight char", CString(L"1.500").TrimRight(L'0'), L"1.5"},
      {L"Reverse", CString(L"abc").MakeReverse(), L"cba"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

TEST(CStringMembers, SearchAndEdit) {
  const CString s(L"a.b.c");
  EXPECT_EQ(s.Find(L'.'), 1);
  EXPECT_EQ(s.Find(L'.', 2), 3);
  EXPECT_EQ(s.Find(L"b.c"), 2);
  EXPECT_EQ(s.Find(L'x'), -1);
  EXPECT_EQ(s.Find(L'.', 10), -1);
  EXPECT_EQ(s.ReverseFind(L'.'), 3);
  // The set is searched for as single characters and the lowest position wins: b at 2 comes before
  // c at 4, although c is listed first.
  EXPECT_EQ(s.FindOneOf(L"cb"), 2);

  CString r(L"1,5;2,5");
  EXPECT_EQ(r.Replace(L",", L"."), 2);
  EXPECT_EQ(r, L"1.5;2.5");
  // Empty search text matches nothing, so r stays unchanged for the steps below.
  EXPECT_EQ(r.Replace(L"", L"x"), 0);
  CString grow(L"aa");
  // The search goes on behind the inserted text; otherwise the new a's would be found again
  // without end.
  EXPECT_EQ(grow.Replace(L"a", L"aa"), 2);
  EXPECT_EQ(grow, L"aaaa");
  EXPECT_EQ(r.Remove(L'.'), 2);
  EXPECT_EQ(r, L"15;25");
  EXPECT_EQ(r.Insert(0, L'x'), 6);
  // A position past the end appends, and the result is the new length: 6 + 3 = 9.
  EXPECT_EQ(r.Insert(99, L"end"), 9);
  EXPECT_EQ(r, L"x15;25end");
  EXPECT_EQ(r.Delete(1, 3), 6);
  EXPECT_EQ(r, L"x25end");
  // The count is cut at the end of the string: from position 4 of x25end just nd goes, leaving 4
  // characters.
  EXPECT_EQ(r.Delete(4, 100), 4);
  EXPECT_EQ(r, L"x25e");
}

TEST(CStringMembers, TokenizeSkipsEmptyTokensAndEnds) {
  const CString s(L";a;;b c;");
  int pos = 0;
  std::vector<std::wstring> tokens;
  // The loop must test pos and not the token, since -1 is what marks the end.
  for (CString t = s.Tokenize(L"; ", pos); pos != -1; t = s.Tokenize(L"; ", pos))
    tokens.push_back(t.GetString());
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
  pos = 0;
  // With no separators the rest of the string is one token and pos moves to the end; the next call
  // finds nothing left and sets -1.
  EXPECT_EQ(s.Tokenize(L"", pos), s);
  EXPECT_EQ(pos, s.GetLength());
  s.Tokenize(L"", pos);
  EXPECT_EQ(pos, -1);
}

TEST(CStringMembers, CompareAndOperators) {
  EXPECT_EQ(CString(L"höhe").CompareNoCase(L"HÖHE"), 0);
  EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
  EXPECT_GT(CString(L"b").Compare(L"a"), 0);
  EXPECT_TRUE(CString(L"a") < CString(L"b"));
  EXPECT_TRUE(L"x" == CString(L"x"));
  EXPECT_TRUE(CString(L"x") != L"y");
  EXPECT_EQ(L"a" + CString(L"b") + L'c' + CString(L"d"), L"abcd");
  CString s;
  s += L"x";
  s += CString(L"y");
  s += L'z';
  EXPECT_EQ(s, L"xyz");
  EXPECT_EQ(s[1], L'y');
  // Reading at index 3, the length, gives the terminator, but writing there is refused below, as
  // it would overwrite the terminator.
  EXPECT_EQ(s.GetAt(3), L'\0');
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.GetAt(4); }));
  s.SetAt(0, L'X');
  EXPECT_EQ(s, L"Xyz");
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetAt(3, L'!'); }));
  const LPCTSTR p = s;
  EXPECT_STREQ(p, L"Xyz");
  EXPECT_TRUE(CString().IsEmpty());
}

TEST(CStringMembers, BufferRoundTrip) {
  CString s(L"abc");
  wchar_t* buf = s.GetBuffer(10);
  wcscpy(buf, L"0123456789");
  // Without an argument the length is taken from the first null in the buffer, so the text written
  // must be terminated. Below, the null at index 3 cuts ten characters to three, and
  // ReleaseBuffer(2) sets the length outright.
  s.ReleaseBuffer();
  EXPECT_EQ(s, L"0123456789");
  buf = s.GetBuffer(20);
  buf[3] = L'\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s, L"012");
  s.GetBuffer(5);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, L"01");
}

TEST(CStringMembers, NarrowTextIsWindows1252) {
  // Bytes 80 and 96 tell Windows-1252 from Latin-1: here they are the euro sign and the en dash,
  // there control characters.
  const CString s("H\xF6he \x80 Fahrspurrand_Au\xDF" "en");
  EXPECT_EQ(s, L"Höhe € Fahrspurrand_Außen");
  CString t;
  t = "\x96";
  EXPECT_EQ(t, L"–");
}

TEST(CStringMembers, StringResourcesGoThroughTheLoader) {
  CString s;
  EXPECT_FALSE(s.LoadString(105));
  vantor::win::SetStringResourceLoader([](HINSTANCE, UINT id, std::wstring& text) {
    if (id != 105) return false;
    text = L"Wert %d";
    return true;
  });
  EXPECT_TRUE(s.LoadString(105));
  EXPECT_EQ(s, L"Wert %d");
  // MAKEINTRESOURCE puts the number 105 in a pointer, so the constructor has to recognise it as an
  // id and not read text from it.
  EXPECT_EQ(CString(MAKEINTRESOURCE(105)), L"Wert %d");
  // The unsigned 105u picks the overload that takes the format from the resource, giving Wert %d
  // with 7 filled in.
  s.Format(105u, 7);
  EXPECT_EQ(s, L"Wert 7");
  // The loader outlives this test's strings, so it is removed here for the tests that follow.
  vantor::win::SetStringResourceLoader(nullptr);
}

}  // namespace
