#pragma once
// The annotation settings of one TIN surface, kept in the xrecord "DTM_TOOLS"
// of the surface's extension dictionary: eight buffers, 70 40 40 70 70 70 70 70.

#include "acad/dbid.h"
#include "acad/resbuf.h"

#include <cstdint>
#include <vector>

#include "leading_number.h"

constexpr const wchar_t* kAnnotationSettingsKey = L"DTM_TOOLS";

struct TriangleAnnotationSettings {
    std::int32_t version = 2;
    double cornerHeight = 2.5;
    double triangleHeight = 3.5;
    std::int32_t cornerNumbers = 0;
    std::int32_t cornerElevations = 1;
    std::int32_t triangleNumbers = 0;
    std::int32_t okstraNumbering = 0;
    std::int32_t coloured = 0;
    std::int32_t fieldsRead = 0;  // never stored
    // Read back (never stored): each height the labels cannot take, with
    // its field's name and the default that stands instead.
    struct Refused {
        const wchar_t* field;
        double value;
        double used;
    };
    std::vector<Refused> refused;
};

// What a label's text height takes, typed or stored: a height of 0 draws
// nothing readable.
constexpr FieldLimits kTextHeightLimits{FieldFloor::AboveZero, 1000.0};

// -1 for an empty chain; otherwise the number of fields taken (0 to 8). The
// buffers are taken in order while each carries the group code of its
// position; the first one that does not ends the read. A text height outside
// kTextHeightLimits keeps its default and is listed in refused.
int ParseAnnotationSettings(TriangleAnnotationSettings& settings, const resbuf* chain);

// -1 when nothing could be read (no entity, dictionary or xrecord), else the
// number of fields read, also stored in fieldsRead. A refused height is named
// on the command line with the surface, once a run.
int ReadAnnotationSettings(TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key);

// The eight-buffer chain of the settings (version written as 2); free with acutRelRb.
resbuf* AnnotationSettingsChain(const TriangleAnnotationSettings& settings);

// 1 when stored; otherwise the negative error status of the step that failed.
int WriteAnnotationSettings(const TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key);
