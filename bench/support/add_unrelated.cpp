// add_unrelated IN.dxf OUT.dxf COUNT ten|faces X Y: the drawing beside so
// many unrelated entities (the ten kinds of a survey drawing in turn, or
// 3DFACEs alone) over 3 km by 2 km from X,Y, saved as OUT, for timing the
// host's commands on a large drawing (beside_unrelated_job.sh).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acad/dbdatabase.h"
#include "motorway_road.h"
#include "win/codepage.h"

int main(int argc, char** argv)
{
    if (argc != 7 || (std::strcmp(argv[4], "ten") != 0 && std::strcmp(argv[4], "faces") != 0)) {
        std::fprintf(stderr, "usage: add_unrelated IN.dxf OUT.dxf COUNT ten|faces X Y\n");
        return 2;
    }
    const std::wstring in = vantor::win::Utf8ToWide(argv[1]), out = vantor::win::Utf8ToWide(argv[2]);
    AcDbDatabase db(false, true);
    if (db.dxfIn(in.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const double x = std::atof(argv[5]), y = std::atof(argv[6]);
    vantor_bench::AddUnrelatedEntities(&db, std::atoi(argv[3]), x, y, x + 3000.0, y + 2000.0,
                                       std::strcmp(argv[4], "ten") == 0 ? vantor_bench::UnrelatedKinds::kTen
                                                                       : vantor_bench::UnrelatedKinds::kFaces);
    if (db.dxfOut(out.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
