// Host commands of the civil layer, for scripts and samples.
//
// CIVALIGN asks for the alignment's name, its site (Enter: none; a missing
// site is added), start point, start direction (degrees counter-clockwise
// from east), starting station and its elements, e.g.
// "L 100 S 0 250 60 A 250 40 S 250 0 60 L 80" (radii signed: positive
// turns left, 0 infinite), and appends the alignment to model space. On the
// name of an alignment it asks whether to replace that alignment's elements.
#include "civil_commands.h"

#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_site.h"
#include "civil/object_view.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "acad/long_answer.h"
#include "acad/world_curve.h"
#include "win/codepage.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::civil::detail {

// The name serves as both the global and the local command name, so it is the same in every
// language of the host.
void addCommand(const wchar_t* group, const wchar_t* name, void (*function)())
{
    acedRegCmds->addCommand(group, name, name, ACRX_CMD_MODAL, function);
}

// Passes on the host's result code, which lets callers tell a cancelled prompt from an empty
// answer.
int askLine(const wchar_t* prompt, std::wstring& answer)
{
    return vantor::host::getLongString(prompt, answer);
}

// Cancel and an empty answer both give false without a message, and answer keeps its old value.
bool askText(const wchar_t* prompt, std::wstring& answer)
{
    std::wstring text;
    if (askLine(prompt, text) != RTNORM || text.empty())
        return false;
    answer = text;
    return true;
}

// Unlike askText, an empty answer is reported as a refusal naming what was needed; a cancelled
// prompt still ends silently.
bool askRequiredText(const wchar_t* prompt, const wchar_t* what, std::wstring& answer)
{
    std::wstring text;
    if (askLine(prompt, text) != RTNORM)
        return false;
    if (text.empty()) {
        refuse(std::wstring(what) + L" is needed.");
        return false;
    }
    answer = text;
    return true;
}

void refuse(const std::wstring& reason)
{
    vantor::host::refuseCommand(reason);
}

// The exception text is taken as UTF-8 and widened for the host.
void refuse(const std::exception& e)
{
    refuse(vantor::win::Utf8ToWide(e.what()));
}

// Reads a station as a plain number or as km+m: "1+060.50" is 1 * 1000 + 60.5 = 1060.5. The
// kilometres must be whole and the metres at least 0 and below 1000, so "1+1000" is not a station.
// The plain reading goes first, and the split is tried only when it finds no number written.
vantor::host::TypedNumber readStation(std::wstring_view text)
{
    using vantor::host::TypedNumber;
    const TypedNumber plain = vantor::host::readTypedNumber(text);
    // The search starts at the second character, so that a leading plus counts as a sign and not
    // as the separator.
    const std::size_t plus = text.find(L'+', 1);
    if (plain.state != TypedNumber::kNotWritten || plus == std::wstring_view::npos)
        return plain;
    const TypedNumber notStation{TypedNumber::kNotWritten, 0.0, L"not a station"};
    const std::wstring_view metresText = text.substr(plus + 1);
    // The metres carry no sign of their own: "1+-20" and "1++20" are turned down here.
    if (metresText.empty() || metresText[0] == L'+' || metresText[0] == L'-')
        return notStation;
    const TypedNumber km = vantor::host::readTypedNumber(text.substr(0, plus));
    const TypedNumber metres = vantor::host::readTypedNumber(metresText);
    // A part that was refused as a number keeps its own reason, which tells the user more than
    // "not a station".
    for (const TypedNumber* part : {&km, &metres})
        if (part->state == TypedNumber::kRefused)
            return *part;
    if (!km.taken() || !metres.taken() || km.value != std::trunc(km.value) || metres.value < 0.0 ||
        metres.value >= 1000.0)
        return notStation;
    // The sign is the text's: "-0+020" lies before the start, though -0 reads as 0.
    const std::size_t sign = text.find_first_not_of(L" \t");
    const bool negative = sign < plus && text[sign] == L'-';
    // Built from magnitudes, with the sign put on afterwards: "-1+250" becomes 1250 and then
    // -1250, where adding the signed kilometres would give -750.
    const double size = std::fabs(km.value) * 1000.0 + metres.value;
    // The combined value is checked again, since it can be a thousand times larger than the
    // kilometres that were read.
    return vantor::host::checkTypedNumber(negative ? -size : size);
}

// For callers that need no reason: refused numbers and text that is no number both come back as an
// empty optional.
std::optional<double> parseStation(std::wstring_view text)
{
    const vantor::host::TypedNumber read = readStation(text);
    return read.taken() ? std::optional<double>(read.value) : std::nullopt;
}

// Enter takes the fallback and succeeds. False means the prompt was cancelled or the refusal has
// already been shown, so the caller just returns.
bool askStation(const wchar_t* prompt, double fallback, double& station)
{
    std::wstring text;
    if (askLine(prompt, text) != RTNORM)
        return false;
    if (text.empty()) {
        station = fallback;
        return true;
    }
    const vantor::host::TypedNumber read = readStation(text);
    if (read.state == vantor::host::TypedNumber::kRefused) {
        refuse(L"Station \"" + text + L"\": " + read.why + L".");
        return false;
    }
    if (!read.taken()) {
        refuse(L"Not a station: \"" + text + L"\" (km+m as 1+060.50, or metres).");
        return false;
    }
    station = read.value;
    return true;
}

