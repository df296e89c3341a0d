#pragma once
// Scaffolding of the DXF save/reload tests: a working database, a file's
// bytes, and the object of a reloaded drawing with the handle of the original.
// Output files go where test_output.h says.
#include "test_output.h"

#include "acad/arx.h"
#include "acad/dbdatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace vantor::test {

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Paths are ASCII here, so a byte-wise widening is enough.
inline std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The target of the outside-reader audit (tests/support/ezdxf_audit.py), or
// null when the test runs on its own.
inline const char* outsideReaderTarget()
{
    return std::getenv("VANTOR_DXF_OUT");
}

inline AcDbObjectId sameObjectIn(AcDbDatabase& db, AcDbObjectId original)
{
    AcDbObjectId id;
    EXPECT_EQ(db.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
    return id;
}

// A default drawing set as the working database for the test.
class FilingTest : public ::testing::Test {
protected:
    void SetUp() override { acdbHostApplicationServices()->setWorkingDatabase(&db); }
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    AcDbDatabase db;
};

} // namespace vantor::test
