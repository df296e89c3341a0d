/*
 * Leaves DXF filing out: no defaults are built, and dxfIn and dxfOut return eNotImplementedYet.
 */
#include "../db/internal.h"

void AcDbDatabase::Impl::buildFiledDefaults() {}
Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR*, const ACHAR*) { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR*, int, int, bool) { return Acad::eNotImplementedYet; }
