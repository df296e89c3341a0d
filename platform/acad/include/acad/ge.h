#pragma once

// Everything of the geometry library.
#include "acad/gearray.h"
#include "acad/gearrays.h"
#include "acad/gecontext.h"
#include "acad/gegbl.h"
#include "acad/gemat2d.h"
#include "acad/gemat3d.h"
#include "acad/geplane.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"
#include "acad/gescl3d.h"
#include "acad/getol.h"
#include "acad/gevec2d.h"
#include "acad/gevec3d.h"