// Gives one field more than there are commas and keeps empty ones: "a,,b" gives three fields and
// an empty text gives one. Spaces are not trimmed.
std::vector<std::wstring> commaFields(std::wstring_view text)
{
    std::vector<std::wstring> fields{L""};
    for (wchar_t c : text) {
        if (c == L',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::wstring handleText(AcDbObjectId id)
{
    ACHAR handle[32];
    id.handle().getIntoAsciiBuffer(handle);
    return handle;
}

// A null id means that the refusal has already been shown, for a missed or cancelled pick as well
// as for an object of the wrong kind. The entity is open only within this function, so the caller
// can open the id again in the mode it needs.
AcDbObjectId pickOfKind(const wchar_t* prompt, const wchar_t* noun, bool (*isKind)(const AcDbEntity*))
{
    ads_name name;
    ads_point at;
    AcDbObjectId id;
    if (acedEntSel(prompt, name, at) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) {
        refuse(L"No " + std::wstring(noun) + L" selected.");
        return AcDbObjectId();
    }
    OpenedObject<AcDbEntity> entity(id, AcDb::kForRead);
    if (!entity) {
        refuse(L"No " + std::wstring(noun) + L" selected.");
        return AcDbObjectId();
    }
    if (!isKind(entity.get())) {
        refuse(L"#" + handleText(id) + L" (" + curves::kindName(entity.get()) + L") is no " + noun + L".");
        return AcDbObjectId();
    }
    return id;
}

// Finds the site by its exact name, case included, or adds it. The id stays null when addSite
// supplies none, and the caller must check for that.
AcDbObjectId siteNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : sitesOf(db)) {
        OpenedObject<AeccDbSite> site(id, AcDb::kForRead);
        if (site && site->name() == name)
            return id;
    }
    AcDbObjectId id;
    addSite(db, name, id);
    return id;
}

namespace {

const wchar_t* const kElementsPrompt = L"\nElements (L length, A radius length, S radius1 radius2 length): ";

AcDbObjectId alignmentNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : allAlignments(db)) {
        OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
        if (alignment && alignment->name() == name)
            return id;
    }
    return {};
}

// Decimal notation with three places, for prompts only; the values behind the prompts keep their
// full precision.
std::wstring number(double value)
{
    ACHAR text[64];
    acdbRToS(value, 2, 3, text);
    return text;
}

// Where an alignment begins as its own: pieces of less than a centimetre
// ahead of its first element (a lead-in an import drew for a spiral to be
// attached to; no design element is so short) are passed over, so that an
// edit keeps the alignment's own start and the station there.
const AlignmentElement& ownFirstElement(const AlignmentGeometry& geometry, double& station)
{
    // The limit applies to the sum of the pieces, not to each one. Pieces of 0.004 and 0.003
    // before a long element are both passed over and the station moves on by 0.007; of two pieces
    // of 0.006 only the first is. The last element is never passed over. The geometry must not be
    // empty, and the returned reference points into it.
    constexpr double kPiece = 0.01;
    const std::vector<AlignmentElement>& elements = geometry.elements();
    double ahead = 0.0;
    size_t k = 0;
    while (k + 1 < elements.size() && ahead + elements[k].length() < kPiece)
        ahead += elements[k++].length();
    station = geometry.startingStation() + ahead;
    return elements[k];
}

