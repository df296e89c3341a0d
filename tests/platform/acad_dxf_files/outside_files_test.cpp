// Drawings as other programs write them: what the reader must open without loss, and
// damaged files it must refuse with the line instead of crashing.
#include "dxf_filing.h"

#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbmtext.h"
#include "acad/dbpoint.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using vantor::test::fileText;
using vantor::test::outputPath;
using vantor::test::wide;

std::string fixture(const std::string& name) { return std::string(VANTOR_TEST_DIR "/fixtures/") + name; }

// Group code/value pairs as a DXF file.
std::string dxfText(const std::vector<std::pair<int, std::string>>& items) {
  std::string out;
  for (const auto& [code, value] : items) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = outputPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

struct Entity {
  std::wstring kind, layer, text;
  Adesk::UInt64 handle;
};

// Model space as kind, layer, text (for texts) and handle.
std::vector<Entity> modelSpace(AcDbDatabase& db) {
  std::vector<Entity> out;
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  if (!ms) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    Entity row{e->isA()->dxfName(), {}, {}, e->objectId().handle().value()};
    ACHAR* layer = e->layer();
    row.layer = layer;
    acutDelString(layer);
    if (auto* t = AcDbText::cast(e)) row.text = t->textString();
    if (auto* t = AcDbMText::cast(e)) row.text = t->contents();
    out.push_back(row);
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

// The handles of a table's records by name.
std::map<std::wstring, Adesk::UInt64> recordHandles(AcDbObjectId tableId) {
  std::map<std::wstring, Adesk::UInt64> out;
  AcDbSymbolTable* table = nullptr;
  EXPECT_EQ(acdbOpenObject(table, tableId, AcDb::kForRead), Acad::eOk);
  if (!table) return out;
  AcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    rec->getName(name);
    out[name] = rec->objectId().handle().value();
    rec->close();
  }
  delete it;
  table->close();
  return out;
}

// Opens the file, saves it, opens the saved file and saves that again: both saves must
// be accepted and equal. Returns the reopened drawing's model space.
std::vector<Entity> openSaveReopen(const std::string& path, const std::string& name) {
  AcDbDatabase first(false);
  EXPECT_EQ(first.dxfIn(wide(path).c_str()), Acad::eOk) << first.lastDxfError();
  const std::string saved = outputPath(name + "_saved.dxf"), again = outputPath(name + "_again.dxf");
  EXPECT_EQ(first.dxfOut(wide(saved).c_str()), Acad::eOk);
  AcDbDatabase second(false);
  EXPECT_EQ(second.dxfIn(wide(saved).c_str()), Acad::eOk) << second.lastDxfError();
  EXPECT_EQ(second.dxfOut(wide(again).c_str()), Acad::eOk);
  EXPECT_TRUE(fileText(saved) == fileText(again)) << name;
  EXPECT_EQ(modelSpace(first).size(), modelSpace(second).size());
  return modelSpace(second);
}

TEST(OutsideDxf, EntityWithALayerBeforeAnyTableOpensAndKeepsItsLayer) {
  const auto ents = openSaveReopen(fixture("layer_before_tables.dxf"), "layer_before_tables");
  ASSERT_EQ(ents.size(), 1u);
  EXPECT_EQ(ents[0].kind, L"POINT");
  EXPECT_EQ(ents[0].layer, L"A");
  EXPECT_EQ(ents[0].handle, 1u);
}

TEST(OutsideDxf, EntitiesOnlyFileKeepsItsHandlesAndMadeObjectsComeAfterThem) {
  const auto ents = openSaveReopen(fixture("entities_only.dxf"), "entities_only");
  ASSERT_EQ(ents.size(), 2u);
  EXPECT_EQ(ents[0].handle, 1u);
  EXPECT_EQ(ents[0].layer, L"Neu");
  EXPECT_EQ(ents[1].handle, 2u);
  EXPECT_EQ(ents[1].kind, L"LINE");
}

TEST(OutsideDxf, RecordsMissingFromTheTablesAreMadeWithHandlesAboveTheFileAndHandseed) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("missing_records.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  const auto layers = recordHandles(db.layerTableId());
  ASSERT_EQ(layers.count(L"Neu"), 1u);
  EXPECT_EQ(layers.at(L"0"), 0x10u);
  const auto linetypes = recordHandles(db.linetypeTableId());
  const auto styles = recordHandles(db.textStyleTableId());
  ASSERT_EQ(linetypes.count(L"DASHED"), 1u);
  ASSERT_EQ(styles.count(L"ISO"), 1u);
  for (Adesk::UInt64 made : {layers.at(L"Neu"), linetypes.at(L"DASHED"), styles.at(L"ISO")}) {
    EXPECT_GE(made, 0x400u);
    EXPECT_GT(db.handseed().value(), made);
  }
  const auto ents = modelSpace(db);
  ASSERT_EQ(ents.size(), 3u);
  EXPECT_EQ(ents[0].handle, 0x20u);
  EXPECT_EQ(ents[1].handle, 0x21u);
  EXPECT_EQ(ents[2].text, L"Kote");
  openSaveReopen(fixture("missing_records.dxf"), "missing_records");
}

// A file that names the records every drawing holds in its own case, without
// defining them (R12 writers give BYLAYER and CONTINUOUS), gets those records as
// built in: their names and contents stay, and a second save gives the same bytes.
TEST(OutsideDxf, BuiltInRecordsNamedAndNotDefinedKeepTheirNames) {
  const std::string path = writeFile(
      "builtin_records_named.dxf",
      dxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
               {0, "SECTION"}, {2, "ENTITIES"},
               {0, "LINE"}, {8, "0"}, {6, "CONTINUOUS"}, {10, "3445000.5"}, {20, "5541000.25"},
               {11, "3445010.5"}, {21, "5541005.25"},
               {0, "LINE"}, {8, "KANTE"}, {6, "BYLAYER"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
               {0, "LINE"}, {8, "KANTE"}, {6, "BYBLOCK"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"},
               {0, "TEXT"}, {8, "KANTE"}, {7, "STANDARD"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "Kote"},
               {0, "ENDSEC"}, {0, "EOF"}}));
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << db.lastDxfError();
  const auto linetypes = recordHandles(db.linetypeTableId());
  for (const wchar_t* name : {L"ByBlock", L"ByLayer", L"Continuous"}) EXPECT_EQ(linetypes.count(name), 1u) << name;
  EXPECT_EQ(linetypes.size(), 3u);
  EXPECT_EQ(recordHandles(db.textStyleTableId()).count(L"Standard"), 1u);
  AcDbLinetypeTableRecord* continuous = nullptr;
  ASSERT_EQ(acdbOpenObject(continuous, db.continuousLinetype(), AcDb::kForRead), Acad::eOk);
  const ACHAR* comments = nullptr;
  continuous->comments(comments);
  EXPECT_STREQ(comments, L"Solid line");
  continuous->close();
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(acdbOpenObject(zero, db.layerZero(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(zero->color().colorIndex(), 7);
  EXPECT_EQ(zero->linetypeObjectId(), db.continuousLinetype());
  zero->close();
  openSaveReopen(path, "builtin_records_named");
}

// A file that defines its linetype CONTINUOUS and puts entities on layers it
// gives no record of (or a record without a linetype): those layers name the
// file's record as the file names it, and a second save writes what the first did.
TEST(OutsideDxf, LayersTheReaderMakesNameTheFilesOwnContinuousRecord) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("layers_not_defined.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  const auto linetypes = recordHandles(db.linetypeTableId());
  EXPECT_EQ(linetypes.count(L"CONTINUOUS"), 1u);
  EXPECT_EQ(linetypes.count(L"Continuous"), 0u);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  for (const wchar_t* name : {L"KANTE", L"BESCHRIFTUNG"}) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(layers->getAt(name, layer, AcDb::kForRead), Acad::eOk) << name;
    EXPECT_EQ(layer->linetypeObjectId(), db.continuousLinetype()) << name;
    layer->close();
  }
  layers->close();
  openSaveReopen(fixture("layers_not_defined.dxf"), "layers_not_defined");
  const std::string saved = fileText(outputPath("layers_not_defined_saved.dxf"));
  EXPECT_EQ(saved.find("\nContinuous\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("\nContinuous\n"), std::string::npos);
}

TEST(OutsideDxf, R12FileWithoutHandlesOpensWithEveryEntityTableAndBlock) {
  const auto ents = openSaveReopen(fixture("r12_without_handles.dxf"), "r12_without_handles");
  ASSERT_EQ(ents.size(), 4u);
  EXPECT_EQ(ents[0].kind, L"LINE");
  EXPECT_EQ(ents[0].layer, L"Gel\u00e4nde");
  EXPECT_EQ(ents[1].text, L"H\u00f6he 12,5");
  EXPECT_EQ(ents[2].kind, L"POLYLINE");
  EXPECT_EQ(ents[3].kind, L"INSERT");
  for (const Entity& e : ents) EXPECT_NE(e.handle, 0u);

  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("r12_without_handles.dxf")).c_str()), Acad::eOk);
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(blocks->has(L"MARK"));
  blocks->close();
}

TEST(OutsideDxf, VertexCountIsAHintForTheVerticesThatFollow) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("vertex_count_hint.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  AcDbObjectId id;
  ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x1A)), Acad::eOk);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pl->numVerts(), 2u);
  pl->close();
  openSaveReopen(fixture("vertex_count_hint.dxf"), "vertex_count_hint");
}

