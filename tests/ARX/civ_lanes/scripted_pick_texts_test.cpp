// The alignment pick of the lanes and design-check commands as a user meets
// it in vantor with the installed message file: the prompt and the box for
// a wrong pick say what they mean, and so does the box that ends a command
// without civil objects; no "*number*" stands in for a missing text.

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"

namespace {

bool HasPlaceholder(const std::string& out) { return std::regex_search(out, std::regex(R"(\*\d+\*)")); }

size_t Count(const std::string& text, const std::string& part) { return vantor::test::occurrences(text, part); }

TEST(ScriptedPickTexts, AlignmentPickPromptsAndRefusesInWords)
{
    struct Case {
        const char* command;
        const char* dialog;  // the dialog's block up to its pick button
    };
    const Case cases[] = {
        {"CIV_LANES", "[dialog 236]\nclick 224\n"},
        {"C3D_CHECKSTANDARD", "[dialog 250]\nclick 231\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string dialogId = std::string(c.dialog).substr(0, std::string(c.dialog).find('\n'));
        // An alignment (#1F) and a line (#20) at national-grid coordinates:
        // the line is picked first and refused, then the alignment is taken.
        const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
            "", std::string("ARXLOAD civ_lanes\n"
                            "CIVALIGN\nAchse 1\nNord\n2500000,5600000\n0\n0\nL 100\n"
                            "LINE\n2500000,5600010\n2500050,5600010\n\n") +
                    c.command + "\n" + c.dialog + "#20\n[message ok]\n#1F\n" + dialogId + "\ncancel\n");
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_EQ(Count(outcome.out, "Achse in der Zeichnung wählen: #"), 2u) << outcome.out;
        EXPECT_EQ(
            Count(outcome.out, "Das gewählte Objekt LINE 20 ist keine Achse. Bitte eine Achse wählen. [OK]: OK"),
            1u)
            << outcome.out;
        EXPECT_FALSE(HasPlaceholder(outcome.out)) << outcome.out;
    }
}

TEST(ScriptedPickTexts, CommandsWithoutCivilObjectsSayWhyTheyEnd)
{
    for (const char* command : {"CIV_LANES", "C3D_CHECKSTANDARD"}) {
        SCOPED_TRACE(command);
        const vantor::test::Outcome outcome =
            vantor::test::runVantorWithScript("--no-civil --load civ_lanes", std::string(command) + "\n[message ok]\n");
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_TRUE(vantor::test::has(
            outcome.out, "Keine Verbindung zu den Gebieten und Achsen der Zeichnung; der Befehl wird beendet. [OK]: OK"))
            << outcome.out;
        EXPECT_FALSE(HasPlaceholder(outcome.out)) << outcome.out;
    }
}

}  // namespace
