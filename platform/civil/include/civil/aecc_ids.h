// Interface ids, class ids and ProgIDs of the civil automation objects.
#pragma once

#include "win/guid.h"

namespace vantor::civil {

using vantor::win::Guid;

// Being inline constexpr, each id is a compile-time constant with one definition shared by every
// source that includes the header.
inline constexpr IID IID_IAcadApplication = Guid("{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");
inline constexpr IID IID_IAeccApplication = Guid("{E9330002-0050-4186-8DF9-3D5372B7DC57}");
// Differs from the id above only in the first group, E9350002 against E9330002, so a caller asking
// for one does not match the other.
inline constexpr IID IID_IAeccRoadwayApplication = Guid("{E9350002-0050-4186-8DF9-3D5372B7DC57}");
inline constexpr IID IID_IAeccDocument = Guid("{E9330004-0050-4186-8DF9-3D5372B7DC57}");
inline constexpr IID IID_IAeccDatabase = Guid("{E932003A-0050-4186-8DF9-3D5372B7DC57}");
// The same value is bound to the interface type by VANTOR_UUID in aecc_alignments.h; change both
// together, or a query by this constant and one by the type would ask for different ids.
inline constexpr IID IID_IAeccAlignment = Guid("{E9320016-0050-4186-8DF9-3D5372B7DC57}");

// Alignment entity groups, by their type number 1 to 14.
inline constexpr IID kAlignmentEntityGroupIids[14] = {
    Guid("{E9320003-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320004-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E9320005-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320006-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E9320007-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320008-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E9320009-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E932000A-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E932000B-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320493-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E9320504-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320495-0050-4186-8DF9-3D5372B7DC57}"),
    Guid("{E9320497-0050-4186-8DF9-3D5372B7DC57}"), Guid("{E9320521-0050-4186-8DF9-3D5372B7DC57}"),
};

// The three curve ids run on in hexadecimal, 02BE, 02BF, 02C0; the general curve and its two kinds
// are separate interfaces to a query.
inline constexpr IID IID_IAeccProfileCurve = Guid("{E93202BE-0050-4186-8DF9-3D5372B7DC57}");
inline constexpr IID IID_IAeccProfileCurveCircular = Guid("{E93202BF-0050-4186-8DF9-3D5372B7DC57}");
inline constexpr IID IID_IAeccProfileCurveParabolic = Guid("{E93202C0-0050-4186-8DF9-3D5372B7DC57}");

// Class ids of our stand-in; the hosts' ProgIDs resolve to them.
inline constexpr CLSID CLSID_AcadApplication = Guid("{6A7E0001-9C41-4B5A-8E2D-5F0C1B7A3D01}");
// Class ids differ only in the end of the first group, 0001 to 0004; interface ids of the same
// pattern in the other headers start at 0103, so the ranges stay apart.
inline constexpr CLSID CLSID_AeccLandApplication = Guid("{6A7E0002-9C41-4B5A-8E2D-5F0C1B7A3D01}");
inline constexpr CLSID CLSID_AeccRoadwayApplication = Guid("{6A7E0003-9C41-4B5A-8E2D-5F0C1B7A3D01}");
inline constexpr CLSID CLSID_AeccPipeApplication = Guid("{6A7E0004-9C41-4B5A-8E2D-5F0C1B7A3D01}");

// One name carries a version and one does not; a lookup has to try both entries to accept either
// spelling.
inline constexpr const wchar_t* kAcadProgIds[] = {L"AutoCAD.Application.18", L"AutoCAD.Application"};
// A pointer to text: compare the characters, since == would compare addresses.
inline constexpr const wchar_t* kLandApplicationProgId = L"AeccXUiLand.AeccApplication.8.0";
inline constexpr const wchar_t* kRoadwayApplicationProgId = L"AeccXUiRoadway.AeccRoadwayApplication.8.0";
inline constexpr const wchar_t* kPipeApplicationProgId = L"AeccXUiPipe.AeccPipeApplication.8.0";
// Listed by acedArxLoaded while the civil layer runs.
inline constexpr const wchar_t* kLandUiModuleName = L"AeccUiLand.arx";

} // namespace vantor::civil
