#pragma once
// Section point records: DA54 (the polygons of a position at a station,
// 21.003 and 21.033) and DA66 (a named section line at a station, 21.013),
// four (offset, elevation) pairs a record; a separator pair is written blank.
//
// Results as in control_records.h.

#include "volume_fields.h"
#include "volume_lines.h"
#include "volume_records.h"

int WriteDA54(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error = nullptr);
int WriteDA66(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error = nullptr);
RecordEmitter DA54Records(const VolumeContext& context);
RecordEmitter DA66Records(const VolumeContext& context);

// Add to the positions (section lines) and the station list; a name (code)
// already there is extended.
int ReadDA54(const wchar_t* path, VolumeContext& context);
int ReadDA66(const wchar_t* path, VolumeContext& context);
int ReadDA54(VolumeLines& lines, VolumeContext& context);
int ReadDA66(VolumeLines& lines, VolumeContext& context);

// First index by exact name (code), -1 when none.
int FindPositionIndex(const CString& name, const VolumeContext& context);
int FindCodeIndex(const CString& code, const VolumeContext& context);
