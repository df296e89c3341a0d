/*
 * Defines the plug-in's shared standard code, German until a command changes it.
 */
#include "current_standard.h"

CString g_currentStandard = L"DEU";
