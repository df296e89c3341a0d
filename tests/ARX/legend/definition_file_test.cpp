// The legend definition file as the plug-in reads and writes it: hand-typed
// files, Windows-1252 text, files that do not parse, and missing files.

#include <cmath>
#include <string>

#include "acad/hostsession.h"
#include "cb_list_dlg.h"
#include "fault_injection.h"
#include "legend_geometry.h"
#include "legend_test_support.h"

namespace {

using namespace legend_test;

// Runs the dialog's LoadLegendXml and SaveLegendXml against real files in a scratch directory and
// checks three results: the rows in memory, the messages in the host transcript and the exact
// bytes on disk. A load fills four parallel arrays (blockNames, layers, descriptions, spacings)
// and textStyle, and a save writes them back under the same file name. Whether a save is accepted
// depends on how the same dialog's load went, so the tests load first and then save. The
// transcript accumulates, so it is cleared just before a call whose own messages matter.
class DefinitionFile : public LegendTest {
protected:
    // Goes from UTF-8 through wide text to the one-byte code page, so "€" ends up as one byte
    // instead of three. The lossy flag is dropped, so pass only text that the code page can hold;
    // anything else would change the expected bytes unnoticed.
    static std::string Cp1252(const char* utf8)
    {
        bool lossy = false;
        return vantor::win::WideToAnsi(vantor::win::Utf8ToWide(utf8), &lossy);
    }
    static std::wstring Wide(const char* utf8) { return vantor::win::Utf8ToWide(utf8); }
};

TEST_F(DefinitionFile, HandTypedFileGivesRowsOfEveryTableAndIsWrittenBackAsOneLegend)
{
    const auto file = Copy("two_tables.xml", "vq_legend.xml");
    CCbListDlg dialog;
    ASSERT_TRUE(dialog.LoadLegendXml(L"vq_legend.xml"));

    struct Row {
        const char *block, *layer, *desc, *spacing;
    };
    // Rows follow each other across tables in one list, and index i means the same row in all four
    // arrays. The third row has no block name and still keeps its place.
    const Row expected[] = {
        {"RE85 Baum", "Bäume", "Baum|groß", "1.5"},
        {"RE85 Schacht", "0", "", ""},
        {"", "0", "Preis in €", "2mm"},
        {"RE85 Hydrant", "L", "Ende", "0"},
    };
    ASSERT_EQ(dialog.blockNames.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::wstring(dialog.blockNames[i]), Wide(expected[i].block)) << i;
        EXPECT_EQ(std::wstring(dialog.layers[i]), Wide(expected[i].layer)) << i;
        EXPECT_EQ(std::wstring(dialog.descriptions[i]), Wide(expected[i].desc)) << i;
        EXPECT_EQ(std::wstring(dialog.spacings[i]), Wide(expected[i].spacing)) << i;
    }
    // The last table that names a style wins.
    EXPECT_EQ(std::wstring(dialog.textStyle), L"Zweiter");

    ASSERT_TRUE(dialog.SaveLegendXml(L"vq_legend.xml"));
    // The declaration the file was typed with and the line end after the last
    // line are kept.
    const std::string saved = Cp1252(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
        "\r\n<Legend>"
        "\r\n\t<Table textstyle=\"Zweiter\" >"
        "\r\n\t\t<Block layer=\"Bäume\" desc=\"Baum|groß\" spacing=\"1.5\" >RE85 Baum</Block>"
        "\r\n\t\t<Block layer=\"0\" desc=\"\" spacing=\"\" >RE85 Schacht</Block>"
        "\r\n\t\t<Block layer=\"0\" desc=\"Preis in €\" spacing=\"2mm\" />"
        "\r\n\t\t<Block layer=\"L\" desc=\"Ende\" spacing=\"0\" >RE85 Hydrant</Block>"
        "\r\n\t</Table>"
        "\r\n</Legend>\r\n");
    // Compared byte for byte, so tabs, line ends, attribute order and the space before ">" all
    // count. Empty desc and spacing stay as empty attributes, while the row without a block name
    // becomes an element closed in itself.
    EXPECT_EQ(ReadBytes(file), saved);

    // What was written reads back the same.
    CCbListDlg again;
    // A fresh dialog can have these values only from the file. Row 2's "€" and row 0's "ä" are the
    // texts that a wrong encoding would spoil.
    ASSERT_TRUE(again.LoadLegendXml(L"vq_legend.xml"));
    ASSERT_EQ(again.blockNames.GetSize(), 4);
    EXPECT_EQ(again.descriptions[2], dialog.descriptions[2]);
    EXPECT_EQ(again.layers[0], dialog.layers[0]);
    EXPECT_EQ(again.textStyle, dialog.textStyle);
}

