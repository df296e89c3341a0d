#pragma once
// The vehicle types of bus bays in "c3d_busbay.xml": "BusStop" holding
// "Vehicle" elements (attribute "category") holding one "Bus" per type with
// the children A, L, B, T, R1..R4; types the user added carry
// erasable="1". A type is nine texts: category, a, l, b, t, R1..R4, kept
// exactly as typed.

#include <array>
#include <vector>

#include "win/mfc.h"
#include "win/ui.h"

using VehicleType = std::array<CString, 9>;

// The first dimension (1 to 8: a, l, b, t, R1 to R4) of a type that is not
// one number from 0 to 1000 m, or gives no outline (a width, an approach
// length or a radius below a millimetre); 0 when the type is sound.
int BadVehicleDimension(const VehicleType& values);

// Every type of the file in document order. Empty when the file is missing,
// is not XML or lists no type; problem then says so for the user, naming
// the file.
std::vector<VehicleType> ReadVehicleTypes(CString* problem = nullptr);

// One row per type appended to the bus-stop dialog's list: column 0 the
// category, columns 1 to 8 the values.
void LoadVehicleTypes(CListCtrl& list, CString* problem = nullptr);

// The "category" of every "Vehicle", in document order, duplicates kept.
void ListVehicleCategories(CStringArray& categories);

// mode 0 adds the type (to every "Vehicle" of its category, else to a new
// one in the first "BusStop"), mode 1 removes the first type matching the
// values when the user added it. True only when the file was changed and
// saved; nothing is saved otherwise.
bool SaveVehicleType(const VehicleType& values, int mode);

// Replaces the user-added type described by old with values in one load
// and one save; false, file unchanged, when old is not found, not the
// user's, or the new type has no place.
bool ReplaceVehicleType(const VehicleType& old, const VehicleType& values);