// Damaged files: refused with the line that shows the fault, never a crash.
TEST(OutsideDxf, DamagedFilesAreRefusedWithTheLine) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"hatch_pattern_type_9.dxf", L": HATCH has the value 9 outside 0..2"},
      // Not a number of a drawing: whatever took it would spread it.
      {"line_nan.dxf", L"line 15: group 10 needs a finite coordinate, found \"nan\""},
      {"circle_infinite.dxf", L"line 21: group 40 needs a finite real number, found \"inf\""},
      {"block_origin_nan.dxf", L"line 15: group 10 needs a finite coordinate, found \"-nan\""},
      // An entity of a kind kept as filed is held to the same rule.
      {"spline_nan.dxf", L"line 21: group 20 needs a finite coordinate, found \"nan\""},
      {"last_handle.dxf", L"line 7: bad handle \"FFFFFFFFFFFFFFFF\""},
      {"last_handseed.dxf", L"line 7: $HANDSEED"},
      {"last_pointer.dxf", L"line 9: group 330 needs a handle"},
  };
  for (const auto& [file, expected] : cases) {
    AcDbDatabase db;
    const AcDbObjectId keep = db.layerZero();
    EXPECT_NE(db.dxfIn(wide(fixture(file)).c_str()), Acad::eOk) << file;
    EXPECT_NE(std::wstring(db.lastDxfError()).find(expected), std::wstring::npos) << db.lastDxfError();
    EXPECT_TRUE(keep.isValid()) << file;
  }
}

