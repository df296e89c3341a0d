#pragma once
// The constant tables that translate between ISYBAU codes and the names of
// the drawing's styles, the catalog's families and the file types. Texts and
// orders are fixed: they are compared with names in drawings, catalogs and
// files.

#include "win/mfc.h"

struct IAeccPartStyle;

namespace isybau {

constexpr int kMaterialCount = 23;
constexpr int kDefaultMaterial = 20;  // "SB", for codes not in the table
extern const wchar_t* const kMaterialCodes[kMaterialCount];

constexpr int kProfileCount = 5;
extern const wchar_t* const kProfileNames[kProfileCount];
// "???" for a profile kind without a name.
const wchar_t* ProfileName(int kind);

// Even indexes round, odd ones rectangular.
constexpr int kStructureShapeCount = 4;
extern const wchar_t* const kStructureShapeNames[kStructureShapeCount];

// Context names of the part parameters sizes are matched by.
extern const wchar_t* const kPipeInnerDiameter;    // "PID"
extern const wchar_t* const kPipeInnerWidth;       // "PIW"
extern const wchar_t* const kPipeInnerHeight;      // "PIH"
extern const wchar_t* const kStructureInnerDiameter;  // "SID"
extern const wchar_t* const kStructureInnerWidth;     // "SIW"
extern const wchar_t* const kStructureInnerLength;    // "SIL"
extern const wchar_t* const kPartIdField;             // "PrtID"

// Catalog family ids tried per slot, table by table; "" never matches.
constexpr int kPipeSlotCount = 9;
constexpr int kStructureSlotCount = 3;
constexpr int kCandidateTableCount = 3;
extern const wchar_t* const kPipeCandidates[kCandidateTableCount][kPipeSlotCount];
extern const wchar_t* const kStructureCandidates[kCandidateTableCount][kStructureSlotCount];
// The material code each pipe slot stands for (slot 0: none).
extern const wchar_t* const kPipeSlotMaterials[kPipeSlotCount];

// Style categories: 0 error, 1/2 mixed water planned/existing, 3/4 rain
// water, 5/6 sewage.
constexpr int kCategoryCount = 7;
extern const wchar_t* const kPipeStyleNames[kCategoryCount];
extern const wchar_t* const kStructureStyleNames[kCategoryCount];
extern const wchar_t* const kPipeLabelStyleNames[kCategoryCount];
extern const wchar_t* const kStructureLabelStyleNames[kCategoryCount];

constexpr int kConnectionTagCount = 5;
extern const wchar_t* const kConnectionTags[kConnectionTagCount];

constexpr int kFormatTypeCount = 4;
extern const wchar_t* const kFormatTypeNames[kFormatTypeCount];

// The export's choice of every network.
extern const wchar_t* const kAllNetworksEntry;

// -1 for null or a text that is no code; blanks around the code and case do
// not matter.
int MaterialIndex(const wchar_t* text);
int StructureShapeIndex(wchar_t letter1, wchar_t letter2);
int CategoryFromStatusAndKind(int status, wchar_t kind);
void StatusAndKindFromCategory(int category, int& status, wchar_t& kind);
// The category whose name equals the style's; unknown or unreadable names
// give 0 with useDefault, else -1.
int PipeStyleIndex(IAeccPartStyle* style, bool useDefault);
int StructureStyleIndex(IAeccPartStyle* style, bool useDefault);
// The first category whose name in the table equals name, or -1.
int CategoryOfName(const wchar_t* const (&names)[kCategoryCount], const wchar_t* name);

}  // namespace isybau
