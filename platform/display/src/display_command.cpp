// DISPLAYIMAGE: the host's display of model space as a picture file.
#include "display/model_space_display.h"

#include "acad/aced.h"
#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "acad/gepnt2d.h"
#include "acad/hostsession.h"
#include "acad/typed_number.h"
#include "civil/civil_layer.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <cwctype>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantor::display {

// Defined with the entity drawers, so it is declared outside the unnamed namespace to link to
// them.
void registerHostDrawers();

namespace {

constexpr const wchar_t* kCommandGroup = L"VANTOR_DISPLAY";
constexpr const wchar_t* kCustomDrawModule = L"AeccCustomDraw50";
// Remembers that the module was listed here, so that a second start does not list it again and a
// stop takes back only what a start did.
bool g_customDrawListed = false;

// "x,y" (or "x,y,z"), read as every prompt reads a point: a corner that is
// no finite number in a drawing's range is refused, naming it.
vantor::host::TypedNumber pointWord(const std::wstring& word, AcGePoint2d& point)
{
    // A third coordinate is read but dropped. The point is left as it was unless the word was
    // taken; the caller tells a refused corner from a word that is no point by the returned state.
    double v[3] = {0, 0, 0};
    const vantor::host::TypedNumber read = vantor::host::readTypedPoint(word, v);
    if (read.taken())
        point = AcGePoint2d(v[0], v[1]);
    return read;
}

// The answer's words after the file name frame the picture: two corner
// points ("x,y x,y") or handles ("#1F #2A"). Cuts them off the answer.
// Returns false (with the reason) when handles name no entity.
bool takeFrame(std::wstring& answer, AcDbDatabase* db, std::optional<Frame>& frame, std::wstring& reason)
{
    // Each word is kept with its position so that the answer can be cut there: "plan.svg 0,0 10,5"
    // gives words at 0, 9 and 13.
    std::vector<std::pair<size_t, std::wstring>> words;
    for (size_t at = 0; at < answer.size();) {
        const size_t start = answer.find_first_not_of(L" \t", at);
        if (start == std::wstring::npos)
            break;
        // The last word has no blank after it; the search then gives npos, which min brings down
        // to the answer's length.
        const size_t end = std::min(answer.find_first_of(L" \t", start), answer.size());
        words.emplace_back(start, answer.substr(start, end - start));
        at = end;
    }
    size_t handles = 0;
    // Counts the words starting with # from the end backwards and stops short of the first word,
    // so a file name that itself starts with # is not taken for a handle.
    while (handles + 1 < words.size() && words[words.size() - 1 - handles].second.starts_with(L"#"))
        ++handles;
    if (handles > 0) {
        std::vector<AcDbObjectId> ids;
        for (size_t k = words.size() - handles; k < words.size(); ++k) {
            AcDbObjectId id;
            const std::wstring hex = words[k].second.substr(1);
            if (!db || db->getAcDbObjectId(id, false, AcDbHandle(hex.c_str())) != Acad::eOk || id.isNull() ||
                id.isErased()) {
                reason = L"No entity " + words[k].second + L" to frame.";
                return false;
            }
            ids.push_back(id);
        }
        // Finding the extents draws the entities, which throws when a block inserts itself or
        // draws more than a picture may.
        try {
            frame = entitiesExtents(ids);
        } catch (const std::exception& e) {
            reason = L"Cannot frame the entities: " + vantor::win::Utf8ToWide(e.what()) + L".";
            return false;
        }
        if (!frame) {
            reason = L"The entities to frame show nothing.";
            return false;
        }
        // Cuts at the first of the trailing handles; the blanks left before it are trimmed below.
        answer = answer.substr(0, words[words.size() - handles].first);
    } else if (words.size() >= 3) {
        AcGePoint2d a, b;
        const std::wstring& first = words[words.size() - 2].second;
        const std::wstring& second = words.back().second;
        const auto readA = pointWord(first, a), readB = pointWord(second, b);
        // Tested before the check for words that are no points, so that a corner out of range is
        // reported rather than left in the file name.
        for (const auto& [word, read] : {std::pair(&first, &readA), std::pair(&second, &readB)})
            if (read->state == vantor::host::TypedNumber::kRefused) {
                reason = L"Window corner " + *word + L": " + read->why + L".";
                return false;
            }
        // Three words or more may also be a file name with blanks, such as "my site plan.svg": the
        // answer then stays whole and no frame is set.
        if (!readA.taken() || !readB.taken())
            return true;
        // The corners may come in either order: "10,5 0,0" gives the frame 0,0 to 10,5.
        frame = Frame{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        answer = answer.substr(0, words[words.size() - 2].first);
    }
    // A window of no size would take a point to coordinates no picture holds.
    if (frame && !(frame->maxX > frame->minX) && !(frame->maxY > frame->minY)) {
        // Reached only when both sides are zero: corners 0,0 and 10,0 make a window with a width
        // and pass.
        reason = handles > 0 ? L"The entities to frame show a single point: a window needs a width or a height."
                             : L"The window's corners coincide: a window needs a width or a height.";
        return false;
    }
    while (!answer.empty() && std::iswspace(answer.back()))
        answer.pop_back();
    return true;
}

// Asks for the answer, splits the frame off it, checks the extension, then draws and writes. Each
// refusal ends the command before the steps after it, so nothing is drawn for a name that cannot
// be written.
void displayImageCommand()
{
    std::vector<ACHAR> answer(4096);
    // The 1 lets the answer contain blanks, which the words after the file name need. A cancelled
    // prompt ends the command without a message.
    if (acedGetString(1, L"\nPicture file (.svg or .png) [window corners x,y x,y or #handles]: ", answer.data(),
                      answer.size()) != RTNORM)
        return;
    std::wstring name = answer.data();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::optional<Frame> frame;
    std::wstring reason;
    if (!takeFrame(name, db, frame, reason)) {
        vantor::host::refuseCommand(reason);
        return;
    }
    if (name.empty()) {
        vantor::host::refuseCommand(L"A picture file is needed.");
        return;
    }
    const std::filesystem::path file = vantor::win::NativePath(name);
    std::wstring extension = vantor::win::PathToWide(file.extension());
    // Only this copy is lowered, so .SVG is accepted while the file keeps its name as typed.
    for (auto& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    if (extension != L".svg" && extension != L".png") {
        // A picture file and then words that are no window: the window is what was mistyped.
        for (size_t blank = name.find(L' '); blank != std::wstring::npos; blank = name.find(L' ', blank + 1)) {
            // With "plan.svg 0,0" the text up to the blank ends in .svg, so the message names
            // "0,0" instead of complaining about the extension.
            std::wstring head = name.substr(0, blank);
            for (auto& c : head)
                c = static_cast<wchar_t>(std::towlower(c));
            if (head.ends_with(L".svg") || head.ends_with(L".png")) {
                vantor::host::refuseCommand(L"A window is two corners x,y x,y or #handles after the picture file: " +
                                            name.substr(blank + 1));
                return;
            }
        }
        vantor::host::refuseCommand(L"The picture file must end in .svg or .png: " + name);
        return;
    }
    constexpr int kSidePixels = 1600;
    // A window's picture draws only what may show in it; a window no picture
    // can hold is refused by the writer, naming why.
    std::optional<Frame> shown;
    // When this throws, shown stays empty and all of model space is drawn; the writer still gets
    // the frame and reports the reason.
    try {
        if (frame)
            shown = shownArea(*frame, kSidePixels);
    } catch (const std::exception&) {
    }
    gi::Picture picture;
    // Drawing and writing are caught apart so that the message tells which of them failed.
    try {
        picture = drawModelSpace(db, shown);
    } catch (const std::exception& e) {
        vantor::host::refuseCommand(L"Cannot draw " + name + L": " + vantor::win::Utf8ToWide(e.what()) + L".");
        return;
    }
    try {
        // The writer gets the frame as asked for, not the shown area, which is already widened by
        // the margins.
        const auto layers = layerColors(db);
        if (extension == L".svg")
            writeSvg(picture, layers, file, kSidePixels, frame);
        else
            writePng(picture, layers, file, kSidePixels, frame);
    } catch (const std::exception& e) {
        vantor::host::refuseCommand(L"Cannot write " + name + L": " + vantor::win::Utf8ToWide(e.what()) + L".");
        return;
    }
    acutPrintf(L"\n%s written.", name.c_str());
}

} // namespace

void startDisplay()
{
    // The drawers are registered before the command exists, so the command cannot run without
    // them.
    registerHostDrawers();
    acedRegCmds->addCommand(kCommandGroup, L"DISPLAYIMAGE", L"DISPLAYIMAGE", ACRX_CMD_MODAL, &displayImageCommand);
    // The custom-draw module belongs to the civil product.
    if (vantor::civil::civilLayerRunning() && !g_customDrawListed) {
        vantor::host::registerHostApplication(kCustomDrawModule);
        g_customDrawListed = true;
    }
}

void stopDisplay()
{
    // Removing the group takes its command with it. The entity drawers registered at the start are
    // not withdrawn here.
    acedRegCmds->removeGroup(kCommandGroup);
    if (g_customDrawListed) {
        vantor::host::unregisterHostApplication(kCustomDrawModule);
        g_customDrawListed = false;
    }
}

} // namespace vantor::display