// A faulty line of megabytes is quoted by its start and its length, not whole.
TEST(OutsideDxf, FaultyLinesOfMegabytesAreQuotedByTheirStart) {
  const std::string huge(900'000, '7');
  const std::pair<std::string, std::wstring> cases[] = {
      {"  0\nSECTION\n  2\nENTITIES\n" + huge + "x\n", L"line 5: group code expected, found \"7777"},
      {dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "2A"}, {8, "0"}, {10, huge + "x"}, {0, "ENDSEC"}, {0, "EOF"}}),
       L"group 10 needs a finite coordinate, found \"7777"},
  };
  for (const auto& [text, expected] : cases) {
    AcDbDatabase db;
    EXPECT_NE(db.dxfIn(wide(writeFile("huge_line.dxf", text)).c_str()), Acad::eOk);
    const std::wstring error = db.lastDxfError();
    EXPECT_NE(error.find(expected), std::wstring::npos) << error.substr(0, 300);
    EXPECT_NE(error.find(L"...\" (900001 characters)"), std::wstring::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u);
  }
}

// A line longer than any group a writer files (a TEXT value of 100 MB) is
// refused at its line before it is held whole, naming what it stood for; a
// value of a megabyte is read.
TEST(OutsideDxf, LinesLongerThanAnyGroupAreRefusedAtTheirLine) {
  const auto textWith = [](const std::string& value) {
    return dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {5, "2A"}, {8, "0"}, {10, "0"}, {20, "0"},
                    {40, "2.5"}, {1, value}, {0, "ENDSEC"}, {0, "EOF"}});
  };
  struct Case {
    std::string text;
    const wchar_t* expected;  // nullptr: read
  };
  const Case cases[] = {
      {textWith(std::string(1u << 20, 'a')), nullptr},
      {textWith(std::string((1u << 20) + 3, 'a')),
       L"line 18: the value of group 1 of more than 1048576 bytes, longer than any drawing's, starting \"aaaa"},
      {textWith(std::string(20u << 20, 'a')), L"line 18: the value of group 1 of more than 1048576 bytes"},
      {"  0\nSECTION\n  2\nENTITIES\n" + std::string(3u << 20, '7') + "\n",
       L"line 5: a group code of more than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    AcDbDatabase db;
    const Acad::ErrorStatus read = db.dxfIn(wide(writeFile("long_value.dxf", c.text)).c_str());
    if (!c.expected) {
      EXPECT_EQ(read, Acad::eOk) << db.lastDxfError();
      continue;
    }
    EXPECT_NE(read, Acad::eOk);
    const std::wstring error = db.lastDxfError();
    EXPECT_NE(error.find(c.expected), std::wstring::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u);
  }
}

