#pragma once
// Handles of what a script drew, found in its transcript or its saved drawing,
// and put into the next script in place of {NAME}.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "acad/dbsymtb.h"

namespace vantor::test::reopen {

namespace fs = std::filesystem;

// An entity of a saved drawing found by the first value of its extended data.
struct Lookup {
    std::string placeholder;
    const wchar_t* app;
    std::wstring value;
};


inline std::string substituted(std::string text, const std::map<std::string, std::string>& handles)
{
    for (const auto& [name, handle] : handles)
        for (size_t at = text.find("{" + name + "}"); at != std::string::npos; at = text.find("{" + name + "}"))
            text.replace(at, name.size() + 2, handle);
    return text;
}

inline std::string text(const std::wstring& wide)
{
    return std::string(wide.begin(), wide.end());
}

// Handles of the alignments a transcript reports made or changed.
inline void alignmentsSaid(const std::string& transcript, std::map<std::string, std::string>& handles)
{
    static const std::regex said("Alignment \"([^\"]+)\" #([0-9A-F]+):");
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), said), end; it != end; ++it)
        handles[(*it)[1]] = (*it)[2];
}

// Handles of the alignments LIST printed.
inline void alignmentsListed(const std::string& transcript, std::map<std::string, std::string>& handles)
{
    static const std::regex listed("Handle = ([0-9A-F]+)  Class = \\S+  Layer = [^\n]*\n    Name = (.*?)  Entities");
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), listed), end; it != end; ++it)
        handles[(*it)[2]] = (*it)[1];
}

// The handles of model space's entities.
inline std::vector<std::string> modelSpaceHandles(const fs::path& drawing)
{
    AcDbDatabase db(false);
    std::vector<std::string> handles;
    EXPECT_EQ(db.dxfIn(drawing.wstring().c_str()), Acad::eOk) << drawing;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return handles;
    for (AcDbObjectId id : space->entityIds()) {
        ACHAR handle[20];
        id.handle().getIntoAsciiBuffer(handle, 20);
        handles.push_back(text(handle));
    }
    space->close();
    return handles;
}

// The last entity of model space whose extended data of the application start with the value.
inline void lookUp(const fs::path& drawing, const std::vector<Lookup>& lookups, std::map<std::string, std::string>& handles)
{
    if (lookups.empty())
        return;
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(drawing.wstring().c_str()), Acad::eOk) << drawing;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    for (const Lookup& l : lookups)
        for (AcDbObjectId id : ids) {
            AcDbObject* ent = nullptr;
            if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk)
                continue;
            resbuf* xdata = ent->xData(l.app);
            ent->close();
            const resbuf* value = xdata ? xdata->rbnext : nullptr;
            std::wstring found;
            if (value && value->restype == 1000)
                found = value->resval.rstring;
            else if (value && (value->restype == 1070 || value->restype == 1071))
                found = std::to_wstring(value->restype == 1070 ? value->resval.rint : value->resval.rlong);
            acutRelRb(xdata);
            if (value && found.rfind(l.value, 0) == 0) {
                ACHAR handle[20];
                id.handle().getIntoAsciiBuffer(handle, 20);
                handles[l.placeholder] = text(handle);
            }
        }
}

inline std::string shellWord(const fs::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace vantor::test::reopen
