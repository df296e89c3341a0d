// make_sample INPUT OUTPUT.dxf: draws the sample road of INPUT (an alignment of
// lines, arcs and spirals in a site) with its lanes stored as the lanes
// plug-in keeps them, and the edges of an embankment beside it, and saves it
// as DXF.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "acad/db2dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/dbxrecord.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"

namespace {

// One LANE line. The name comes last and takes the rest of the line, so it may hold blanks.
struct Lane {
  int number = 0;
  double width = 0.0;
  std::wstring name;
};

// An edge of the embankment: "POLYLINE x,y x,y ...", "LINE x,y x,y" or
// "ARC cx,cy radius start end" (degrees).
struct Edge {
  std::string kind;
  // Coordinates and sizes in one flat list, in the order written; main checks their count against
  // the kind.
  std::vector<double> values;
};

// What parse gathers from INPUT. The name and the elements are required; whatever else is absent
// keeps its zero or stays empty. The direction is in degrees until main converts it.
struct Road {
  std::wstring name;
  std::wstring site;
  double x = 0.0, y = 0.0, direction = 0.0, station = 0.0;
  std::wstring elements;
  std::vector<Lane> lanes;
  std::vector<Edge> edges;
};

// Widens byte by byte. The unsigned char matters: 0xE9 becomes U+00E9, where a signed char would
// be extended to a negative value first.
std::wstring wide(const std::string& s) {
  std::wstring w;
  for (unsigned char c : s) w += wchar_t(c);  // Windows-1252 below 0x80 and Latin-1 above match
  return w;
}

// Takes what is left of the line after the fields already read, without leading blanks. The file
// is opened in binary, so a CR before the line end is still there and is cut here. With nothing
// left the result is empty.
std::string rest(std::istringstream& s) {
  std::string text;
  std::getline(s >> std::ws, text);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Each line is dispatched on its first word; blank lines and unknown words are passed over. A
// repeated NAME replaces the earlier one, while LANE and EDGE lines add up in file order.
bool parse(const char* path, Road& road) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s.imbue(std::locale::classic());
    std::string kind;
    s >> kind;
    if (kind == "NAME") road.name = wide(rest(s));
    else if (kind == "SITE") road.site = wide(rest(s));
    else if (kind == "START") s >> road.x >> road.y;
    else if (kind == "DIRECTION") s >> road.direction;
    else if (kind == "STATION") s >> road.station;
    else if (kind == "ELEMENTS") road.elements = wide(rest(s));
    else if (kind == "LANE") {
      Lane lane;
      s >> lane.number >> lane.width;
      lane.name = wide(rest(s));
      road.lanes.push_back(lane);
    } else if (kind == "EDGE") {
      Edge edge;
      s >> edge.kind;
      std::string text = rest(s);
      // With commas turned into blanks, "0,0 50,10" reads as the four values 0, 0, 50, 10.
      for (char& c : text)
        if (c == ',') c = ' ';
      std::istringstream numbers(text);
      numbers.imbue(std::locale::classic());
      for (double v; numbers >> v;) edge.values.push_back(v);
      road.edges.push_back(edge);
    }
  }
  return !road.name.empty() && !road.elements.empty();
}

