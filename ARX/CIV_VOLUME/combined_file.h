#pragma once
// Combined REB files of the volume procedures: blocks of records, each
// opened by "00" and closed by "99"; 13D (21.003), 6D (21.013), 7D (21.033).

#include <cstdio>
#include <vector>

#include "civ_records.h"
#include "output_files.h"
#include "volume_records.h"

// Reader selections of SplitRebFile.
constexpr int kSplit21003 = 0;
constexpr int kSplit21033 = 1;
constexpr int kSplit21013 = 13;

// Reads every block of the file into the context (the alignment from the
// first block only), block by block in memory; text after the last "99" is
// ignored. Returns the number of blocks read, 0 when the file cannot be opened.
int SplitRebFile(const wchar_t* path, VolumeContext& context, VolumeAxis& alignments, int kind);

// The procedure's own records in block order: DA51, DA53, DA54 (codes 3
// and 33) or DA67, DA68, DA66 (code 13).
std::vector<RecordPart> ProcedureParts(const VolumeContext& context, int procedureCode);
// DA50 and the procedure's records: a combined block without its marks.
std::vector<RecordPart> CombinedParts(const VolumeContext& context, int procedureCode,
                                      const CTypedPtrArray<CPtrArray, taxel*>* elements,
                                      double startStation);
// "00", the parts, "99"; false when the file refused a write.
bool WriteCombinedBlock(std::FILE* file, const std::vector<RecordPart>& parts);

// Writes one block for procedure code 3, 13 or 33: "00", DA50, the
// procedure's records, "99". Every record is checked first: when one is
// refused nothing is written (kVolumeRefused, record and field into error).
// 1 when written, 0 when the file cannot be written whole (the old file
// stays; the path and reason into error).
int WriteCombinedRebFile(const wchar_t* path, const VolumeContext& context, int procedureCode,
                         const CTypedPtrArray<CPtrArray, taxel*>* elements, double startStation,
                         CString* error = nullptr);
