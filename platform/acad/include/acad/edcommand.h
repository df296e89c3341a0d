#pragma once
// The host's command stack: commands registered by plug-ins in named groups.
//
// Lookup is case-insensitive. A name with a leading "_" is a global name;
// otherwise local names are tried first, then global names. Groups are
// searched newest first, so a later registration of the same name wins.
// Groups are shared by name: removeCmd takes one command out, removeGroup
// the whole group (whoever registered its commands).

#include "acad/adesk.h"
#include "acad/errorstatus.h"

struct HINSTANCE__;

// Command flags.
constexpr Adesk::Int32 ACRX_CMD_MODAL = 0x00000000;
constexpr Adesk::Int32 ACRX_CMD_TRANSPARENT = 0x00000001;
constexpr Adesk::Int32 ACRX_CMD_USEPICKSET = 0x00000002;
constexpr Adesk::Int32 ACRX_CMD_REDRAW = 0x00000004;
constexpr Adesk::Int32 ACRX_CMD_NOPERSPECTIVE = 0x00000008;
constexpr Adesk::Int32 ACRX_CMD_NOMULTIPLE = 0x00000010;
constexpr Adesk::Int32 ACRX_CMD_NOTILEMODE = 0x00000020;
constexpr Adesk::Int32 ACRX_CMD_NOPAPERSPACE = 0x00000040;
constexpr Adesk::Int32 ACRX_CMD_NOINTERNALLOCK = 0x00004000;
constexpr Adesk::Int32 ACRX_CMD_SESSION = 0x00200000;

using AcRxFunctionPtr = void (*)();

class AcEdUIContext;

class AcEdCommand {
 public:
  virtual ~AcEdCommand() = default;
  virtual const ACHAR* globalName() const = 0;
  virtual const ACHAR* localName() const = 0;
  virtual const ACHAR* groupName() const = 0;
  virtual Adesk::Int32 commandFlags() const = 0;
  virtual AcRxFunctionPtr functionAddr() const = 0;
  virtual int functionCode() const = 0;
  virtual HINSTANCE__* resourceHandle() const = 0;
  virtual AcEdUIContext* UIContext() const = 0;
};

class AcEdCommandStack {
 public:
  virtual ~AcEdCommandStack() = default;
  // eDuplicateKey when the group already holds the global or local name,
  // eInvalidInput for a missing name or handler.
  virtual Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                       const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
                                       int fcode = -1, HINSTANCE__* hResourceHandle = nullptr,
                                       AcEdCommand** cmdPtrRet = nullptr) = 0;
  // eKeyNotFound when the group or the command is not there.
  virtual Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) = 0;
  virtual Acad::ErrorStatus removeGroup(const ACHAR* groupName) = 0;
  virtual AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName) = 0;
  virtual AcEdCommand* lookupLocalCmd(const ACHAR* cmdName) = 0;
  // By the rule above ("_" prefix = global name).
  virtual AcEdCommand* lookupCmd(const ACHAR* cmdName) = 0;
};

AcEdCommandStack* acedRegCmdsPtr();
#define acedRegCmds acedRegCmdsPtr()
