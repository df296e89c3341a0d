// The host's plain drawing commands, so that a script draws the edges, axes
// and outlines the plug-ins pick without an outside program: LINE, PLINE,
// CIRCLE, ARC, TEXT and LAYER. Each runs as a command (one undo step) and
// draws on the current layer; an answer that is no point, a zero radius or
// three points in a line refuse the command, which then draws nothing.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/acedsysvar.h"
#include "acad/acutads.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "acad/typed_number.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"

namespace vantor::host::detail {

using vantor::host::readTypedNumber;
using vantor::host::readTypedPoint;
using vantor::host::TypedNumber;

namespace {

// Appends the entities to model space (on the current layer unless one is
// given) and says their handles.
bool appendAll(std::vector<AcDbEntity*> entities, const wchar_t* what, const std::wstring& layer = {}) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    for (AcDbEntity* e : entities) delete e;
    refuseCommand(std::wstring(what) + L": no drawing to draw in");
    return false;
  }
  std::wstring handles;
  std::vector<AcDbObjectId> appended;
  for (size_t i = 0; i < entities.size(); ++i) {
    AcDbEntity* e = entities[i];
    e->setDatabaseDefaults(db);
    if (!layer.empty()) e->setLayer(layer.c_str());
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = space->appendAcDbEntity(id, e); es != Acad::eOk) {
      for (size_t j = i; j < entities.size(); ++j) delete entities[j];
      space->close();
      // A refused command draws nothing: those appended before go again.
      for (const AcDbObjectId& done : appended) {
        AcDbEntity* drawn = nullptr;
        if (acdbOpenObject(drawn, done, AcDb::kForWrite) != Acad::eOk) continue;
        drawn->erase();
        drawn->close();
      }
      refuseCommand(std::wstring(what) + L": model space took no entity (" + acadErrorStatusText(es) + L")");
      return false;
    }
    appended.push_back(id);
    handles += L" #" + handleOfId(id);
    e->close();
  }
  space->close();
  acutPrintf(L"\n%ls%ls", what, handles.c_str());
  return true;
}

// A point answer; nullopt when cancelled (the reason is already recorded) or Enter.
std::optional<AcGePoint3d> askPoint(const wchar_t* prompt, int* rc = nullptr) {
  ads_point p;
  const int r = acedGetPoint(nullptr, prompt, p);
  if (rc) *rc = r;
  if (r != RTNORM) return std::nullopt;
  return AcGePoint3d(p[0], p[1], p[2]);
}

// A point the command cannot do without: Enter is refused as no point.
std::optional<AcGePoint3d> askRequiredPoint(const wchar_t* prompt) {
  acedInitGet(RSG_NONULL, nullptr);
  return askPoint(prompt);
}

// The bulge of the arc from a through m to b (nullopt when the three lie in a line or two coincide).
std::optional<double> bulgeThrough(const AcGePoint2d& a, const AcGePoint2d& m, const AcGePoint2d& b) {
  const double cross = (m.x - a.x) * (b.y - a.y) - (m.y - a.y) * (b.x - a.x);
  const double chord = a.distanceTo(b);
  if (chord <= 0 || std::abs(cross) <= 1e-12 * chord * chord) return std::nullopt;
  // The included angle is twice the angle between the chord and the arc at m.
  const AcGeVector2d ma = a - m, mb = b - m;
  const double atM = std::atan2(std::abs(ma.x * mb.y - ma.y * mb.x), ma.x * mb.x + ma.y * mb.y);
  const double included = 2.0 * (std::numbers::pi - atM);
  return (cross < 0 ? -1.0 : 1.0) * std::tan(included / 4.0);
}

