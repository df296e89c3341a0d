#pragma once
// The report files: text, workbook and HTML forms of the GLS table, the
// cross sections and the points. Each writer answers whether its file was
// written; a file that could not be written is not left behind.

#include "report_records.h"

using SectionList = CTypedPtrArray<CPtrArray, tsl*>;
using PointList = CTypedPtrArray<CPtrArray, tpoint*>;

bool WriteGlsText(const CString& path, const GlsData& data);
bool WriteQueText(const CString& path, const SectionList& sections);
bool WritePointsText(const CString& path, const PointList& points);

bool WriteGlsExcel(const CString& path, const GlsData& data);
bool WriteQueExcel(const CString& path, const SectionList& sections);
bool WritePointsExcel(const CString& path, const PointList& points);

bool WriteGlsHtml(const CString& path, const GlsData& data);
bool WriteQueHtml(const CString& path, const SectionList& sections);
bool WritePointsHtml(const CString& path, const PointList& points);
