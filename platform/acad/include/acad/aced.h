#pragma once
// The host runtime for plug-ins: entry-point messages and the dynamic linker,
// the command stack, documents, scripted input, selection sets, jigs,
// command-line output, LISP functions and the application-class frame.

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acedview.h"
#include "acad/actrans.h"
#include "acad/acutads.h"
#include "acad/adscodes.h"
#include "acad/arxapp.h"
#include "acad/dbjig.h"
#include "acad/edcommand.h"
#include "acad/rxdlinkr.h"
