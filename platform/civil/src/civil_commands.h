// The civil layer's host commands and the helpers they share.
#pragma once

#include "acad/dbid.h"
#include "acad/typed_number.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AcDbDatabase;
class AcDbEntity;

namespace vantor::civil::detail {

// The command group of the layer's commands, removed when the layer stops.
inline constexpr const wchar_t* kCivilCommandGroup = L"VANTOR_CIVIL";

// Registers a modal command under its own name in group.
void addCommand(const wchar_t* group, const wchar_t* name, void (*function)());

// A text answer of any length: RTNORM (empty for Enter) or RTCAN.
int askLine(const wchar_t* prompt, std::wstring& answer);
// A text answer; false when cancelled or empty.
bool askText(const wchar_t* prompt, std::wstring& answer);
// A text answer that must not be empty: false when cancelled, or refused
// (naming what) when empty.
bool askRequiredText(const wchar_t* prompt, const wchar_t* what, std::wstring& answer);

// Refuses the running command (the host's rule: the script ends there).
void refuse(const std::wstring& reason);
void refuse(const std::exception& e);

// A station as the host writes it, "km+m" ("1+060.50" is 1060.5; the metres
// below 1000), or a plain number, read as every typed number is.
vantor::host::TypedNumber readStation(std::wstring_view text);
// The same, nullopt for whatever readStation does not take.
std::optional<double> parseStation(std::wstring_view text);
// The station answer of a prompt; Enter gives fallback. False when cancelled
// or refused.
bool askStation(const wchar_t* prompt, double fallback, double& station);

// The fields of an answer separated by commas, as typed (blanks kept, so
// that "100,50 80" is no number at any prompt); "" gives one empty field.
std::vector<std::wstring> commaFields(std::wstring_view text);

// The handle of an object as the host prints it.
std::wstring handleText(AcDbObjectId id);

// The pick of a command that takes one kind of entity: the entity when
// isKind takes it, else null with the command refused, "No alignment
// selected." when nothing was picked and, naming the entity,
// "#2A (CIRCLE) is no alignment." for another kind.
AcDbObjectId pickOfKind(const wchar_t* prompt, const wchar_t* noun, bool (*isKind)(const AcDbEntity*));

// The first site of that name, added when the drawing has none (null when
// the name cannot be a site's).
AcDbObjectId siteNamed(AcDbDatabase* db, const std::wstring& name);

void registerCivilCommands();
// CIVSUPERELEVATION (superelevation_command.cpp).
void registerSuperElevationCommand();
void unregisterCivilCommands();

} // namespace vantor::civil::detail