void lineCommand() {
  std::vector<AcGePoint3d> points;
  int rc = RTNORM;
  acedInitGet(RSG_NONULL, nullptr);
  if (auto p = askPoint(L"\nSpecify first point: ", &rc)) points.push_back(*p);
  else return;
  for (;;) {
    acedInitGet(0, L"Close");
    const wchar_t* prompt = points.size() < 3 ? L"\nSpecify next point <done>: " : L"\nSpecify next point or [Close] <done>: ";
    auto p = askPoint(prompt, &rc);
    if (rc == RTKWORD && points.size() >= 3) {
      points.push_back(points.front());
      break;
    }
    if (rc == RTKWORD) {
      refuseCommand(L"LINE: Close needs two segments drawn first");
      return;
    }
    if (rc == RTCAN) return;
    if (!p) break;
    if (p->isEqualTo(points.back())) {
      refuseCommand(L"LINE: a point equal to the one before makes no line");
      return;
    }
    points.push_back(*p);
  }
  if (points.size() < 2) {
    refuseCommand(L"LINE: a second point is needed");
    return;
  }
  std::vector<AcDbEntity*> lines;
  for (size_t i = 1; i < points.size(); ++i) lines.push_back(new AcDbLine(points[i - 1], points[i]));
  appendAll(std::move(lines), L"LINE");
}

// PLINE: vertices "x,y" or "x,y bulge" (the bulge of the segment that starts
// there), "Arc x,y x,y" (a segment through the first point to the second),
// "Layer name", "Close" or Enter to end.
void plineCommand() {
  static constexpr const wchar_t* kKeywords = L"Arc Close Layer";
  auto* pline = new AcDbPolyline();
  std::wstring layer;
  bool closed = false;
  const auto refuse = [&](const std::wstring& why) {
    delete pline;
    refuseCommand(L"PLINE: " + why);
  };
  for (;;) {
    const unsigned n = pline->numVerts();
    acedInitGet(RSG_OTHER, kKeywords);
    ads_point p;
    const int rc = acedGetPoint(nullptr, n == 0 ? L"\nSpecify start point or [Layer]: "
                                                : L"\nSpecify next point or [Arc/Close/Layer] <done>: ", p);
    if (rc == RTCAN) return delete pline;
    if (rc == RTNONE) break;
    if (rc == RTNORM) {
      pline->addVertexAt(n, AcGePoint2d(p[0], p[1]));
      continue;
    }
    ACHAR buffer[512] = L"";
    acedGetInput(buffer, 512);
    const std::wstring answer(trim(buffer));
    const size_t blank = answer.find_first_of(L" \t");
    const std::optional<std::wstring> keyword =
        matchKeyword(parseKeywords(0, kKeywords), std::wstring_view(answer).substr(0, blank));
    const std::wstring rest = blank == answer.npos ? L"" : std::wstring(trim(answer.substr(blank)));
    if (keyword == L"Close") {
      if (n < 2) return refuse(L"Close needs two vertices first");
      closed = true;
      break;
    }
    if (keyword == L"Layer") {
      if (rest.empty()) return refuse(L"Layer needs a name");
      layer = rest;
      continue;
    }
    if (keyword == L"Arc") {
      const size_t gap = rest.find_first_of(L" \t");
      double m[3], e[3];
      if (n == 0) return refuse(L"an arc needs a start point before it");
      if (gap == rest.npos) return refuse(L"Arc takes a point on the arc and its end point: " + answer);
      const std::wstring_view through = std::wstring_view(rest).substr(0, gap),
                              end = trim(std::wstring_view(rest).substr(gap));
      for (const auto& [text, into] : {std::pair(through, m), std::pair(end, e)}) {
        const TypedNumber point = readTypedPoint(text, into);
        if (point.state == TypedNumber::kRefused) return refuse(L"point " + std::wstring(text) + L": " + point.why);
        if (!point.taken()) return refuse(L"Arc takes a point on the arc and its end point: " + answer);
      }
      AcGePoint2d start;
      pline->getPointAt(n - 1, start);
      const auto bulge = bulgeThrough(start, AcGePoint2d(m[0], m[1]), AcGePoint2d(e[0], e[1]));
      if (!bulge) return refuse(L"the arc's three points lie in a line: " + answer);
      pline->setBulgeAt(n - 1, *bulge);
      pline->addVertexAt(n, AcGePoint2d(e[0], e[1]));
      continue;
    }
    // "x,y bulge"
    double v[3];
    const TypedNumber vertex = readTypedPoint(std::wstring_view(answer).substr(0, blank), v);
    const TypedNumber bulge = blank == answer.npos ? TypedNumber{} : readTypedNumber(rest);
    if (vertex.state == TypedNumber::kRefused) return refuse(L"vertex " + answer + L": " + vertex.why);
    if (vertex.taken() && bulge.state == TypedNumber::kRefused) return refuse(L"bulge " + rest + L": " + bulge.why);
    if (!vertex.taken() || !bulge.taken())
      return refuse(L"not a vertex (x,y or x,y bulge), Arc, Close or Layer: " + answer);
    pline->addVertexAt(n, AcGePoint2d(v[0], v[1]), bulge.value);
  }
  if (pline->numVerts() < 2) return refuse(L"two vertices are needed");
  // An open polyline's last bulge leads nowhere.
  if (!closed) pline->setBulgeAt(pline->numVerts() - 1, 0.0);
  pline->setClosed(closed);
  if (!layer.empty()) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    const bool known = db && db->getLayerTable(table) == Acad::eOk && table->has(layer.c_str());
    if (table) table->close();
    if (!known) return refuse(L"no layer " + layer + L" (make it with LAYER Make or New)");
  }
  appendAll({pline}, L"PLINE", layer);
}

