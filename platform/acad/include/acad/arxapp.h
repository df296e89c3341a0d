#pragma once
// The application-class form of a module's entry point.
//
//   class CMyApp : public AcRxArxApp {
//    public:
//     AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
//       AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);  // unlock, MDI aware, commands
//       ...
//       return rc;
//     }
//     static void c3d_Islands();       // command handler: group ## global name
//     static int ads_DtmDepth();       // LISP function: ads_ ## name
//   };
//   IMPLEMENT_ARX_ENTRYPOINT(CMyApp)                     // once per module
//   ACED_ARXCOMMAND_ENTRY_AUTO(CMyApp, c3d_, Islands, c3d_Islands, ACRX_CMD_TRANSPARENT, NULL)
//   ACED_ADSSYMBOL_ENTRY_AUTO(CMyApp, DtmDepth, false)
//
// A command row registers group "c3d_", global name "Islands", local name
// "c3d_Islands" and the handler CMyApp::c3d_Islands. The base class registers
// the rows at load and removes them one by one (group + global name) at
// unload, so a group shared with other modules keeps their commands; it
// defines the LISP rows in every drawing (function code = row position) and
// runs the row of the code the host reports on kInvkSubrMsg.

#include <vector>

#include "acad/adesk.h"
#include "acad/edcommand.h"
#include "acad/rxdlinkr.h"

class AcRxArxApp {
 public:
  struct CommandRow {
    const ACHAR* group;
    const ACHAR* globalName;
    const ACHAR* localName;
    Adesk::Int32 flags;
    AcRxFunctionPtr handler;
  };
  struct LispRow {
    const ACHAR* name;
    int (*handler)();
    bool registerFunction;  // acedRegFunc: called directly, not through the entry point
  };
  // The rows of one module (each module has its own, see IMPLEMENT_ARX_ENTRYPOINT).
  struct Tables {
    std::vector<CommandRow> commands;
    std::vector<LispRow> lisp;
  };

  virtual ~AcRxArxApp() = default;

  virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt);
  virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt);
  virtual AcRx::AppRetCode On_kLoadDwgMsg(void* pkt);
  virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt);
  virtual AcRx::AppRetCode On_kInvkSubrMsg(void* pkt);
  virtual AcRx::AppRetCode On_kEndMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kQuitMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSaveMsg(void*) { return AcRx::kRetOK; }
  virtual void RegisterServerComponents() {}

  AcRx::AppRetCode EntryPoint(AcRx::AppMsgCode msg, void* pkt);
  void* GetAppId() const { return appId_; }
  // Set by IMPLEMENT_ARX_ENTRYPOINT before any message.
  void SetTables(Tables* tables) { tables_ = tables; }

 private:
  void* appId_ = nullptr;
  Tables* tables_ = nullptr;
};

namespace vantor::arxapp {
// Defined by IMPLEMENT_ARX_ENTRYPOINT; hidden so that every module binds its own.
__attribute__((visibility("hidden"))) AcRxArxApp::Tables& moduleTables();

struct CommandRegistrar {
  CommandRegistrar(const AcRxArxApp::CommandRow& row) { moduleTables().commands.push_back(row); }
};
struct LispRegistrar {
  LispRegistrar(const AcRxArxApp::LispRow& row) { moduleTables().lisp.push_back(row); }
};
}  // namespace vantor::arxapp

#define VANTOR_ARX_CAT2(a, b) a##b
#define VANTOR_ARX_CAT(a, b) VANTOR_ARX_CAT2(a, b)
#define VANTOR_ARX_WIDE2(s) L##s
#define VANTOR_ARX_WIDE(s) VANTOR_ARX_WIDE2(s)
#define VANTOR_ARX_STR(x) VANTOR_ARX_WIDE(#x)

#define IMPLEMENT_ARX_ENTRYPOINT(classname)                                              \
  namespace vantor::arxapp {                                                             \
  AcRxArxApp::Tables& moduleTables() {                                                   \
    static AcRxArxApp::Tables tables;                                                    \
    return tables;                                                                       \
  }                                                                                      \
  }                                                                                      \
  static classname& vantorArxApp() {                                                     \
    static classname app;                                                                \
    app.SetTables(&vantor::arxapp::moduleTables());                                      \
    return app;                                                                          \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(    \
      AcRx::AppMsgCode msg, void* pkt) {                                                 \
    return vantorArxApp().EntryPoint(msg, pkt);                                          \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return 18; }

#define ACED_ARXCOMMAND_ENTRY_AUTO(classname, group, globCmd, locCmd, cmdFlags, UIContext)  \
  static vantor::arxapp::CommandRegistrar VANTOR_ARX_CAT(vantorCmdRow_, __LINE__)(          \
      AcRxArxApp::CommandRow{VANTOR_ARX_STR(group), VANTOR_ARX_STR(globCmd),                \
                             VANTOR_ARX_STR(locCmd), (cmdFlags), &classname::group##globCmd});

#define ACED_ADSSYMBOL_ENTRY_AUTO(classname, name, regFunc)                    \
  static vantor::arxapp::LispRegistrar VANTOR_ARX_CAT(vantorLispRow_, __LINE__)( \
      AcRxArxApp::LispRow{VANTOR_ARX_STR(name), &classname::ads_##name, (regFunc)});
#define ACED_ADSFUNCTION_ENTRY_AUTO(classname, name, regFunc) ACED_ADSSYMBOL_ENTRY_AUTO(classname, name, regFunc)
