#pragma once
// Point, triangle and breakline records: DA45 (with the second point record
// "30"), DA58 and DA49. Triangles and breaklines refer to points by name in
// the file and by position in the point list in memory, so DA45 is read
// first. Results as every record reader and writer (see
// alignment_records.h).

#include <vector>

#include "reb/record_writer.h"
#include "reb/records.h"

namespace reb {

// Bit of the readers' flags: no command-line messages about references that
// match no point, nor about triangles given twice (DA58 keeps the first).
constexpr int kQuietReferences = 1;

// Result: the number of "45" and "30" lines read (a line may hold two points).
// lines, when given, receives the file line of each point.
int ReadDA45(const wchar_t* path, PointArray& points, std::vector<int>* lines = nullptr);
int ReadDA58(const wchar_t* path, RebSurfaceData& surface, int flags);
int ReadDA49(const wchar_t* path, RebSurfaceData& surface, int flags);

int WriteDA45(const wchar_t* path, const PointArray* points, int append,
              CString* error = nullptr);
int WriteDA58(const wchar_t* path, const RebSurfaceData* surface, int append,
              CString* error = nullptr);
int WriteDA49(const wchar_t* path, const RebSurfaceData* surface, int append,
              CString* error = nullptr);

// The text that names point position p in the files: its name, else its
// description, else its number when it has one, else p + 1.
CString PointIdentifier(const PointArray& points, INT_PTR p);

}  // namespace reb
