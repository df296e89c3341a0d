#pragma once
// Drawing defaults and the choice of a style in a collection.

#include "civil_access.h"

#include "win/atlcom.h"

#include <string>

namespace civlib {

// The argument when given, else the drawing's setting when not empty, else fallback.
std::wstring argumentOrSetting(const wchar_t* argument, IAeccDatabase* database, Setting key,
                               const wchar_t* fallback);

// The entry of that name, else the one named "Standard", else the first;
// position -1 and no style for an empty collection.
struct ChosenStyle {
    CComPtr<IAeccStyle> style;
    long position = -1;
};
ChosenStyle chooseStyle(IAeccDatabase* database, Styles kind, const std::wstring& name);

// The chosen style as an object variant (empty when none was chosen); the
// caller clears it.
VARIANT styleVariant(const ChosenStyle& chosen);

// Makes sure of a layer for a new object: "0" is never created, any other
// missing layer gets colour 7.
void ensureObjectLayer(const std::wstring& layer);

}  // namespace civlib
