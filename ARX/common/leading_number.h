#pragma once
// Numbers typed into dialog fields and list cells: one reading for every
// plug-in.

#include "win/mfc.h"

class CDataExchange;

// What a number field takes: its floor and the largest magnitude.
enum class FieldFloor { None, Zero, AboveZero };
struct FieldLimits {
    FieldFloor floor = FieldFloor::None;
    double most = 1e9;
};

// The one reading of a number typed into a dialog field or cell: the number
// a field holds when its text is one finite number and nothing else (blanks
// around it aside) within limits; NaN otherwise, so that "abc", "12 m", "-1"
// where the floor is 0, "nan", "1e400" or the subnormal "1e-320" are never
// built from. One decimal
// comma is read as the decimal point ("3,5" is 3.5); a text with a comma and
// a point, or two commas, is refused.
double FieldNumber(const CString& text, const FieldLimits& limits);

// The refusal of a field, in one wording for every dialog: its label (a
// trailing colon dropped), what was typed, and the reason.
CString FieldRefusal(const CString& label, const CString& typed, const CString& reason);

// Data exchange of a number field: shows the value; at validation takes the
// field's number, else shows the refusal (FieldRefusal of name and reason),
// puts the value back into the field and fails the exchange there.
void DDX_FieldNumber(CDataExchange* pDX, int id, double& value, const FieldLimits& limits, const CString& name,
                     const CString& reason);
