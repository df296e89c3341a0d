// make_sample INPUT OUTPUT.dxf: draws the sample road of INPUT (centre line, lane
// edges as parallel polylines of the straight parts, station texts, lane data as
// xrecords) and saves it as DXF.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acad/arx.h"

namespace {

struct Lane {
  std::wstring name;
  double offset;
  int colour;
};

std::wstring wide(const std::string& s) {
  std::wstring w;
  for (unsigned char c : s) w += wchar_t(c);  // Windows-1252 below 0x80 and Latin-1 above match
  return w;
}

bool parse(const char* path, std::vector<AcGePoint3d>& centre, std::vector<Lane>& lanes, double& station) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s.imbue(std::locale::classic());
    std::string kind;
    s >> kind;
    if (kind == "VERTEX") {
      AcGePoint3d p;  // z holds the bulge
      s >> p.x >> p.y >> p.z;
      centre.push_back(p);
    } else if (kind == "LANE") {
      std::string name;
      Lane lane;
      s >> name >> lane.offset >> lane.colour;
      lane.name = wide(name);
      lanes.push_back(lane);
    } else if (kind == "STATION") {
      s >> station;
    }
  }
  return centre.size() >= 2;
}

AcDbObjectId ensureLayer(AcDbDatabase& db, const ACHAR* name, int colour) {
  AcDbLayerTable* table = nullptr;
  db.getLayerTable(table, AcDb::kForWrite);
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    auto* rec = new AcDbLayerTableRecord();
    rec->setName(name);
    AcCmColor c;
    c.setColorIndex(Adesk::UInt16(colour));
    rec->setColor(c);
    table->add(id, rec);
    rec->close();
  }
  table->close();
  return id;
}

AcDbObjectId append(AcDbDatabase& db, AcDbEntity* ent) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, ent);
  ent->close();
  ms->close();
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample INPUT OUTPUT.dxf\n");
    return 2;
  }
  std::vector<AcGePoint3d> centre;
  std::vector<Lane> lanes;
  double station = 0.0;
  if (!parse(argv[1], centre, lanes, station)) {
    std::fprintf(stderr, "make_sample: cannot read %s\n", argv[1]);
    return 1;
  }
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  acdbRegApp(L"ALIGNMENT_HANDLE");

  auto* axis = new AcDbPolyline(unsigned(centre.size()));
  for (size_t i = 0; i < centre.size(); ++i)
    axis->addVertexAt(unsigned(i), AcGePoint2d(centre[i].x, centre[i].y), centre[i].z);
  axis->setLayer(ensureLayer(db, L"ACHSE", 1));
  AcDbObjectId axisId = append(db, axis);
  ACHAR handle[17];
  axisId.handle().getIntoAsciiBuffer(handle);

  // Lane edges along the first straight, offset to the left (+) or right (-).
  AcGeVector3d dir = centre[1] - centre[0];
  dir = dir.normal();
  const AcGeVector3d left(-dir.y, dir.x, 0);
  for (const Lane& lane : lanes) {
    auto* edge = new AcDbPolyline(2);
    for (int k = 0; k < 2; ++k) {
      AcGePoint3d p = centre[size_t(k)] + left * lane.offset;
      edge->addVertexAt(unsigned(k), AcGePoint2d(p.x, p.y));
    }
    edge->setLayer(ensureLayer(db, lane.name.c_str(), lane.colour));
    AcDbObjectId edgeId = append(db, edge);
    AcDbEntity* e = nullptr;
    acdbOpenAcDbEntity(e, edgeId, AcDb::kForWrite);
    resbuf* xd = acutBuildList(1001, L"ALIGNMENT_HANDLE", 1000, handle, 0);
    e->setXData(xd);
    acutRelRb(xd);
    e->close();
  }

  // Station marks on the first straight.
  const double length = (centre[1] - centre[0]).length();
  for (double s = 0.0; station > 0 && s <= length; s += station) {
    AcGePoint3d at = centre[0] + dir * s;
    wchar_t text[32];
    std::swprintf(text, 32, L"%d+%03d", int(s / 1000), int(std::fmod(s, 1000.0)));
    auto* label = new AcDbText(at + left * 6.0, text, AcDbObjectId(), 2.5, std::atan2(dir.y, dir.x));
    append(db, label);
  }

  // Lane data in the named objects, as the lanes plug-in keeps it.
  AcDbDictionary* nod = nullptr;
  db.getNamedObjectsDictionary(nod, AcDb::kForWrite);
  auto* dict = new AcDbDictionary();
  AcDbObjectId dictId;
  nod->setAt((std::wstring(L"C3D_HALIGN_") + handle).c_str(), dict, dictId);
  nod->close();
  for (const Lane& lane : lanes) {
    auto* xr = new AcDbXrecord();
    resbuf* chain = acutBuildList(1, lane.name.c_str(), 40, lane.offset, 70, lane.colour, 0);
    xr->setFromRbChain(*chain);
    acutRelRb(chain);
    AcDbObjectId id;
    dict->setAt(lane.name.c_str(), xr, id);
    xr->close();
  }
  dict->close();

  std::wstring out = wide(argv[2]);
  if (db.dxfOut(out.c_str()) != Acad::eOk) {
    std::fprintf(stderr, "make_sample: %ls\n", db.lastDxfError());
    return 1;
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  std::printf("%s\n", argv[2]);
  return 0;
}
