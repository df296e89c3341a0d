#pragma once
// Everything a plug-in needs of the platform: geometry, run-time classes and the
// drawing database.
#include "acad/acdb.h"
#include "acad/adesk.h"
#include "acad/cmcolor.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbextents.h"
#include "acad/dbfiler.h"
#include "acad/dbhandle.h"
#include "acad/dbid.h"
#include "acad/dbobject.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/dbxrecord.h"
#include "acad/errorstatus.h"
#include "acad/ge.h"
#include "acad/resbuf.h"
#include "acad/rxobject.h"
#include "acad/typedvalue.h"
// The host runtime: commands, documents, input, selection, jigs, LISP.
#include "acad/aced.h"
