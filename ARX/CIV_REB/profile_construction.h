#pragma once
// A layout profile with parabolic vertical curves built from a grade line,
// shown in an existing or a new profile view of its alignment.

#include "reb/records.h"

namespace civreb {

// Index of the first vertex whose station does not move on in the grade
// line's direction (equal or reversed stations), or -1 when all do.
int FirstStationFault(const reb::VertexArray& vertices);

// Grades, tangent lengths and curve shares of the inner vertices. The
// stations must move on strictly (FirstStationFault).
void ComputeGradeLine(reb::VertexArray& vertices);

struct ProfileRequest {
    const wchar_t* site = L"";
    const wchar_t* alignment = L"";
    const wchar_t* profileView = L"";
    const wchar_t* profile = L"";
    const wchar_t* profileViewStyle = L"";
    const wchar_t* bandSet = L"";
    const wchar_t* profileStyle = L"";
    int profileKind = 1;
    const wchar_t* profileLayer = nullptr;      // null: layer "0"
    const wchar_t* profileViewLayer = nullptr;  // null: layer "0"
};

enum class ProfileOutcome { kBuilt, kNotFound, kCancelled, kRefused };

// Builds the profile from at least two vertices. A cancelled point prompt
// for a new view ends before anything is created. Curves that overlap a
// neighbour are shrunk until the host takes them; a vertex it never takes
// is reported on the command line.
ProfileOutcome CreateProfileWithView(const ProfileRequest& request, reb::VertexArray& vertices);

}  // namespace civreb
