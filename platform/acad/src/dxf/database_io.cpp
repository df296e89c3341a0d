/*
 * Files a whole drawing as DXF and gives a new drawing the records and layouts its file needs.
 * dxfOut has writeDatabase fill a replacing file and commits it last; dxfIn has readDatabase fill
 * a separate database, swaps the contents in, and then repairs the links that still point at the
 * temporary one. Both clear lastDxfError first and leave a reason there when opening, reading,
 * writing or committing fails.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../db/internal.h"
#include "acad/arx.h"
#include "acad/filed_kinds.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbhatch.h"
#include "acad/dbmtext.h"
#include "acad/dbproxy.h"
#include "acad/dbsolid.h"
#include "dxf_io.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "win/replacing_file.h"

using namespace vantor::db;

namespace vantor::dxf {

// The loop drops the pointers, so all the effect lies in the desc() calls that build the list. A
// class missing here is not touched by this function.
void registerBuiltinClasses() {
  for (AcRxClass* c : {AcDbDictionary::desc(), AcDbXrecord::desc(), AcDbGroup::desc(), AcDbSortentsTable::desc(),
                       AcDbBlockTable::desc(), AcDbLayerTable::desc(), AcDbLinetypeTable::desc(),
                       AcDbTextStyleTable::desc(), AcDbRegAppTable::desc(), AcDbViewportTable::desc(),
                       AcDbViewTable::desc(), AcDbUCSTable::desc(), AcDbDimStyleTable::desc(),
                       AcDbBlockTableRecord::desc(), AcDbLayerTableRecord::desc(), AcDbLinetypeTableRecord::desc(),
                       AcDbTextStyleTableRecord::desc(), AcDbRegAppTableRecord::desc(),
                       AcDbViewportTableRecord::desc(), AcDbViewTableRecord::desc(), AcDbUCSTableRecord::desc(),
                       AcDbDimStyleTableRecord::desc(), AcDbLine::desc(), AcDbArc::desc(), AcDbCircle::desc(),
                       AcDbPolyline::desc(), AcDbText::desc(), AcDbPoint::desc(), AcDb2dPolyline::desc(),
                       AcDb3dPolyline::desc(), AcDb2dVertex::desc(), AcDb3dPolylineVertex::desc(),
                       AcDbBlockReference::desc(), AcDbAttribute::desc(), AcDbAttributeDefinition::desc(),
                       AcDbHatch::desc(), AcDbMText::desc(), AcDbProxyObject::desc(), AcDbProxyEntity::desc(),
                       AcDbSolid::desc()})
    (void)c;
}

// The comparison is exact, case included: "LINE" is found, "Line" is not. isHostKind gives the
// same answer to the rest of the platform.
bool isFixedDxfName(std::wstring_view name) {
  static const wchar_t* const kFixed[] = {
      L"LINE", L"ARC", L"CIRCLE", L"POINT", L"TEXT", L"LWPOLYLINE", L"POLYLINE", L"VERTEX", L"SEQEND",
      L"INSERT", L"ATTRIB", L"ATTDEF", L"SOLID", L"TRACE", L"3DFACE", L"DIMENSION", L"MTEXT", L"HATCH",
      L"SPLINE", L"ELLIPSE", L"LEADER", L"VIEWPORT", L"DICTIONARY", L"GROUP", L"XRECORD", L"LAYER",
      L"LTYPE", L"STYLE", L"APPID", L"VPORT", L"VIEW", L"UCS", L"DIMSTYLE", L"BLOCK_RECORD",
      L"ACAD_PROXY_OBJECT", L"ACAD_PROXY_ENTITY", L"MLINESTYLE"};
  for (const wchar_t* f : kFixed)
    if (name == f) return true;
  return false;
}

}  // namespace vantor::dxf

bool vantor::db::isHostKind(std::wstring_view dxfName) { return vantor::dxf::isFixedDxfName(dxfName); }

namespace {

using Items = std::vector<std::pair<int, std::wstring>>;

// A 64-bit handle takes at most 16 hex digits and a terminator, so 20 characters hold it.
std::wstring hex(AcDbObjectId id) {
  ACHAR buf[20];
  id.handle().getIntoAsciiBuffer(buf, 20);
  return buf;
}

// The page layout object of a layout block, as other DXF readers expect it.
Items layoutItems(const wchar_t* name, int order, AcDbObjectId block) {
  // Order matters: codes 1 and 70 occur in both sections, and only the 100 marker before them
  // tells which is meant. The layout's name goes into the second 1, its position into 71, and the
  // closing 330 names the block by its handle.
  return {{100, L"AcDbPlotSettings"}, {1, L""}, {2, L"none_device"}, {4, L""}, {6, L""},
          {40, L"0.0"}, {41, L"0.0"}, {42, L"0.0"}, {43, L"0.0"}, {44, L"0.0"}, {45, L"0.0"},
          {46, L"0.0"}, {47, L"0.0"}, {48, L"0.0"}, {49, L"0.0"}, {140, L"0.0"}, {141, L"0.0"},
          {142, L"1.0"}, {143, L"1.0"}, {70, L"688"}, {72, L"0"}, {73, L"0"}, {74, L"5"}, {7, L""},
          {75, L"16"}, {147, L"1.0"}, {148, L"0.0"}, {149, L"0.0"}, {100, L"AcDbLayout"}, {1, name},
          {70, L"1"}, {71, std::to_wstring(order)}, {10, L"0.0"}, {20, L"0.0"}, {11, L"420.0"},
          {21, L"297.0"}, {12, L"0.0"}, {22, L"0.0"}, {32, L"0.0"}, {14, L"0.0"}, {24, L"0.0"},
          {34, L"0.0"}, {15, L"0.0"}, {25, L"0.0"}, {35, L"0.0"}, {146, L"0.0"}, {13, L"0.0"},
          {23, L"0.0"}, {33, L"0.0"}, {16, L"1.0"}, {26, L"0.0"}, {36, L"0.0"}, {17, L"0.0"},
          {27, L"1.0"}, {37, L"0.0"}, {76, L"0"}, {330, hex(block)}};
}

}  // namespace

// Records and objects that this platform keeps as filed, created so that a new
// drawing's file is complete: the active viewport, the standard dimension style,
// the layouts of model and paper space.
void AcDbDatabase::Impl::buildFiledDefaults() {
  // Only an empty table is filled, so viewports that are already there stay as they are.
  if (auto* vports = peek<AcDbViewportTable>(viewportTable); vports && vports->recordIds().empty()) {
    auto* rec = new AcDbViewportTableRecord();
    rec->setName(L"*Active");
    // The name stands both in setName and in group 2 of the raw groups, and the two have to agree.
    rec->rawItems = {{100, L"AcDbViewportTableRecord"}, {2, L"*Active"}, {70, L"0"}, {10, L"0.0"}, {20, L"0.0"},
                     {11, L"1.0"}, {21, L"1.0"}, {12, L"0.0"}, {22, L"0.0"}, {13, L"0.0"}, {23, L"0.0"},
                     {14, L"0.5"}, {24, L"0.5"}, {15, L"0.5"}, {25, L"0.5"}, {16, L"0.0"}, {26, L"0.0"},
                     {36, L"1.0"}, {17, L"0.0"}, {27, L"0.0"}, {37, L"0.0"}, {40, L"1000.0"}, {41, L"1.34"},
                     {42, L"50.0"}, {43, L"0.0"}, {44, L"0.0"}, {50, L"0.0"}, {51, L"0.0"}, {71, L"0"},
                     {72, L"100"}, {73, L"1"}, {74, L"3"}, {75, L"0"}, {76, L"0"}, {77, L"0"}, {78, L"0"}};
    // addObject comes first because the table lists the record by the id it returns.
    vports->appendRecordInternal(addObject(rec, viewportTable));
    rec->closeQuietlyInternal();
  }
  if (auto* dims = peek<AcDbDimStyleTable>(dimStyleTable); dims && dims->recordIds().empty()) {
    auto* rec = new AcDbDimStyleTableRecord();
    rec->setName(L"Standard");
    rec->rawItems = {{100, L"AcDbDimStyleTableRecord"}, {2, L"Standard"}, {70, L"0"}};
    dims->appendRecordInternal(addObject(rec, dimStyleTable));
    rec->closeQuietlyInternal();
  }
  auto* nodDict = peek<AcDbDictionary>(nod);
  AcDbObjectId layouts;
  // A drawing that already has ACAD_LAYOUT is done here: no layouts are added, and the class entry
  // at the end is not checked either.
  if (!nodDict || nodDict->getAt(L"ACAD_LAYOUT", layouts) == Acad::eOk) return;
  auto* dict = new AcDbDictionary();
  // The named objects dictionary is open for write just for this one entry. The new dictionary is
  // closed only after the loop below has put the layouts into it.
  nodDict->openInternal(AcDb::kForWrite, false);
  nodDict->setAt(L"ACAD_LAYOUT", dict, layouts);
  nodDict->closeQuietlyInternal();
  // Files before R13 name further paper spaces' blocks *Paper_Space0, ...: each is a
  // layout of its own, which other readers expect to find.
  std::vector<std::pair<std::wstring, AcDbObjectId>> spaces = {{L"Model", modelSpace}, {L"Layout1", paperSpace}};
  if (auto* blocks = peek<AcDbBlockTable>(blockTable))
    for (AcDbObjectId id : blocks->recordIds()) {
      auto* btr = peek<AcDbBlockTableRecord>(id);
      // Paper space is in the list already, and a block with a layoutId has its layout; taking
      // either would make a second one.
      if (!btr || id == paperSpace || !btr->layoutId.isNull()) continue;
      const std::wstring& name = btr->nameText();
      const std::wstring_view prefix = L"*Paper_Space";
      // Something must follow the prefix, and digits only: *Paper_Space0 passes, while
      // *Paper_Space and *Paper_Space0A do not. Model space drops out here too, as its name lacks
      // the prefix.
      if (name.size() <= prefix.size() || !iequals(std::wstring_view(name).substr(0, prefix.size()), prefix) ||
          name.find_first_not_of(L"0123456789", prefix.size()) != std::wstring::npos)
        continue;
      // The number is the size of the list before the addition. Model and Layout1 make two, so the
      // first further space becomes Layout2.
      spaces.emplace_back(L"Layout" + std::to_wstring(spaces.size()), id);
    }
  // Positions follow the list: Model gets 0, Layout1 gets 1. A space without a block record is
  // skipped before order++ and leaves no gap.
  int order = 0;
  for (const auto& [key, block] : spaces) {
    auto* btr = peek<AcDbBlockTableRecord>(block);
    if (!btr) continue;
    // The layout is a proxy that carries its data as raw groups under the DXF name LAYOUT.
    auto* layout = new AcDbProxyObject();
    layout->setOriginalDxfName(L"LAYOUT");
    layout->rawItems = layoutItems(key.c_str(), order++, block);
    AcDbObjectId id;
    dict->setAt(key.c_str(), layout, id);
    layout->closeQuietlyInternal();
    // The link goes both ways: the layout names its block in group 330, and the block keeps the
    // layout's id, which setAt has just supplied.
    btr->layoutId = id;
  }
  dict->closeQuietlyInternal();
  // LAYOUT is not among the names of isFixedDxfName, so it needs a class entry; the search keeps a
  // second one from being added.
  bool listed = false;
  for (const auto& e : classEntries) listed = listed || iequals(e.dxfName, L"LAYOUT");
  if (!listed) classEntries.push_back({L"LAYOUT", L"AcDbLayout", L"ObjectDBX Classes", 0, false, false});
}

static std::filesystem::path pathOf(const ACHAR* fileName) { return vantor::win::WideToPath(fileName); }

// The drawing is written beside the target and moved over it only when
// complete, so a failure part-way through leaves the older file as it was.
Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int, int, bool) {
  // Cleared before the name is checked, so a null or empty name gives eInvalidInput with no text
  // from an earlier call.
  m_impl->lastDxfError.clear();
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  vantor::win::ReplacingFile file;
  if (!file.OpenNative(pathOf(fileName), false)) {
    m_impl->lastDxfError = file.Error();
    return Acad::eFileAccessErr;
  }
  std::wstring error;
  const Acad::ErrorStatus es = vantor::dxf::writeDatabase(*this, file.Stream(), error);
  if (es != Acad::eOk) {
    m_impl->lastDxfError = L"cannot write " + vantor::win::PathToWide(pathOf(fileName)) + L": " + error;
    return es;
  }
  if (!file.Commit()) {
    m_impl->lastDxfError = file.Error();
    return Acad::eFileAccessErr;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* fileName, const ACHAR* logFilename) {
  m_impl->lastDxfError.clear();
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::FILE* f = vantor::win::OpenRegularFile(pathOf(fileName).c_str());
  // Every failure to open is returned as eFileNotFound; the text holds the system's reason.
  if (!f) {
    m_impl->lastDxfError = std::wstring(L"cannot open ") + fileName + L": " + vantor::win::Utf8ToWide(std::strerror(errno));
    return Acad::eFileNotFound;
  }
  // Read into a database of its own; this one changes only when all went well.
  AcDbDatabase fresh{EmptyTag{}};
  std::wstring error;
  Acad::ErrorStatus es = vantor::dxf::readDatabase(fresh, f, error);
  // Closed before the result is looked at, so success and failure both release the file.
  std::fclose(f);
  if (es != Acad::eOk) {
    m_impl->lastDxfError = std::wstring(fileName) + L": " + error;
    if (logFilename && *logFilename) {
      // The log is best effort: a log that cannot be written keeps its older text.
      vantor::win::ReplacingFile log;
      if (log.OpenNative(pathOf(logFilename), false)) {
        const std::string line = vantor::db::toCp1252(m_impl->lastDxfError) + "\n";
        if (std::fwrite(line.data(), 1, line.size(), log.Stream()) == line.size()) log.Commit();
      }
    }
    return es;
  }
  // From here fresh owns the old contents and is destroyed on return. The new contents still name
  // fresh as their database, so self and every stub must be pointed at this one.
  std::swap(m_impl, fresh.m_impl);
  Impl& old = *fresh.m_impl;
  m_impl->self = this;
  for (auto& s : m_impl->stubs) s.database = this;
  // This database's reactors stay; those the read gave the new contents (a
  // class watching the drawings that hold its objects) come along after them.
  std::vector<AcDbDatabaseReactor*> added = std::move(m_impl->reactors);
  // The reactors that came with the read were moved aside first, or this assignment would lose
  // them. They are then added one by one through addReactor.
  m_impl->reactors = std::move(old.reactors);
  old.reactors.clear();
  for (AcDbDatabaseReactor* r : added) addReactor(r);
  // Ids of the replaced contents stay harmless: their stubs live on without objects.
  for (auto& s : old.stubs) {
    // The objects go, but the stubs stay with a null object. Their database becomes this one
    // because fresh will not outlive the call.
    delete s.object;
    s.object = nullptr;
    s.database = this;
  }
  // The container is moved whole instead of copying its stubs. The splice also takes over stubs
  // retired by earlier reads, so after two reads those of the first contents are still kept.
  m_impl->retiredStubs.push_back(std::move(old.stubs));
  m_impl->retiredStubs.splice(m_impl->retiredStubs.end(), old.retiredStubs);
  // fresh is left without stubs or handle entries that could lead its destruction back to what was
  // deleted or handed over above.
  old.stubs.clear();
  old.byHandle.clear();
  return Acad::eOk;
}
