// Stand-in of the outside library CIV_NETWrapper: the superelevation data of
// an alignment of the working drawing.
#pragma once

// One superelevation station. The first word is the entry's position in the
// alignment's list (0-based).
struct KeluSuperElevationDataElement {
  int index = 0;
  double station = 0.0;
  double firstSlope = 0.0;   // left side, per cent
  double secondSlope = 0.0;  // right side, per cent
};

class CKELU_SuperElevation {
 public:
  // handle: the alignment's handle as hexadecimal text; copied, so the
  // caller may free its buffer at once.
  explicit CKELU_SuperElevation(wchar_t* handle);

  // Hands out the alignment's superelevation stations in order of increasing
  // station: *elements receives a new array (new[]) of new elements (new),
  // and the count is returned. The caller deletes each element and then the
  // array with delete[] (KeluFreeSuperElevations does both). No alignment of
  // that handle, or no data: 0, and *elements is left as it was.
  int GetSuperElevations(KeluSuperElevationDataElement*** elements);

 private:
  wchar_t m_handle[32];
};

// Frees what GetSuperElevations handed out and clears the pointer.
void KeluFreeSuperElevations(KeluSuperElevationDataElement**& elements, int count);
