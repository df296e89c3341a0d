#pragma once
// The lane-data dictionary of each alignment ("C3D_HALIGN_" + handle in the
// named-objects dictionary), kept in line with the drawing's alignments.

#include "civ_records.h"
#include "win/mfc.h"

constexpr const wchar_t* kLaneDataPrefix = L"C3D_HALIGN_";

inline CString LaneDataDictionary(const CString& handle) { return CString(kLaneDataPrefix) + handle; }

// Fills sites with the site tree (the caller holds the civil connection and
// frees the tree with kelua_c3d_relsites), reconciles the dictionaries with
// it, names the siteless group after message 9003 and reads every
// alignment's lane data. Returns the number of site records.
int LoadSitesWithLaneData(CPtrArray* sites);

// Matches the dictionaries with the tree's alignments: by handle and name,
// else by name and site (the key is renamed to the new handle), else a new
// dictionary. Dictionaries no alignment claims are removed only when the
// tree is the drawing's complete list of alignments.
void ReconcileAlignmentData(CPtrArray* sites);

// Whether an alignment of the site tree takes the lane data of handle over
// by its stored name and site, as ReconcileAlignmentData matches them.
bool ClaimedByAnAlignment(const CPtrArray* sites, const CString& handle);

// Without key the whole dictionary, else that entry of it, is removed and
// erased: 1 when an object was erased, else 0.
int RemoveAlignmentData(const wchar_t* dictionaryName, const wchar_t* key);

// Appends the rest of every named-objects key that begins with prefix;
// returns the array's size.
int ListAlignmentDataHandles(const wchar_t* prefix, CStringArray* handles);

// True when the tree lists every alignment of the working drawing with its
// handle, so that a dictionary no alignment claims is really an orphan.
bool ListingIsComplete(const CPtrArray* sites);