// A caret stands for a control character only before "@" to "_", and "^ " for a
// caret; any other caret is the one typed. Written back, a caret is escaped only
// where a reader would take it for an escape.
TEST(OutsideDxf, CaretsAreDecodedOnlyWhereTheFormatSaysSo) {
  struct Case {
    const char* filed;
    const wchar_t* read;
    const char* written;
  };
  const Case cases[] = {
      {"x^2", L"x^2", "x^2"},
      {"\\S1^2;", L"\\S1^2;", "\\S1^2;"},
      {"a^Jb", L"a\nb", "a^Jb"},
      {"a ^ b", L"a ^b", "a ^b"},
      {"^ J^", L"^J^", "^ J^"},
  };
  for (const Case& c : cases) {
    const std::string path = writeFile("carets.dxf", dxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {5, "2A"},
                                                              {8, "0"}, {10, "2500000.5"}, {20, "5600000.5"},
                                                              {40, "2.5"}, {1, c.filed}, {0, "ENDSEC"}, {0, "EOF"}}));
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << db.lastDxfError();
    const auto ents = modelSpace(db);
    ASSERT_EQ(ents.size(), 1u) << c.filed;
    EXPECT_EQ(ents[0].text, c.read) << c.filed;
    const std::string saved = outputPath("carets_saved.dxf");
    ASSERT_EQ(db.dxfOut(wide(saved).c_str()), Acad::eOk);
    EXPECT_NE(fileText(saved).find("\n  1\n" + std::string(c.written) + "\n"), std::string::npos) << c.filed;
  }
}

// Texts by the file's version and code page; \U+XXXX escapes in any of them.
TEST(OutsideDxf, TextsAreDecodedByVersionAndCodePage) {
  struct Case {
    const char* version;
    const char* codePage;
    std::string bytes;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"AC1015", "ANSI_1252", "H\xf6he \x96 Stra\xdf" "e", L"H\u00f6he \u2013 Stra\u00dfe"},
      {"AC1015", "ANSI_1250", "\xc8" "a\xe8" "ak", L"\u010ca\u010dak"},
      {"AC1015", "ANSI_1251", "\xc4\xee\xf0\xee\xe3\xe0", L"\u0414\u043e\u0440\u043e\u0433\u0430"},
      {"AC1015", "ANSI_1257", "\xd0" "iauliai", L"\u0160iauliai"},
      {"AC1012", "DOS850", "H\x94he", L"H\u00f6he"},
      {"AC1009", "DOS437", "\xe1", L"\u00df"},
      {"AC1021", "ANSI_1252", "H\xc3\xb6he \xe2\x80\x93 \xc4\x8c", L"H\u00f6he \u2013 \u010c"},
      {"AC1032", "ANSI_1250", "\xf0\x9f\x98\x80", L"\U0001F600"},
      {"AC1015", "ANSI_1252", "\\U+010Ca\\U+010Dak \\U+D83D\\U+DE00", L"\u010ca\u010dak \U0001F600"},
      {"AC1015", "ANSI_932", "Stra\xdf" "e", L"Stra\u00dfe"},  // a page not known here reads as 1252
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = writeFile("codepage_" + std::to_string(n++) + ".dxf",
                                       dxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, c.version},
                                                {9, "$DWGCODEPAGE"}, {3, c.codePage}, {0, "ENDSEC"},
                                                {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {5, "1"},
                                                {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {1, c.bytes},
                                                {0, "ENDSEC"}, {0, "EOF"}}));
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << db.lastDxfError();
    const auto ents = modelSpace(db);
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(ents[0].text, c.text) << c.version << " " << c.codePage;
    // Saved as Windows-1252, escaped outside it, and read back the same.
    const auto back = openSaveReopen(path, "codepage_back_" + std::to_string(n));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, c.text) << c.version << " " << c.codePage;
  }
}

}  // namespace

