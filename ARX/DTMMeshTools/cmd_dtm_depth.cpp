/*
 * Asks for a TIN surface and a kind of number, or takes both from LISP arguments, then hands them
 * to WriteSurfaceNumbers, which does the drawing. Nothing is drawn until both are settled, so a
 * cancelled prompt or an entity that is no TIN surface leaves the drawing as it was.
 */
#include <cwchar>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "dtm_commands.h"
#include "land_application.h"
#include "surface_numbers.h"

void CmdDtmDepth()
{
    const AcDbObjectId surface = ChooseTinSurface(kSelectSurfacePrompt, kRemoveSurfacePrompt);
    if (surface.isNull())
        return;
    acedInitGet(0, L"Höhenzahlen Tiefenzahlen");
    wchar_t answer[133] = L"";
    const int rc = acedGetKword(L"\nBeschriftungsausgabe als [Höhenzahlen/Tiefenzahlen] <Tiefenzahlen>: ", answer);
    // Escape ends the command; only Enter takes the default.
    if (rc != RTNORM && rc != RTNONE)
        return;
    const int depth = (rc == RTNORM && wcscasecmp(answer, L"Höhenzahlen") == 0) ? 0 : 1;
    WriteSurfaceNumbers(surface, depth);
}

int LispDtmDepth()
{
    const resbuf* args = acedGetArgs();
    if (!args)
        return RTNORM;
    if (args->restype != RTENAME) {
        acutPrintf(L"\nFirst argument should be an entity name.");
        acedRetNil();
        return RTERROR;
    }
    AcDbObjectId id;
    acdbGetObjectId(id, args->resval.rlname);
    if (!TinSurfaceOf(id)) {
        acutPrintf(L"\nDas Objekt ist kein trianguliertes DGM.");
        acedRetNil();
        return RTNORM;
    }
    const resbuf* flag = args->rbnext;
    // A missing flag, or one that is not a short, gives 0 for elevation numbers, whereas Enter in
    // the command gives depth numbers.
    const int depth = (flag && flag->restype == RTSHORT) ? flag->resval.rint : 0;
    WriteSurfaceNumbers(id, depth);
    acedRetNil();
    return RTNORM;
}
