#pragma once
// The annotation settings of one TIN surface, kept in the xrecord "DTM_TOOLS"
// of the surface's extension dictionary: eight buffers, 70 40 40 70 70 70 70 70.

#include "acad/dbid.h"
#include "acad/resbuf.h"

#include <cstdint>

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
};

// -1 for an empty chain; otherwise the number of fields taken (0 to 8). The
// buffers are taken in order while each carries the group code of its
// position; the first one that does not ends the read.
int ParseAnnotationSettings(TriangleAnnotationSettings& settings, const resbuf* chain);

// -1 when nothing could be read (no entity, dictionary or xrecord), else the
// number of fields read, also stored in fieldsRead.
int ReadAnnotationSettings(TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key);

// The eight-buffer chain of the settings (version written as 2); free with acutRelRb.
resbuf* AnnotationSettingsChain(const TriangleAnnotationSettings& settings);

// 1 when stored; otherwise the negative error status of the step that failed.
int WriteAnnotationSettings(const TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key);