// Files the text under key as an xrecord with a single group 1 string. The dictionary must be open
// for writing; the record is closed here and the chain released once the record has been filled
// from it.
void setText(AcDbDictionary* dict, const ACHAR* key, const std::wstring& text) {
  resbuf* chain = acutBuildList(1, text.c_str(), 0);
  auto* record = new AcDbXrecord();
  record->setFromRbChain(*chain);
  AcDbObjectId id;
  dict->setAt(key, record, id);
  record->close();
  acutRelRb(chain);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample INPUT OUTPUT.dxf\n");
    return 2;
  }
  Road road;
  if (!parse(argv[1], road)) {
    std::fprintf(stderr, "make_sample: cannot read %s\n", argv[1]);
    return 1;
  }
  vantor::civil::registerCivilClasses();
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);

  AcDbObjectId site;
  // Without a SITE line the id stays null and goes into the alignment's spec that way.
  if (!road.site.empty() && vantor::civil::addSite(&db, road.site, site) != Acad::eOk) {
    std::fprintf(stderr, "make_sample: cannot add the site\n");
    return 1;
  }
  vantor::civil::NewAlignment spec;
  spec.name = road.name;
  spec.site = site;
  spec.startingStation = road.station;
  AcDbObjectId alignment;
  // A failed status is thrown as well, so it ends in the same message and exit code as an
  // exception from building the elements.
  try {
    const double direction = road.direction * 3.14159265358979323846 / 180.0;
    if (vantor::civil::addAlignmentFromElements(&db, spec, {road.x, road.y}, direction,
                                                vantor::civil::parseElementList(road.elements),
                                                alignment) != Acad::eOk)
      throw std::invalid_argument("the alignment cannot be added");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample: %s\n", e.what());
    return 1;
  }
  // Sixteen hexadecimal digits of a 64-bit handle and the terminator.
  ACHAR handle[17];
  alignment.handle().getIntoAsciiBuffer(handle);

  // The lanes in the alignment's lane-data dictionary, as the plug-in keeps them.
  AcDbDictionary* nod = nullptr;
  db.getNamedObjectsDictionary(nod, AcDb::kForWrite);
  auto* dict = new AcDbDictionary();
  AcDbObjectId dictId;
  // The handle ties the dictionary to its alignment: handle 2F gives the key C3D_HALIGN_2F.
  nod->setAt((std::wstring(L"C3D_HALIGN_") + handle).c_str(), dict, dictId);
  setText(dict, L"NAME", road.name);
  setText(dict, L"SITE", road.site);
  resbuf head{};
  resbuf* tail = &head;
  for (const Lane& lane : road.lanes) {
    tail->rbnext = acutBuildList(1, lane.name.c_str(), 40, lane.width, 70, lane.number, 70, 1, 0);
    while (tail->rbnext) tail = tail->rbnext;
  }
  auto* lanes = new AcDbXrecord();
  // With no lanes the record stays empty but is still filed under LANES.
  if (head.rbnext) lanes->setFromRbChain(*head.rbnext);
  AcDbObjectId lanesId;
  dict->setAt(L"LANES", lanes, lanesId);
  lanes->close();
  // Starts past the head, which was not allocated by acutBuildList.
  acutRelRb(head.rbnext);
  dict->close();
  nod->close();

  for (const Edge& edge : road.edges) {
    AcDbEntity* entity = nullptr;
    const auto& v = edge.values;
    if (edge.kind == "POLYLINE" && v.size() >= 4) {
      AcGePoint3dArray points;
      // Values are taken in pairs, so 0 0 50 10 gives the points (0, 0) and (50, 10), all at
      // height zero.
      for (size_t i = 0; i + 1 < v.size(); i += 2) points.append(AcGePoint3d(v[i], v[i + 1], 0.0));
      entity = new AcDb2dPolyline(AcDb::k2dSimplePoly, points);
    } else if (edge.kind == "LINE" && v.size() == 4) {
      entity = new AcDbLine(AcGePoint3d(v[0], v[1], 0.0), AcGePoint3d(v[2], v[3], 0.0));
    } else if (edge.kind == "ARC" && v.size() == 5) {
      const double degree = 3.14159265358979323846 / 180.0;
      entity = new AcDbArc(AcGePoint3d(v[0], v[1], 0.0), v[2], v[3] * degree, v[4] * degree);
    }
    // An unknown kind or a wrong count of values leaves the entity null. The run stops here,
    // before dxfOut, so no drawing is written.
    if (entity == nullptr) {
      std::fprintf(stderr, "make_sample: bad edge %s\n", edge.kind.c_str());
      return 1;
    }
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    space->appendAcDbEntity(id, entity);
    // The drawing owns the entity once it is appended, so it is closed and not deleted.
    entity->close();
    space->close();
  }

  if (db.dxfOut(wide(argv[2]).c_str()) != Acad::eOk) {
    std::fprintf(stderr, "make_sample: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
