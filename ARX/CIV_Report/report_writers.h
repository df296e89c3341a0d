#pragma once
// The report files: text, workbook and HTML forms of the GLS table, the
// cross sections and the points. Each writer answers whether its file was
// written, and else gives the system's reason in reason (when given); a
// file that could not be written is not left behind.

#include "report_records.h"

#include <string>

using SectionList = CTypedPtrArray<CPtrArray, tsl*>;
using PointList = CTypedPtrArray<CPtrArray, tpoint*>;

bool WriteGlsText(const CString& path, const GlsData& data, std::wstring* reason = nullptr);
bool WriteQueText(const CString& path, const SectionList& sections, std::wstring* reason = nullptr);
bool WritePointsText(const CString& path, const PointList& points, std::wstring* reason = nullptr);

bool WriteGlsExcel(const CString& path, const GlsData& data, std::wstring* reason = nullptr);
bool WriteQueExcel(const CString& path, const SectionList& sections, std::wstring* reason = nullptr);
bool WritePointsExcel(const CString& path, const PointList& points, std::wstring* reason = nullptr);

bool WriteGlsHtml(const CString& path, const GlsData& data, std::wstring* reason = nullptr);
bool WriteQueHtml(const CString& path, const SectionList& sections, std::wstring* reason = nullptr);
bool WritePointsHtml(const CString& path, const PointList& points, std::wstring* reason = nullptr);