// A file is read in its byte-order mark's encoding, else its declaration's,
// and written back in it byte for byte; one in an encoding it cannot be
// (a declaration the reader does not take, bytes that are not the UTF-8
// it declares) is read as Windows-1252, said so and never written back.
TEST_F(DefinitionFile, FileIsReadAndWrittenInTheEncodingItDeclares)
{
    // Uses exactly the layout the writer produces. The cases that are saved must come back
    // identical, so a change in the writer's whitespace has to be made here too.
    const auto legend = [](const std::string& declaration, const std::string& desc) {
        return declaration + "\r\n<Legend>\r\n\t<Table textstyle=\"Standard\" >\r\n"
                             "\t\t<Block layer=\"0\" desc=\"" + desc +
               "\" spacing=\"2\" >RE85 Baum</Block>\r\n\t</Table>\r\n</Legend>\r\n";
    };
    // Little-endian UTF-16 behind its mark FF FE, low byte first: "L" (U+004C) becomes 4C 00 and
    // "ß" (U+00DF) becomes DF 00.
    const auto utf16 = [](const std::string& utf8) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : vantor::win::Utf8ToWide(utf8))
            bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    };
    // The literals are split because a hex escape takes every hex digit that follows: unsplit,
    // "\x9F" and the "e" after it would be read as one escape, and so would "\x9C" and "b".
    const std::string utf8 = "Stra\xC3\x9F" "e \xC3\x9C" "bergang", ansi = Cp1252("Straße Übergang");
    struct Case {
        const char* name;
        std::string bytes;
        // Null: the text that was read is not compared, only the message and the refused save.
        const wchar_t* desc;
        const wchar_t* said;  // null: read as declared and written back
    };
    const Case cases[] = {
        {"declared UTF-8", legend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8), L"Straße Übergang", nullptr},
        {"UTF-8 mark", "\xEF\xBB\xBF" + legend("<?xml version=\"1.0\"?>", utf8), L"Straße Übergang", nullptr},
        {"UTF-16 mark", utf16(legend("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", utf8)), L"Straße Übergang",
         nullptr},
        {"declared Latin-1", legend("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", ansi), L"Straße Übergang",
         nullptr},
        {"undeclared", legend("<?xml version=\"1.0\"?>", ansi), L"Straße Übergang", nullptr},
        {"declared UTF-8, Windows-1252 bytes", legend("<?xml version=\"1.0\" encoding=\"utf-8\"?>", ansi),
         nullptr, L"bytes that are not UTF-8"},
        {"declared Shift_JIS", legend("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", ansi), L"Straße Übergang",
         L"the encoding \"shift_jis\", which is not read"},
        {"declared ISO-8859-15", legend("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", ansi),
         L"Straße Übergang", L"the encoding \"iso-8859-15\", which is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = scratch / "vq_legend.xml";
        WriteBytes(file, c.bytes);
        vantor::host::clearTranscript();
        CCbListDlg dialog;
        // True even for an encoding that is not read: the row is still loaded, and only the way
        // back to the file is barred.
        ASSERT_TRUE(dialog.LoadLegendXml(L"vq_legend.xml"));
        ASSERT_EQ(dialog.descriptions.GetSize(), 1);
        if (c.desc)
            EXPECT_EQ(std::wstring(dialog.descriptions[0]), c.desc);
        const std::wstring said = vantor::host::transcript();
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::wstring::npos) << said;
            const std::string before = ReadBytes(file);
            // Without this the reason given by the load would still be in the transcript and could
            // pass for the one the save must give.
            vantor::host::clearTranscript();
            EXPECT_FALSE(dialog.SaveLegendXml(L"vq_legend.xml"));
            // Not written back for the reason it was read with, which is said again.
            const std::wstring notWritten = vantor::host::transcript();
            EXPECT_NE(notWritten.find(L"was not written back: " + std::wstring(c.said)), std::wstring::npos)
                << notWritten;
            EXPECT_EQ(ReadBytes(file), before);
        } else {
            EXPECT_EQ(said, L"");
            EXPECT_TRUE(dialog.SaveLegendXml(L"vq_legend.xml"));
        }
        // Holds on both paths: a refused save leaves the bytes alone, and an accepted one writes
        // the same bytes again.
        EXPECT_EQ(ReadBytes(file), c.bytes);
    }
}

TEST_F(DefinitionFile, FileThatDoesNotParseIsReportedAndLeftUnchanged)
{
    const auto file = Copy("truncated.xml", "vq_legend.xml");
    const std::string before = ReadBytes(file);
    CCbListDlg dialog;
    // True although the parse fails, whereas a missing file gives false; the parse error shows
    // only in the transcript.
    EXPECT_TRUE(dialog.LoadLegendXml(L"vq_legend.xml"));
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"XML error 6"), std::wstring::npos) << said;
    EXPECT_NE(said.find(L"line 5"), std::wstring::npos) << said;
    // With a row to write, the refusal below cannot come from an empty list. All four arrays get
    // an entry so that they stay parallel.
    dialog.blockNames.Add(L"RE85 Baum");
    dialog.layers.Add(L"0");
    dialog.descriptions.Add(L"");
    dialog.spacings.Add(L"");
    EXPECT_FALSE(dialog.SaveLegendXml(L"vq_legend.xml"));
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(DefinitionFile, CharacterOutsideTheCodePageIsSavedAsQuestionMarkAndTheRowNamed)
{
    const auto file = Copy("two_tables.xml", "vq_legend.xml");
    CCbListDlg dialog;
    dialog.LoadLegendXml(L"vq_legend.xml");
    // Omega (U+03A9) has no place in Windows-1252 but the euro sign has, so only the first becomes
    // "?". Index 1 is reported as row 2, since messages count from one.
    dialog.descriptions[1] = L"\u03a9 und \u20ac";
    vantor::host::clearTranscript();
    ASSERT_TRUE(dialog.SaveLegendXml(L"vq_legend.xml"));
    EXPECT_NE(ReadBytes(file).find(Cp1252("desc=\"? und €\"")), std::string::npos);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"row 2"), std::wstring::npos) << said;
    EXPECT_EQ(said.find(L"row 1"), std::wstring::npos) << said;
}