void circleCommand() {
  const auto center = askRequiredPoint(L"\nSpecify center point: ");
  if (!center) return;
  ads_real radius = 0;
  acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
  ads_point c = {center->x, center->y, center->z};
  if (acedGetDist(c, L"\nSpecify radius: ", &radius) != RTNORM) return;
  appendAll({new AcDbCircle(*center, AcGeVector3d::kZAxis, radius)}, L"CIRCLE");
}

// ARC through three points: start, a second point on the arc, end.
void arcCommand() {
  const auto a = askRequiredPoint(L"\nSpecify start point of arc: ");
  if (!a) return;
  const auto m = askRequiredPoint(L"\nSpecify second point of arc: ");
  if (!m) return;
  const auto b = askRequiredPoint(L"\nSpecify end point of arc: ");
  if (!b) return;
  const AcGePoint2d p(a->x, a->y), q(m->x, m->y), r(b->x, b->y);
  const double d = 2.0 * (p.x * (q.y - r.y) + q.x * (r.y - p.y) + r.x * (p.y - q.y));
  const double scale = std::max({p.distanceTo(q), q.distanceTo(r), p.distanceTo(r)});
  if (scale <= 0 || std::abs(d) <= 1e-12 * scale * scale) {
    refuseCommand(L"ARC: the three points lie in a line");
    return;
  }
  // Centre relative to the start keeps national-grid coordinates exact enough.
  const AcGeVector2d u = q - p, v = r - p;
  const double du = u.x * u.x + u.y * u.y, dv = v.x * v.x + v.y * v.y, den = 2.0 * (u.x * v.y - u.y * v.x);
  const AcGePoint3d centre(p.x + (v.y * du - u.y * dv) / den, p.y + (u.x * dv - v.x * du) / den, a->z);
  const double radius = std::hypot(p.x - centre.x, p.y - centre.y);
  double from = std::atan2(p.y - centre.y, p.x - centre.x), to = std::atan2(r.y - centre.y, r.x - centre.x);
  // Arcs run counter-clockwise: a clockwise pick order swaps the ends.
  if (u.x * v.y - u.y * v.x < 0) std::swap(from, to);
  appendAll({new AcDbArc(centre, radius, from, to)}, L"ARC");
}