namespace {

// Header values and subclass markers no reader would take back: the drawing opens,
// they are left out (or the marker filed under its right name) with a note each,
// and the valid values around them stay.
TEST(OutsideDxf, DamagedHeaderValuesAndMarkersAreLeftOutWithANote) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("damaged_header_and_vport.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  std::wstring notes;
  for (const auto& note : db.dxfInNotes()) notes += note + L"\n";
  for (const wchar_t* expected :
       {L"$INSBASE left out: group 10 \"abc\"", L"$LTSCALE left out: group 40 \"nan\"", L"$EMPTY left out: no value",
        L"$ANGBASE left out: given twice", L"$LUNITS left out: group 70 \"99999\"",
        L"subclass marker \"AcDbViewportTableRecorX\" filed as AcDbViewportTableRecord"})
    EXPECT_NE(notes.find(expected), std::wstring::npos) << expected << " in\n" << notes;
  const std::string saved = outputPath("damaged_header_saved.dxf");
  ASSERT_EQ(db.dxfOut(wide(saved).c_str()), Acad::eOk) << db.lastDxfError();
  const std::string text = fileText(saved);
  for (const char* gone : {"abc", "nan", "$EMPTY", "99999", "AcDbViewportTableRecorX", "\n90.0\n"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  for (const char* kept : {"$TEXTSIZE\n 40\n2.5\n", "AcDbViewportTableRecord\n  2\n*Active\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST(OutsideDxf, DamagedHeaderWrittenForOutsideReader) {
  const char* target = vantor::test::outsideReaderTarget();
  if (!target) GTEST_SKIP() << "run by ezdxf_audit.py";
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("damaged_header_and_vport.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  ASSERT_EQ(db.dxfOut(wide(target).c_str()), Acad::eOk);
}

}  // namespace

namespace {

// Enumerated values out of range (once an undefined cast, or the whole file refused):
// the entity opens with its default, a note names the line and the group, and the
// value is not written back.
TEST(OutsideDxf, EnumerationsOutOfRangeAreLeftOutWithANote) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"text_alignment_9.dxf", L"line 25: TEXT group 72 value 9 (outside 0..5) left out"},
      {"text_vertical_7.dxf", L"line 27: TEXT group 73 value 7 (outside 0..3) left out"},
      {"attdef_vertical_7.dxf", L"line 33: ATTDEF group 74 value 7 (outside 0..3) left out"},
      {"mtext_attachment_20.dxf", L"line 23: MTEXT group 71 value 20 (outside 1..9) left out"},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(wide(fixture(file)).c_str()), Acad::eOk) << db.lastDxfError();
    std::wstring notes;
    for (const auto& note : db.dxfInNotes()) notes += note + L"\n";
    EXPECT_NE(notes.find(expected), std::wstring::npos) << notes;
    EXPECT_EQ(modelSpace(db).size(), 1u);
    const std::string saved = outputPath(std::string("enum_") + file);
    ASSERT_EQ(db.dxfOut(wide(saved).c_str()), Acad::eOk) << db.lastDxfError();
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(wide(saved).c_str()), Acad::eOk) << again.lastDxfError();
    EXPECT_TRUE(again.dxfInNotes().empty());
  }
}

}  // namespace