TEST_F(DefinitionFile, MissingFileIsNeitherReadNorCreated)
{
    CCbListDlg dialog;
    EXPECT_FALSE(dialog.LoadLegendXml(L"no_such_legend.xml"));
    EXPECT_EQ(dialog.blockNames.GetSize(), 0);
    dialog.blockNames.Add(L"RE85 Baum");
    dialog.layers.Add(L"0");
    dialog.descriptions.Add(L"");
    dialog.spacings.Add(L"");
    // A row is waiting to be written, yet the save does not create the file.
    EXPECT_FALSE(dialog.SaveLegendXml(L"no_such_legend.xml"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "no_such_legend.xml"));
}

// A spacing that reads as a number that is not finite would put the rows
// at NaN or infinite coordinates: the row is named and gets no spacing.
TEST_F(DefinitionFile, SpacingThatIsNotFiniteIsNamedAndDropped)
{
    // "1e999" is written as a number but overflows a double to infinity, so it is refused like
    // "inf". "2mm" passes with its unit, and an empty spacing passes without a message.
    const struct {
        const char* spacing;
        bool refused;
    } cases[] = {{"nan", true}, {"NaN", true}, {"inf", true}, {"-infinity", true}, {"1e999", true},
                 {"2.5", false}, {"2mm", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        const auto file = scratch / "vq_legend.xml";
        // The first row's spacing is valid, so the message has to name row 2 and not merely the
        // first row it meets.
        WriteBytes(file, std::string("<Legend><Table><Block spacing=\"1\">RE85 A</Block><Block spacing=\"") +
                             c.spacing + "\">RE85 B</Block></Table></Legend>");
        vantor::host::clearTranscript();
        CCbListDlg dialog;
        ASSERT_TRUE(dialog.LoadLegendXml(L"vq_legend.xml"));
        ASSERT_EQ(dialog.spacings.GetSize(), 2);
        const std::wstring said = vantor::host::transcript();
        EXPECT_EQ(said.find(L"row 2: spacing") != std::wstring::npos, c.refused) << said;
        EXPECT_EQ(std::wstring(dialog.spacings[1]), c.refused ? L"" : Wide(c.spacing));
        // What a dialog edit gives is measured as a finite number either way.
        EXPECT_TRUE(std::isfinite(LeadingNumber(Wide(c.spacing).c_str())));
    }
}

// A save cut short by a full disk leaves the older definition whole, with
// nothing beside it, and says so.
TEST_F(DefinitionFile, SaveCutShortKeepsTheOlderFile)
{
    const auto file = Copy("two_tables.xml", "vq_legend.xml");
    const std::string before = ReadBytes(file);
    CCbListDlg dialog;
    ASSERT_TRUE(dialog.LoadLegendXml(L"vq_legend.xml"));
    // The added descriptions alone come to 40 x 33 = 1320 characters, which puts the file past the
    // limit of 1000 bytes set below.
    for (int i = 0; i < 40; ++i) {
        dialog.blockNames.Add(L"RE85 Baum");
        dialog.layers.Add(L"0");
        dialog.descriptions.Add(L"eine lange Beschreibung der Zeile");
        dialog.spacings.Add(L"1.5");
    }
    // The size limit plays the full disk. The callback folds two checks into one status: 0 only if
    // the save returned false and the transcript says the file was not written.
    const int status = vantor::test::runWithFileSizeLimit(1000, [&] {
        vantor::host::clearTranscript();
        const bool saved = dialog.SaveLegendXml(L"vq_legend.xml");
        const bool named = vantor::host::transcript().find(L"was not written") != std::wstring::npos;
        return !saved && named ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(file), before);
    // One entry in the directory is the definition itself, so no partly written file was left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch), std::filesystem::directory_iterator()), 1);
    // Once the limit is gone the same dialog saves normally, so the failed attempt cost it neither
    // its rows nor its right to write. The size confirms that the content really exceeds the
    // limit.
    ASSERT_TRUE(dialog.SaveLegendXml(L"vq_legend.xml"));
    EXPECT_GT(ReadBytes(file).size(), 1000u);
}

}  // namespace
