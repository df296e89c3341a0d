// The DXF reader with the civil classes registered. A file it accepts must save, and
// the saved file must load again: a refusal there is a fault as much as a crash.
#include "fuzz_input.h"

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = vantor::fuzz::inputFile(data, size, ".dxf");
    AcDbDatabase db(false);
    if (db.dxfIn(vantor::fuzz::wide(path).c_str()) != Acad::eOk)
        return 0;
    const std::string saved = path + ".saved.dxf";
    if (db.dxfOut(vantor::fuzz::wide(saved).c_str()) != Acad::eOk)
        std::abort();
    AcDbDatabase again(false);
    if (again.dxfIn(vantor::fuzz::wide(saved).c_str()) != Acad::eOk) {
        std::fprintf(stderr, "accepted, saved, refused: %ls\n", again.lastDxfError());
        std::abort();
    }
    return 0;
}
