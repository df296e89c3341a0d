/*
 * Builds, copies and frees linked lists of resbufs, each node holding a group code and one value.
 * The code alone tells which member of the value is in use: building, copying and freeing all ask
 * acdbGroupCodeToType, so a change to its table changes what is read from the arguments and what
 * is freed. Text and binary chunks are owned by their node on the C heap; other values sit inside
 * the node.
 */
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "acad/resbuf.h"
#include "internal.h"

// The tests run in ascending order and lean on those before them: 62 fails the test for 59 and is
// caught by the one for 79, giving a 16-bit integer. Codes in the gaps, such as 85 or 1015, come
// out as not recognized.
AcDb::DwgDataType acdbGroupCodeToType(int c) {
  using namespace AcDb;
  if (c >= 5000) {
    switch (c) {
      case RTREAL: case RTANG: return kDwgReal;
      case RTPOINT: case RT3DPOINT: return kDwg3Real;
      case RTSHORT: return kDwgInt16;
      case RTSTR: case RTDXF0: return kDwgText;  // RTDXF0: group 0 (entity type) in filter lists
      case RTENAME: case RTPICKS: return kDwgHandle;
      case RTLONG: return kDwgInt32;
      case RTINT64: return kDwgInt64;
      case RTNONE: case RTVOID: case RTLB: case RTLE: case RTDOTE: case RTNIL: case RTT:
        return kDwgNull;
      default: return kDwgNotRecognized;
    }
  }
  if (c >= 1000) {
    if (c == 1004) return kDwgBChunk;
    if (c <= 1009) return kDwgText;  // 1005 handles are kept as their text
    if (c >= 1010 && c <= 1013) return kDwg3Real;
    if (c >= 1020 && c <= 1059) return kDwgReal;
    if (c >= 1060 && c <= 1070) return kDwgInt16;
    if (c == 1071) return kDwgInt32;
    return kDwgNotRecognized;
  }
  // Negative codes must be settled before the open-ended test for 9 below, or -1 would pass as
  // text and freeValue would hand an entity name to free.
  if (c == -1 || c == -2) return kDwgHandle;
  if (c == -3) return kDwgNull;
  if (c == -4 || c == -5 || c == -6) return kDwgText;
  if (c < -6) return kDwgNotRecognized;
  if (c <= 9) return kDwgText;
  if (c <= 18) return kDwg3Real;
  if (c <= 59) return kDwgReal;
  if (c <= 79) return kDwgInt16;
  if (c >= 90 && c <= 99) return kDwgInt32;
  if (c == 100 || c == 101 || c == 102 || c == 105) return kDwgText;
  if (c >= 110 && c <= 112) return kDwg3Real;
  if (c >= 113 && c <= 149) return kDwgReal;
  if (c >= 160 && c <= 169) return kDwgInt64;
  if (c >= 170 && c <= 179) return kDwgInt16;
  if (c == 210) return kDwg3Real;
  if (c >= 211 && c <= 239) return kDwgReal;
  if (c >= 270 && c <= 279) return kDwgInt16;
  if (c >= 280 && c <= 299) return kDwgInt8;
  if (c >= 300 && c <= 309) return kDwgText;
  if (c >= 310 && c <= 319) return kDwgBChunk;
  if (c >= 320 && c <= 329) return kDwgHandle;
  if (c >= 330 && c <= 339) return kDwgSoftPointerId;
  if (c >= 340 && c <= 349) return kDwgHardPointerId;
  if (c >= 350 && c <= 359) return kDwgSoftOwnershipId;
  if (c >= 360 && c <= 369) return kDwgHardOwnershipId;
  if (c >= 370 && c <= 389) return kDwgInt16;
  if (c >= 390 && c <= 399) return kDwgHardPointerId;
  if (c >= 400 && c <= 409) return kDwgInt16;
  if (c >= 410 && c <= 419) return kDwgText;
  if (c >= 420 && c <= 429) return kDwgInt32;
  if (c >= 430 && c <= 439) return kDwgText;
  if (c >= 440 && c <= 459) return kDwgInt32;
  if (c >= 460 && c <= 469) return kDwgReal;
  if (c >= 470 && c <= 479) return kDwgText;
  if (c == 480 || c == 481) return kDwgHardPointerId;
  if (c == 999) return kDwgText;
  return kDwgNotRecognized;
}

