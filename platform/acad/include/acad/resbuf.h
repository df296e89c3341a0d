#pragma once
// Result buffers: linked chains of typed values (xrecords, extended data, filters).
#include "acad/acdb.h"
#include "acad/adesk.h"
#include "acad/adscodes.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = Adesk::Int64[2];
using ads_pointp = ads_real*;
using ads_namep = Adesk::Int64*;

// Result types beyond the group codes.
constexpr int RTREAL = 5001;
constexpr int RTPOINT = 5002;
constexpr int RTSHORT = 5003;
constexpr int RTANG = 5004;
constexpr int RTSTR = 5005;
constexpr int RTENAME = 5006;
constexpr int RTPICKS = 5007;
constexpr int RTORINT = 5008;
constexpr int RT3DPOINT = 5009;
constexpr int RTLONG = 5010;
constexpr int RTVOID = 5014;
constexpr int RTLB = 5016;
constexpr int RTLE = 5017;
constexpr int RTDOTE = 5018;
constexpr int RTNIL = 5019;
constexpr int RTDXF0 = 5020;
constexpr int RTT = 5021;
constexpr int RTRESBUF = 5023;
constexpr int RTINT64 = 5031;

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  ACHAR* rstring;
  Adesk::Int32 rlong;
  Adesk::Int64 mnInt64;
  Adesk::LongPtr mnLongPtr;
  ads_name rlname;
  ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

namespace AcDb {
// How a group code's value is stored.
enum DwgDataType {
  kDwgNull = 0,
  kDwgReal = 1,
  kDwgInt32 = 2,
  kDwgInt16 = 3,
  kDwgInt8 = 4,
  kDwgText = 5,
  kDwgBChunk = 6,
  kDwgHandle = 7,
  kDwgHardOwnershipId = 8,
  kDwgSoftOwnershipId = 9,
  kDwgHardPointerId = 10,
  kDwgSoftPointerId = 11,
  kDwg3Real = 12,
  kDwgInt64 = 13,
  kDwgNotRecognized = 19
};
}  // namespace AcDb

// Storage type implied by a group code (1 text, 10 point, 40 real, 70 16-bit,
// 90 32-bit, 330-369 ids, 1000-1071 extended data, 5000+ result types).
AcDb::DwgDataType acdbGroupCodeToType(int code);

// A zeroed item of the given type; free chains with acutRelRb.
resbuf* acutNewRb(int type);
// Frees a whole chain, text and binary values included.
int acutRelRb(resbuf* rb);
// Builds a chain from (code, value) pairs ended by 0. Values by type: text const ACHAR*,
// points const double*, reals double, 16- and 32-bit integers int, ids/entity names
// const ads_name (Adesk::Int64*), binary chunks (short length, const char*); code -3
// (extended data start) takes no value. Null on a bad code.
resbuf* acutBuildList(int code, ...);
// Text helpers: new copies freed with acutDelString (or free()).
ACHAR* acutNewString(const ACHAR* text);
void acutDelString(ACHAR*& text);
int acutNewString(const ACHAR* source, ACHAR*& dest);
// Deep copy of a chain.
resbuf* acutRbDup(const resbuf* rb);
