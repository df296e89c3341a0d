#pragma once
// Control records DA51 (21.003, 21.033) and DA67 (21.013), position records
// DA53 (21.003, 21.033) and DA68 (21.013).
//
// Writers take the open mode "wb" or "ab" and return 1 when written, 0 when
// the file cannot be opened or no context is given, or kVolumeRefused when a
// field does not fit its columns (nothing written; record and field into
// error). Readers return the number of their records read, 0 when the file
// cannot be opened.

#include "volume_fields.h"
#include "volume_lines.h"
#include "volume_records.h"

// procedureCode 33 adds the thickness in columns 52-59.
int WriteDA51(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              int procedureCode, CString* error = nullptr);
int WriteDA67(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error = nullptr);
int WriteDA53(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error = nullptr);
// Station records with equal line entries make one record; positions
// without station records are left out.
int WriteDA68(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error = nullptr);

RecordEmitter DA51Records(const VolumeContext& context, int procedureCode);
RecordEmitter DA67Records(const VolumeContext& context);
RecordEmitter DA53Records(const VolumeContext& context);
RecordEmitter DA68Records(const VolumeContext& context);

// flag 1 reads the thickness of 21.033, which positions without a
// thickness of their own then take; any other flag sets it to 0.
int ReadDA51(const wchar_t* path, VolumeContext& context, int flag);
int ReadDA67(const wchar_t* path, VolumeContext& context);
// Gives the named positions (from DA54) their description and start value.
int ReadDA53(const wchar_t* path, VolumeContext& context);
// Builds positions on the station list of DA66 and computes their polygons.
int ReadDA68(const wchar_t* path, VolumeContext& context);

int ReadDA51(VolumeLines& lines, VolumeContext& context, int flag);
int ReadDA67(VolumeLines& lines, VolumeContext& context);
int ReadDA53(VolumeLines& lines, VolumeContext& context);
int ReadDA68(VolumeLines& lines, VolumeContext& context);
