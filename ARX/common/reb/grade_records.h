#pragma once
// Grade-line records KA21 ("021"): one record per vertex of the grade line's
// tangent polygon. Results as every record reader and writer (see
// alignment_records.h).

#include <vector>

#include "reb/record_writer.h"
#include "reb/records.h"

namespace reb {

// +1 when a grade line's stations rise from its first vertex to its second,
// else -1: a line may be listed either way along its alignment.
int GradeLineDirection(double firstStation, double secondStation);

// A vertex whose station does not move on in the line's direction (a
// repeated record, or the records turning back) is a syntax error.
int ReadKA21(const wchar_t* path, VertexArray& vertices);
// A vertical curve too large for its 12 columns (a nearly straight grade) is
// written as none; the stations of such vertices go to flattened.
int WriteKA21(const wchar_t* path, const VertexArray* vertices, int append,
              CString* error = nullptr, std::vector<double>* flattened = nullptr);

}  // namespace reb
