// The civil layer's host commands and the helpers they share.
#pragma once

#include "acad/dbid.h"

#include <exception>
#include <string>

class AcDbDatabase;

namespace vantor::civil::detail {

// The command group of the layer's commands, removed when the layer stops.
inline constexpr const wchar_t* kCivilCommandGroup = L"VANTOR_CIVIL";

// Registers a modal command under its own name in group.
void addCommand(const wchar_t* group, const wchar_t* name, void (*function)());

// A text answer; false when cancelled or empty.
bool askText(const wchar_t* prompt, std::wstring& answer);

// Prints the reason an input was refused.
void printReason(const std::exception& e);

// The handle of an object as the host prints it.
std::wstring handleText(AcDbObjectId id);

// The first site of that name, added when the drawing has none (null when
// the name cannot be a site's).
AcDbObjectId siteNamed(AcDbDatabase* db, const std::wstring& name);

void registerCivilCommands();
void unregisterCivilCommands();

} // namespace vantor::civil::detail