// An alignment's elements changed in place, as the host's layout tools change
// them: the same object (handle, site, starting station, profiles, the data
// plug-ins stored with it), whose reactors hear of it once, when it closes.
// Start point and direction answered by Enter stay as they are (the
// alignment's own start, and its station with the point).
void replaceAlignmentElements(AcDbDatabase* db, const std::wstring& name)
{
    // No flags are set, so Enter is accepted; it comes back as something other than RTNORM and
    // counts as No below.
    acedInitGet(0, L"Yes No");
    ACHAR answer[133] = L"";
    const std::wstring question = L"\nAlignment \"" + name + L"\" exists. Replace its elements? [Yes/No] <No>: ";
    const int rc = acedGetKword(question.c_str(), answer);
    // Cancel ends the command silently, while No and Enter go on to say that the name is taken.
    if (rc == RTCAN)
        return;
    if (rc != RTNORM || std::wstring(answer) != L"Yes") {
        refuse(L"An alignment named \"" + name + L"\" exists already.");
        return;
    }
    const AcDbObjectId id = alignmentNamed(db, name);
    Point2 start;
    double direction = 0.0, station = 0.0;
    {
        // Opened for reading in a block of its own and closed before the prompts, so the alignment
        // is not held open while the user answers and can be opened for writing later.
        OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
        if (!alignment || alignment->geometry().empty()) {
            refuse(L"The alignment \"" + name + L"\" cannot be read.");
            return;
        }
        const AlignmentElement& first = ownFirstElement(alignment->geometry(), station);
        start = first.start();
        direction = first.startDirection();
    }
    // Preset with the current start, because Enter returns RTNONE without a point. The start then
    // keeps its exact coordinates, not the rounded ones shown in the prompt.
    ads_point point = {start.x, start.y, 0.0};
    const std::wstring pointPrompt = L"\nStart point <" + number(start.x) + L"," + number(start.y) + L">: ";
    const int pointRc = acedGetPoint(nullptr, pointPrompt.c_str(), point);
    if (pointRc != RTNORM && pointRc != RTNONE)
        return;
    // Angles are in radians throughout; only the prompt shows degrees. Enter leaves the preset
    // value in place here too.
    ads_real angle = direction;
    const std::wstring anglePrompt = L"\nStart direction <" + number(direction * 180.0 / M_PI) + L">: ";
    const int angleRc = acedGetAngle(point, anglePrompt.c_str(), &angle);
    if (angleRc != RTNORM && angleRc != RTNONE)
        return;
    std::wstring text;
    if (!askRequiredText(kElementsPrompt, L"An element list", text))
        return;
    // The new elements are built completely before the alignment is opened for writing, so a bad
    // list is refused with the old elements still in place.
    AlignmentEntities entities;
    try {
        entities = entitiesFromElements({point[0], point[1]}, angle, parseElementList(text));
    } catch (const std::invalid_argument& e) {
        refuse(e);
        return;
    }
    OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForWrite);
    // Kept where it begins, the alignment keeps the station it begins with.
    if (!alignment || alignment->setEntities(std::move(entities)) != Acad::eOk ||
        (pointRc == RTNONE && alignment->setStartingStation(station) != Acad::eOk)) {
        refuse(L"The alignment \"" + name + L"\" cannot be changed.");
        return;
    }
    acutPrintf(L"\nAlignment \"%ls\" #%ls: %d entities, stations %.3f to %.3f", name.c_str(), handleText(id).c_str(),
               alignment->entities().count(), alignment->startingStation(), alignment->endingStation());
}

// Collects and checks all the answers first and changes the drawing only at the end, so a
// cancelled prompt or a bad element list leaves nothing behind.
void createAlignmentCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    NewAlignment spec;
    if (!askRequiredText(L"\nAlignment name: ", L"A name", spec.name))
        return;
    // A name already in use turns the command into an edit, which asks its own, shorter set of
    // questions.
    if (alignmentNameInUse(db, spec.name)) {
        replaceAlignmentElements(db, spec.name);
        return;
    }
    std::wstring siteName;
    // Only cancel stops the command; an empty answer means no site.
    if (askLine(L"\nSite <none>: ", siteName) == RTCAN)
        return;
    ads_point start;
    // Enter is not accepted for the next prompt, because a new alignment has no start point to
    // fall back on. The setting applies to that one request only.
    acedInitGet(RSG_NONULL, nullptr);
    if (acedGetPoint(nullptr, L"\nStart point: ", start) != RTNORM)
        return;
    // Enter leaves this at 0, which is due east.
    ads_real direction = 0.0;
    if (acedGetAngle(start, L"\nStart direction <0>: ", &direction) == RTCAN)
        return;
    if (!askStation(L"\nStarting station <0+000>: ", 0.0, spec.startingStation))
        return;
    std::wstring text;
    if (!askRequiredText(kElementsPrompt, L"An element list", text))
        return;
    std::vector<ElementSpec> elements;
    try {
        elements = parseElementList(text);
        // A trial run whose result is dropped: it throws on elements that cannot be built, before
        // a site is added for them.
        entitiesFromElements({start[0], start[1]}, direction, elements);
    } catch (const std::invalid_argument& e) {
        refuse(e);
        return;
    }
    // Left until the elements have been checked, because siteNamed may add the site, and a refused
    // element list would otherwise leave an empty one in the drawing.
    if (!siteName.empty()) {
        spec.site = siteNamed(db, siteName);
        if (spec.site.isNull()) {
            refuse(L"\"" + siteName + L"\" cannot be a site's name.");
            return;
        }
    }
    AcDbObjectId id;
    if (addAlignmentFromElements(db, spec, {start[0], start[1]}, direction, elements, id) != Acad::eOk) {
        refuse(L"The alignment could not be created.");
        return;
    }
    OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
    // The count and stations are read back from the stored alignment rather than from the answers
    // typed in.
    acutPrintf(L"\nAlignment \"%ls\" #%ls: %d entities, stations %.3f to %.3f", spec.name.c_str(),
               handleText(id).c_str(),
               alignment->entities().count(), alignment->startingStation(), alignment->endingStation());
}

} // namespace

void registerCivilCommands()
{
    addCommand(kCivilCommandGroup, L"CIVALIGN", &createAlignmentCommand);
}

// Removes the whole group at once, so any command registered under the same group name goes with
// it.
void unregisterCivilCommands()
{
    acedRegCmds->removeGroup(kCivilCommandGroup);
}

} // namespace vantor::civil::detail