// Zeroed memory gives a null link and null pointers, so a node can be released before its value is
// set.
resbuf* acutNewRb(int type) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  rb->restype = short(type);
  return rb;
}

// Goes by the code the node has now: changing restype between a text and a number after the value
// is set would leak the text or free a number.
static void freeValue(resbuf* rb) {
  switch (acdbGroupCodeToType(rb->restype)) {
    case AcDb::kDwgText: std::free(rb->resval.rstring); break;
    case AcDb::kDwgBChunk: std::free(rb->resval.rbinary.buf); break;
    default: break;
  }
}

int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link is read first, as the node is gone after the free. A null list is simply done.
    resbuf* next = rb->rbnext;
    freeValue(rb);
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

ACHAR* acutNewString(const ACHAR* text) { return vantor::db::heapCopy(vantor::db::text(text)); }
void acutDelString(ACHAR*& text) {
  std::free(text);
  text = nullptr;
}
int acutNewString(const ACHAR* source, ACHAR*& dest) {
  dest = acutNewString(source);
  return RTNORM;
}

// The arguments are code and value in turn, ended by a code of 0. Group 0 therefore can't be given
// as itself; RTDXF0 carries that text instead.
resbuf* acutBuildList(int code, ...) {
  va_list ap;
  va_start(ap, code);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  while (code != 0) {
    resbuf* rb = acutNewRb(code);
    switch (acdbGroupCodeToType(code)) {
      case AcDb::kDwgText: rb->resval.rstring = acutNewString(va_arg(ap, const ACHAR*)); break;
      case AcDb::kDwgReal: rb->resval.rreal = va_arg(ap, double); break;
      case AcDb::kDwg3Real: {
        const double* p = va_arg(ap, const double*);
        // A null point becomes the origin.
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p ? p[i] : 0.0;
        break;
      }
      case AcDb::kDwgInt16:
      // Variadic arguments narrower than int arrive as int, so they are read as int and then
      // narrowed.
      case AcDb::kDwgInt8: rb->resval.rint = short(va_arg(ap, int)); break;
      case AcDb::kDwgInt32: rb->resval.rlong = va_arg(ap, int); break;
      case AcDb::kDwgInt64: rb->resval.mnInt64 = va_arg(ap, Adesk::Int64); break;
      case AcDb::kDwgHandle:
      case AcDb::kDwgSoftPointerId:
      case AcDb::kDwgHardPointerId:
      case AcDb::kDwgSoftOwnershipId:
      case AcDb::kDwgHardOwnershipId: {
        const Adesk::Int64* n = va_arg(ap, const Adesk::Int64*);
        if (n) {
          rb->resval.rlname[0] = n[0];
          rb->resval.rlname[1] = n[1];
        }
        break;
      }
      case AcDb::kDwgBChunk: {
        // A chunk takes two arguments, the length and then the bytes.
        short len = short(va_arg(ap, int));
        const char* data = va_arg(ap, const char*);
        rb->resval.rbinary.clen = len;
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
        if (len > 0 && data) std::memcpy(rb->resval.rbinary.buf, data, size_t(len));
        break;
      }
      case AcDb::kDwgNull: break;
      default:
        // The size of an unknown value can't be told, so the arguments after it can't be read.
        // This node is not linked yet and goes by itself, then the list so far.
        std::free(rb);
        acutRelRb(head);
        va_end(ap);
        return nullptr;
    }
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
    code = va_arg(ap, int);
  }
  va_end(ap);
  return head;
}

resbuf* acutRbDup(const resbuf* rb) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (; rb; rb = rb->rbnext) {
    resbuf* copy = acutNewRb(rb->restype);
    // Copies numbers, points and names whole; text and chunk pointers are shared until the switch
    // gives the copy its own, without which both lists would free the same memory.
    copy->resval = rb->resval;
    switch (acdbGroupCodeToType(rb->restype)) {
      case AcDb::kDwgText: copy->resval.rstring = acutNewString(rb->resval.rstring); break;
      case AcDb::kDwgBChunk: {
        short len = rb->resval.rbinary.clen;
        copy->resval.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
        if (len > 0) std::memcpy(copy->resval.rbinary.buf, rb->resval.rbinary.buf, size_t(len));
        break;
      }
      default: break;
    }
    if (tail) tail->rbnext = copy;
    else head = copy;
    tail = copy;
  }
  return head;
}