void textCommand() {
  const auto at = askRequiredPoint(L"\nSpecify start point of text: ");
  if (!at) return;
  resbuf rb{};
  double height = acedGetVar(L"TEXTSIZE", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 2.5;
  // A drawing read from a file may hold one no text can have.
  if (!(height > 0.0 && height <= vantor::host::kLargestTypedNumber)) height = 2.5;
  ads_real answer = height;
  ads_point p = {at->x, at->y, at->z};
  acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
  const std::wstring heightPrompt = L"\nSpecify height <" + std::to_wstring(height) + L">: ";
  int rc = acedGetDist(p, heightPrompt.c_str(), &answer);
  if (rc == RTCAN) return;
  if (rc == RTNORM) height = answer;
  ads_real rotation = 0;
  rc = acedGetAngle(p, L"\nSpecify rotation angle of text <0>: ", &rotation);
  if (rc == RTCAN) return;
  ACHAR text[1024] = L"";
  if (acedGetString(1, L"\nEnter text: ", text, 1024) != RTNORM) return;
  if (!text[0]) {
    refuseCommand(L"TEXT: an empty text draws nothing");
    return;
  }
  auto* t = new AcDbText(*at, text);
  t->setHeight(height);
  t->setRotation(rotation);
  appendAll({t}, L"TEXT");
}

// LAYER Make|Set|New name: one option a command (the host's own loops until Enter).
void layerCommand() {
  // The option and the name may share a line ("LAYER Make Kante").
  ACHAR answer[512] = L"";
  if (acedGetString(1, L"\nEnter an option [Make/Set/New]: ", answer, 512) != RTNORM) return;
  const std::wstring line(trim(answer));
  const size_t blank = line.find_first_of(L" \t");
  const std::wstring what =
      matchKeyword(parseKeywords(0, L"Make Set New"), std::wstring_view(line).substr(0, blank)).value_or(L"");
  if (what.empty()) {
    refuseCommand(L"LAYER: not an option (Make, Set or New): " + line);
    return;
  }
  std::wstring layer = blank == line.npos ? L"" : std::wstring(trim(line.substr(blank)));
  if (layer.empty()) {
    ACHAR name[256] = L"";
    if (acedGetString(1, L"\nLayer name: ", name, 256) != RTNORM) return;
    layer = trim(name);
  }
  if (layer.empty()) {
    refuseCommand(L"LAYER: " + what + L" needs a layer name");
    return;
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) {
    refuseCommand(L"LAYER: no drawing");
    return;
  }
  AcDbObjectId id;
  const bool known = table->getAt(layer.c_str(), id) == Acad::eOk;
  if (!known && what == L"Set") {
    table->close();
    refuseCommand(L"LAYER: no layer " + layer);
    return;
  }
  if (!known) {
    auto* record = new AcDbLayerTableRecord();
    if (record->setName(layer.c_str()) != Acad::eOk || table->add(id, record) != Acad::eOk) {
      delete record;
      table->close();
      refuseCommand(L"LAYER: \"" + layer + L"\" cannot be a layer's name");
      return;
    }
    record->close();
  }
  table->close();
  if (what != L"New") db->setClayer(id);
  acutPrintf(L"\nLayer %ls%ls", layer.c_str(), what == L"New" ? (known ? L" exists" : L" made") : L" is current");
}

}  // namespace

void registerDrawCommands(AcEdCommandStack& commands) {
  commands.addCommand(L"ACAD_DRAW", L"LINE", L"LINE", ACRX_CMD_MODAL, &lineCommand);
  commands.addCommand(L"ACAD_DRAW", L"PLINE", L"PLINE", ACRX_CMD_MODAL, &plineCommand);
  commands.addCommand(L"ACAD_DRAW", L"CIRCLE", L"CIRCLE", ACRX_CMD_MODAL, &circleCommand);
  commands.addCommand(L"ACAD_DRAW", L"ARC", L"ARC", ACRX_CMD_MODAL, &arcCommand);
  commands.addCommand(L"ACAD_DRAW", L"TEXT", L"TEXT", ACRX_CMD_MODAL, &textCommand);
  commands.addCommand(L"ACAD_DRAW", L"LAYER", L"LAYER", ACRX_CMD_MODAL, &layerCommand);
}

}  // namespace vantor::host::detail
