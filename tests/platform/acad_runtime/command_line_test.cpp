/*
 * Checks the text the host records for a command line: formatted prints, alerts, and prompts
 * followed by scripted answers. Each test goes through the plug-in calls and then compares the
 * host's transcript or the pieces handed to the echo callback. Transcript, echo and keep setting
 * belong to the host and not to a test, so tests clear the text first and switch the settings back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/hostsession.h"

namespace host = vantor::host;

TEST(AcutPrintf, FormatsWithTheHostsWideRule) {
  struct Case {
    std::wstring expected;
    std::function<void()> print;
  };
  // In these wide formats %s takes a wide string and %hs a narrow one; mixing them up would
  // misread the argument.
  const std::vector<Case> cases = {
      {L"Error opening text file: C:\\a.txt\n",
       [] { acutPrintf(L"Error opening text file: %s\n", L"C:\\a.txt"); }},
      {L"Unknown curve type in vertex 7!\n", [] { acutPrintf(L"Unknown curve type in vertex %d!\n", 7); }},
      {L"Alignment A1 (12.346).\n", [] { acutPrintf(L"%s %hs (%.3f).\n", L"Alignment", "A1", 12.3456); }},
      {L"3/10 100% x", [] { acutPrintf(L"%d/%d 100%% %c", 3, 10, L'x'); }},
      {L"[  ab]", [] { acutPrintf(L"[%4s]", L"ab"); }},
      {L"Höhe ü", [] { acutPrintf(L"Höhe %s", L"ü"); }},
  };
  for (const auto& c : cases) {
    host::clearTranscript();
    c.print();
    EXPECT_EQ(host::transcript(), c.expected);
  }
}

TEST(AcutPrintf, LongOutputIsKeptWhole) {
  host::clearTranscript();
  const std::wstring longText(5000, L'a');
  acutPrintf(L"<%s>", longText.c_str());
  EXPECT_EQ(host::transcript(), L"<" + longText + L">");
}

TEST(AcutPrintf, EchoSeesEachPieceAndTranscriptAccumulates) {
  host::clearTranscript();
  std::wstring echoed;
  // The bar marks where each call begins, so two prints must show as two pieces and not as one
  // joined text.
  host::setTranscriptEcho([&](std::wstring_view t) { echoed += L"|" + std::wstring(t); });
  acutPrintf(L"one");
  acutPrintf(L"%s", L"two");
  // An empty function ends the echo. The callback refers to a local string, so it must not stay
  // set after the test returns.
  host::setTranscriptEcho({});
  acutPrintf(L"three");
  EXPECT_EQ(echoed, L"|one|two");
  EXPECT_EQ(host::transcript(), L"onetwothree");
}

TEST(AcedAlert, IsRecordedAndPrinted) {
  host::clearAlerts();
  host::clearTranscript();
  EXPECT_EQ(acedAlert(L"Careful"), RTNORM);
  ASSERT_EQ(host::alerts().size(), 1u);
  EXPECT_EQ(host::alerts()[0], L"Careful");
  EXPECT_NE(host::transcript().find(L"Careful"), std::wstring::npos);
}

// One prompt, one answer, one line: the Enter that gave an answer ends its
// line, whether or not what follows starts with one.
TEST(CommandLine, AnAnswerEndsItsLine) {
  struct Case {
    const char* name;
    std::vector<const wchar_t*> prompts;
    std::vector<std::wstring> answers;
    std::wstring expected;
  };
  // The host adds the line break only where the next prompt brings none, so a leading one is not
  // doubled, and nothing is added after the last answer. The third case has two prompts but one
  // answer: the second prompt finds the input used up and is recorded as cancelled.
  const std::vector<Case> cases = {
      {"prompts without a leading line break", {L"Tropfeninsel wählen: ", L"Linken Rand wählen: "},
       {L"#29 0,-20", L"#2A"}, L"Tropfeninsel wählen: #29 0,-20\nLinken Rand wählen: #2A"},
      {"prompts with one", {L"\nFirst: ", L"\nSecond: "}, {L"1", L"2"}, L"\nFirst: 1\nSecond: 2"},
      {"an empty answer", {L"\nName <A>: ", L"Next: "}, {L""}, L"\nName <A>: \nNext: *Cancel*\n"},
  };
  for (const auto& c : cases) {
    host::clearTranscript();
    host::setInput(c.answers);
    for (const wchar_t* prompt : c.prompts) {
      ACHAR text[64];
      // The 1 lets an answer contain spaces, as "#29 0,-20" does; otherwise the space would end
      // it.
      acedGetString(1, prompt, text, 64);
    }
    EXPECT_EQ(host::transcript(), c.expected) << c.name;
  }
  host::clearTranscript();
  host::setInput({L"12.5"});
  double value = 0;
  // The break owed after an answer is also written before a plain print, not just before another
  // prompt.
  acedGetReal(L"Length: ", &value);
  acutPrintf(L"Done.");
  EXPECT_EQ(host::transcript(), L"Length: 12.5\nDone.") << "a plug-in's own output after an answer";
}

// A batch run streams the transcript and keeps none of it.
TEST(CommandLine, TranscriptNotKeptIsStillStreamed) {
  host::clearTranscript();
  std::wstring streamed;
  host::setTranscriptEcho([&](std::wstring_view t) { streamed += t; });
  host::keepTranscript(false);
  acutPrintf(L"listed");
  // Keeping is switched on again before the check, because other tests read the transcript.
  host::keepTranscript(true);
  host::setTranscriptEcho({});
  EXPECT_EQ(streamed, L"listed");
  EXPECT_EQ(host::transcript(), L"");
}