namespace {

// Values of table and object records no reader would take back (fixtures/
// make_table_values.py puts them into a drawing of ezdxf): the drawing opens, each
// is left out with a note naming its line (a point with its other coordinates), the
// save holds none of them and the valid values around them stay.
TEST(OutsideDxf, RecordValuesThatAreNoNumbersOfTheirKindAreLeftOutWithANote) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(fixture("table_values.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  std::wstring notes;
  for (const auto& note : db.dxfInNotes()) notes += note + L"\n";
  for (const wchar_t* expected :
       {L"line 1163: VPORT group 22 \"inf\" left out (needs a finite coordinate)",
        L"line 1189: VPORT group 40 \"nan\" left out (needs a finite real number)",
        L"line 1215: VPORT group 77 \"1.5\" left out (needs a 16-bit integer)",
        L"line 1357: LTYPE group 49 \"nan\" left out", L"line 1633: DIMSTYLE group 40 \"-inf\" left out",
        L"line 1697: DIMSTYLE group 175 \"-inf\" left out", L"line 1711: DIMSTYLE group 273 \"nan\" left out",
        L"line 2301: LAYOUT group 46 \"nan\" left out", L"line 2317: LAYOUT group 70 \"1.5\" left out"})
    EXPECT_NE(notes.find(expected), std::wstring::npos) << expected << " in\n" << notes;
  const std::string saved = outputPath("table_values_saved.dxf");
  ASSERT_EQ(db.dxfOut(wide(saved).c_str()), Acad::eOk) << db.lastDxfError();
  const std::string text = fileText(saved);
  for (const char* gone : {"nan", "inf"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  const size_t at = text.find("\n*Active\n");
  ASSERT_NE(at, std::string::npos);
  const std::string vport = text.substr(at, text.find("\n  0\n", at) - at);
  for (const char* gone : {"\n 12\n", "\n 22\n", "\n 77\n", "\n 40\n"})
    EXPECT_EQ(vport.find(gone), std::string::npos) << gone << " in\n" << vport;
  for (const char* kept : {" 41\n1.34\n", " 45\n297.0\n", "GESTRICHELT", " 49\n1.0\n 74\n0\n 49\n-0.5\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  AcDbDatabase again(false);
  ASSERT_EQ(again.dxfIn(wide(saved).c_str()), Acad::eOk) << again.lastDxfError();
  EXPECT_TRUE(again.dxfInNotes().empty());
}

// A header variable is one value or one point's coordinates in order; groups of
// another shape (codes swapped or a point's part alone) are left out with a note.
TEST(OutsideDxf, HeaderVariablesOfNoValueShapeAreLeftOutWithANote) {
  const std::string path = writeFile(
      "header_shapes.dxf",
      dxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSBASE"}, {20, "1.0"},
               {10, "2.0"}, {30, "0.0"}, {9, "$EXTMIN"}, {10, "0.0"}, {20, "0.0"}, {20, "0.0"}, {9, "$LTSCALE"},
               {20, "2.0"}, {9, "$LIMMAX"}, {10, "420.0"}, {20, "297.0"}, {9, "$TEXTSIZE"}, {40, "2.5"},
               {0, "ENDSEC"}, {0, "EOF"}}));
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << db.lastDxfError();
  std::wstring notes;
  for (const auto& note : db.dxfInNotes()) notes += note + L"\n";
  for (const wchar_t* expected : {L"line 9: HEADER $INSBASE left out: groups 20, 10, 30",
                                  L"line 17: HEADER $EXTMIN left out: groups 10, 20, 20",
                                  L"line 25: HEADER $LTSCALE left out: groups 20"})
    EXPECT_NE(notes.find(expected), std::wstring::npos) << expected << " in\n" << notes;
  EXPECT_EQ(db.dxfInNotes().size(), 3u) << notes;
  const std::string saved = outputPath("header_shapes_saved.dxf");
  ASSERT_EQ(db.dxfOut(wide(saved).c_str()), Acad::eOk) << db.lastDxfError();
  const std::string text = fileText(saved);
  for (const char* gone : {"$INSBASE", "$LTSCALE"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  for (const char* kept : {"$LIMMAX\n 10\n420.0\n 20\n297.0\n", "$TEXTSIZE\n 40\n2.5\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

// A complex linetype's text style (340) is a reference: copied into another
// drawing, whose records have other handles, it names that drawing's style.
TEST(OutsideDxf, ComplexLinetypeCopiedIntoAnotherDrawingNamesThatDrawingsStyle) {
  AcDbDatabase source(false);
  ASSERT_EQ(source.dxfIn(wide(fixture("table_values.dxf")).c_str()), Acad::eOk) << source.lastDxfError();
  AcDbDatabase target;
  AcDbObjectId block;
  ASSERT_EQ(target.insert(block, L"PLAN", &source), Acad::eOk);
  const std::string saved = outputPath("complex_linetype_copied.dxf");
  ASSERT_EQ(target.dxfOut(wide(saved).c_str()), Acad::eOk) << target.lastDxfError();
  const std::string text = fileText(saved);
  const size_t gas = text.find("\n  2\nGAS\n");
  ASSERT_NE(gas, std::string::npos);
  const size_t at = text.find("\n340\n", gas);
  ASSERT_NE(at, std::string::npos);
  const std::string handle = text.substr(at + 5, text.find('\n', at + 5) - at - 5);
  const auto styles = recordHandles(target.textStyleTableId());
  ASSERT_EQ(styles.count(L"Standard"), 1u);
  EXPECT_EQ(std::stoull(handle, nullptr, 16), styles.at(L"Standard"));
  const auto sourceStyles = recordHandles(source.textStyleTableId());
  EXPECT_NE(styles.at(L"Standard"), sourceStyles.at(L"Standard")) << "the copy must meet other handles";
}

}  // namespace

namespace {

// The common entity groups are read wherever a writer puts them before the subclass
// data, the AcDbEntity marker left out too; groups the class does not come to (a
// marker it does not know) are named in a note instead of being saved as defaults.
TEST(OutsideDxf, CommonEntityGroupsAnywhereAndUnreadGroupsNoted) {
  using Items = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* name;
    Items entity;
    const wchar_t* layer;
    const wchar_t* note;  // null: none
  };
  const Case cases[] = {
      {"no entity marker", {{0, "LINE"}, {5, "2A"}, {8, "Achse"}, {62, "1"}, {100, "AcDbLine"}, {10, "3445000.5"},
                            {20, "5541000.25"}, {11, "3445010.5"}, {21, "5541005.25"}},
       L"Achse", nullptr},
      {"layer after the data", {{0, "LINE"}, {5, "2A"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {10, "3445000.5"},
                                {20, "5541000.25"}, {11, "3445010.5"}, {21, "5541005.25"}, {8, "Achse"}, {62, "1"}},
       L"Achse", nullptr},
      {"unknown marker", {{0, "LINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "Achse"}, {100, "AcDbLinX"}, {10, "3445000.5"},
                          {20, "5541000.25"}, {11, "3445010.5"}, {21, "5541005.25"}},
       L"Achse", L"line 13: LINE group 100 \"AcDbLinX\" and the groups after it not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items items = {{0, "SECTION"}, {2, "ENTITIES"}};
    items.insert(items.end(), c.entity.begin(), c.entity.end());
    items.insert(items.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(wide(writeFile("common_groups.dxf", dxfText(items))).c_str()), Acad::eOk) << db.lastDxfError();
    const auto ents = modelSpace(db);
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(ents[0].layer, c.layer);
    std::wstring notes;
    for (const auto& note : db.dxfInNotes()) notes += note + L"\n";
    if (!c.note) {
      EXPECT_TRUE(notes.empty()) << notes;
      AcDbObjectId id;
      ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x2A)), Acad::eOk);
      AcDbLine* line = nullptr;
      ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(line->startPoint(), AcGePoint3d(3445000.5, 5541000.25, 0));
      EXPECT_EQ(line->colorIndex(), 1);
      line->close();
    } else {
      EXPECT_NE(notes.find(c.note), std::wstring::npos) << notes;
    }
  }
}

}  // namespace

namespace {

std::string otherWriter(const std::string& name) { return fixture("other_writers/" + name); }

// Opens the entity of the handle in db.
template <class T>
T* openEntity(AcDbDatabase& db, Adesk::UInt64 handle) {
  AcDbObjectId id;
  if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) return nullptr;
  T* ent = nullptr;
  return acdbOpenObject(ent, id, AcDb::kForRead) == Acad::eOk ? ent : nullptr;
}

// Writers that file a point's coordinates apart (AC1003-era writers, small libraries):
// each coordinate goes to its point by its code, whatever stands between, near the
// origin and at national-grid coordinates.
TEST(OutsideDxf, CoordinatesFiledApartArePairedWithTheirPoints) {
  using Items = std::vector<std::pair<int, std::string>>;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{3445000.5, 5541000.25}}) {
    auto at = [](double v) { return std::to_string(v); };
    const Items items = {{0, "SECTION"}, {2, "ENTITIES"},
                         {0, "LINE"}, {5, "2A"}, {8, "0"}, {10, at(x + 1)}, {11, at(x + 11)}, {20, at(y + 2)},
                         {21, at(y + 7)}, {30, "100.5"}, {31, "101.5"},
                         {0, "CIRCLE"}, {5, "2B"}, {8, "0"}, {10, at(x + 20)}, {40, "2.5"}, {20, at(y + 20)},
                         {0, "POINT"}, {5, "2C"}, {8, "0"}, {10, at(x + 30)}, {30, "99.0"}, {20, at(y + 30)},
                         {0, "LWPOLYLINE"}, {5, "2D"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"},
                         {90, "2"}, {70, "0"}, {10, at(x + 40)}, {42, "0.5"}, {20, at(y + 40)}, {10, at(x + 50)},
                         {20, at(y + 45)},
                         {0, "ENDSEC"}, {0, "EOF"}};
    SCOPED_TRACE(x);
    const std::string path = writeFile("coordinates_apart.dxf", dxfText(items));
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << db.lastDxfError();
    EXPECT_TRUE(db.dxfInNotes().empty());
    auto* line = openEntity<AcDbLine>(db, 0x2A);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), AcGePoint3d(x + 1, y + 2, 100.5));
    EXPECT_EQ(line->endPoint(), AcGePoint3d(x + 11, y + 7, 101.5));
    line->close();
    auto* circle = openEntity<AcDbCircle>(db, 0x2B);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->center(), AcGePoint3d(x + 20, y + 20, 0));
    EXPECT_EQ(circle->radius(), 2.5);
    circle->close();
    auto* point = openEntity<AcDbPoint>(db, 0x2C);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->position(), AcGePoint3d(x + 30, y + 30, 99));
    point->close();
    auto* pl = openEntity<AcDbPolyline>(db, 0x2D);
    ASSERT_TRUE(pl);
    ASSERT_EQ(pl->numVerts(), 2u);
    AcGePoint2d p0, p1;
    pl->getPointAt(0, p0);
    pl->getPointAt(1, p1);
    EXPECT_EQ(p0, AcGePoint2d(x + 40, y + 40));
    EXPECT_EQ(p1, AcGePoint2d(x + 50, y + 45));
    double bulge = 0;
    pl->getBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 0.5);
    pl->close();
  }
}

// A coordinate before the X of its point: which point it belongs to cannot be known,
// and shifting the points would change the drawing without a word.
TEST(OutsideDxf, CoordinatesWhosePointCannotBeKnownAreRefusedWithTheLine) {
  using Items = std::vector<std::pair<int, std::string>>;
  const std::pair<Items, const wchar_t*> cases[] = {
      {{{0, "LINE"}, {5, "2A"}, {8, "0"}, {20, "5541000.25"}, {10, "3445000.5"}, {11, "3445010.5"}, {21, "5541005.25"}},
       L"line 11: LINE group 20 comes before the group 10 of its point"},
      {{{0, "LWPOLYLINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "2"},
        {10, "3445000.5"}, {20, "5541000.25"}, {20, "5541005.25"}, {10, "3445010.5"}},
       L"line 21: LWPOLYLINE group 20 comes before the group 10 of its point"},
      {{{0, "POINT"}, {5, "2A"}, {8, "0"}, {10, "3445000.5"}, {20, "5541000.25"}, {30, "1.0"}, {30, "2.0"}},
       L"line 17: POINT group 30 comes before the group 10 of its point"},
  };
  for (const auto& [entity, expected] : cases) {
    Items items = {{0, "SECTION"}, {2, "ENTITIES"}};
    items.insert(items.end(), entity.begin(), entity.end());
    items.insert(items.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    AcDbDatabase db(false);
    EXPECT_NE(db.dxfIn(wide(writeFile("coordinates_unknown.dxf", dxfText(items))).c_str()), Acad::eOk);
    EXPECT_NE(std::wstring(db.lastDxfError()).find(expected), std::wstring::npos) << db.lastDxfError();
  }
}

// An R12 drawing without handles, near the origin and at national-grid coordinates:
// texts keep their generation flags, attributes their field length (73 there, never
// a vertical mode), 3D polylines their vertices, dimension styles their arrow names;
// all of it as saved and opened again.
TEST(OutsideDxf, R12DrawingKeepsTextFlagsAttributesAndPolylinesThroughSaveAndReopen) {
  AcDbDatabase first(false);
  ASSERT_EQ(first.dxfIn(wide(otherWriter("r12_writer.dxf")).c_str()), Acad::eOk) << first.lastDxfError();
  EXPECT_TRUE(first.dxfInNotes().empty());
  const std::string saved = outputPath("r12_writer_saved.dxf");
  ASSERT_EQ(first.dxfOut(wide(saved).c_str()), Acad::eOk) << first.lastDxfError();
  AcDbDatabase again(false);
  ASSERT_EQ(again.dxfIn(wide(saved).c_str()), Acad::eOk) << again.lastDxfError();
  for (AcDbDatabase* db : {&first, &again}) {
    int texts = 0, attributes = 0, polylines = 0;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
      if (auto* text = AcDbText::cast(e)) {
        ++texts;
        EXPECT_TRUE(text->isMirroredInX());
        EXPECT_FALSE(text->isMirroredInY());
      }
      if (auto* ref = AcDbBlockReference::cast(e)) {
        AcDbObjectIterator* atts = ref->attributeIterator();
        for (; !atts->done(); atts->step()) {
          AcDbAttribute* att = nullptr;
          ASSERT_EQ(acdbOpenObject(att, atts->objectId(), AcDb::kForRead), Acad::eOk);
          ++attributes;
          EXPECT_TRUE(att->isMirroredInY());
          EXPECT_EQ(att->fieldLength(), 8);
          EXPECT_EQ(att->verticalMode(), AcDb::kTextBase);
          att->close();
        }
        delete atts;
      }
      if (auto* pl = AcDb3dPolyline::cast(e)) {
        ++polylines;
        int vertices = 0;
        AcDbObjectIterator* vs = pl->vertexIterator();
        for (; !vs->done(); vs->step()) ++vertices;
        delete vs;
        EXPECT_EQ(vertices, 2);
      }
      e->close();
    }
    delete it;
    ms->close();
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(attributes, 2);
    EXPECT_EQ(polylines, 2);
  }
  const std::string text = fileText(saved);
  for (const char* kept : {"\n  5\nARROW\n  6\nDOT\n", " 71\n2\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

// A libdxfrw re-export gives *Model_Space twice: model space keeps the entities of
// both records, with a note, and the saved drawing has one.
TEST(OutsideDxf, ModelSpaceGivenTwiceKeepsTheEntitiesOfBoth) {
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(wide(otherWriter("model_space_twice.dxf")).c_str()), Acad::eOk) << db.lastDxfError();
  ASSERT_EQ(db.dxfInNotes().size(), 1u);
  EXPECT_EQ(db.dxfInNotes()[0], L"line 53: BLOCK_RECORD \"*Model_Space\" given twice: #58 is read as #1F, the first");
  EXPECT_EQ(modelSpace(db).size(), 4u);
  const auto ents = openSaveReopen(otherWriter("model_space_twice.dxf"), "model_space_twice");
  EXPECT_EQ(ents.size(), 4u);
  const std::string text = fileText(outputPath("model_space_twice_saved.dxf"));
  size_t records = 0;
  for (size_t at = text.find("AcDbBlockTableRecord\n  2\n*Model_Space\n"); at != std::string::npos;
       at = text.find("AcDbBlockTableRecord\n  2\n*Model_Space\n", at + 1))
    ++records;
  EXPECT_EQ(records, 1u);
}

}  // namespace
