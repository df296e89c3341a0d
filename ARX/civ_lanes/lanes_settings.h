#pragma once
// The settings file of civ_lanes ("C3D_BRIX_Einstellungen.xml"): read whole
// as the product's XML support files are (support_xml_file.h), in the
// encoding of its mark or declaration, then line by line: a setting is a
// line "<Key>value</Key>".

#include "win/mfc.h"

constexpr const wchar_t* kSettingsFileName = L"C3D_BRIX_Einstellungen.xml";

// Value of the first setting line of key, or empty. A settings file that is
// there but cannot be read as settings (no file but a folder or a FIFO, not
// readable for the user, empty, in an encoding not read, holding zero
// characters, not parsing as XML) gives empty, and the reason in
// *unreadable.
CString ReadSetting(const wchar_t* key, CString* unreadable = nullptr);

// Rewrites every setting line of key with value; a key without a line is added
// inside the root element. The file is replaced only when the whole new one is
// written, in the encoding it was read in. Returns the number of lines
// written; 0 when the file is missing or cannot be replaced, the key is
// empty, or the file was not read whole and as meant (then *notSettings is
// set and *failure says why: a reason ReadSetting gives, a declared encoding
// read as Windows-1252, a line longer than 2046 bytes not counting its end,
// more than a settings file holds): the file is then untouched.
// The file is written where its name stands first on the support path, a
// link there replaced (never written through); a write that fails leaves the
// file and the reason ("PATH (reason)") in *failure.
int WriteSetting(const wchar_t* key, const wchar_t* value, bool* notSettings = nullptr, CString* failure = nullptr);

CString GetStandardSetting();
// The settings as their keys take them: a value that is none of those is
// named on the command line (file, key, value) and the default used, as for
// a missing one; so is a settings file that cannot be read, with the reason.
// The standard is one of the lanes' standards (lane_standards.h; "DEU" by
// default); the colour a colour index from 1 to 255 (9 by default).
CString StandardInForce();
int RoadwayColorIndex();
int SetStandardSetting(const wchar_t* value, bool* notSettings = nullptr, CString* failure = nullptr);
