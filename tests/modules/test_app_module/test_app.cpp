// Test plug-in in the application-class form: a command table in the shared
// group "VTEST_", LISP functions defined per drawing, and a print of every
// message so tests can follow the frame.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "acad/aced.h"
#include "acad/arx.h"
#include "win/replacing_file.h"

class CTestApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
    acutPrintf(L"[app init]");
    return rc;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acutPrintf(L"[app unload]");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
  AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override {
    acutPrintf(L"[app load dwg]");
    return AcRxArxApp::On_kLoadDwgMsg(pkt);
  }
  AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt) override {
    acutPrintf(L"[app unload dwg]");
    return AcRxArxApp::On_kUnloadDwgMsg(pkt);
  }
  // Names how many entities the drawing being saved holds in model space.
  AcRx::AppRetCode On_kSaveMsg(void* pkt) override {
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    size_t entities = 0;
    if (db && acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
      entities = space->entityIds().size();
      space->close();
    }
    acutPrintf(L"[app save %d]", static_cast<int>(entities));
    return AcRxArxApp::On_kSaveMsg(pkt);
  }

  // Asks for a text and prints it back.
  static void VTEST_Echo() {
    ACHAR text[133];
    if (acedGetString(1, L"\nText: ", text) == RTNORM) acutPrintf(L"\nEcho: %s", text);
  }

  // Prints the document context it runs in.
  static void VTEST_Context() {
    AcApDocument* doc = acDocManager->curDocument();
    acutPrintf(L"\ncontext: %s, lock %d", acDocManager->isApplicationContext() ? L"application" : L"document",
               doc ? static_cast<int>(doc->myLockMode()) : -1);
  }

  // Looks a file up on the support path.
  static void VTEST_Find() {
    ACHAR name[133];
    ACHAR path[1024];
    if (acedGetString(1, L"\nFile: ", name) != RTNORM) return;
    if (acedFindFile(name, path, 1024) == RTNORM) acutPrintf(L"\nFound: %s", path);
    else acutPrintf(L"\nNot found: %s", name);
  }

  // Asks for two points and draws a line between them in model space.
  static void VTEST_Line() {
    ads_point from, to;
    if (acedGetPoint(nullptr, L"\nFrom point: ", from) != RTNORM) return;
    if (acedGetPoint(from, L"\nTo point: ", to) != RTNORM) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
    auto* line = new AcDbLine(AcGePoint3d(from[0], from[1], from[2]), AcGePoint3d(to[0], to[1], to[2]));
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, line) == Acad::eOk) {
      ACHAR handle[20];
      id.handle().getIntoAsciiBuffer(handle, 20);
      acutPrintf(L"\nLine %s drawn.", handle);
      line->close();
    } else {
      delete line;
    }
    space->close();
  }

  // Works for the given number of seconds: a long command to interrupt.
  static void VTEST_Wait() {
    double seconds = 0;
    if (acedGetReal(L"\nSeconds: ", &seconds) != RTNORM) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    acutPrintf(L"\nWaited.");
  }

  // Starts writing the named file as every writer does, beside it, then
  // works for the given seconds: a write to interrupt.
  static void VTEST_SlowWrite() {
    ACHAR name[1024];
    double seconds = 0;
    if (acedGetString(1, L"\nFile: ", name, 1024) != RTNORM || acedGetReal(L"\nSeconds: ", &seconds) != RTNORM) return;
    vantor::win::ReplacingFile file;
    if (!file.Open(name, false) || !file.Write("begun\n", 6)) return;
    acutPrintf(L"\nWriting.");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    file.Commit();
  }

  // Puts the bytes of one file where another is, as another program does
  // while a drawing is open: "Replace" renames a copy over the target (a new
  // file there), "Rewrite" writes the bytes into the target itself (the same
  // file, changed).
  static void VTEST_PutFile() {
    ACHAR source[1024], target[1024], how[64];
    if (acedGetString(1, L"\nSource: ", source, 1024) != RTNORM ||
        acedGetString(1, L"\nTarget: ", target, 1024) != RTNORM ||
        acedGetString(0, L"\nReplace or Rewrite: ", how, 64) != RTNORM)
      return;
    const std::filesystem::path from(source), to(target);
    std::error_code ec;
    if (std::wstring(how) == L"Rewrite") {
      std::FILE* in = std::fopen(from.c_str(), "rb");
      std::FILE* out = std::fopen(to.c_str(), "r+b");
      char buffer[4096];
      size_t n = 0;
      while (in && out && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
      if (out) std::fclose(out);
      if (in) std::fclose(in);
    } else {
      const std::filesystem::path copy = to.string() + ".other";
      std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing, ec);
      std::filesystem::rename(copy, to, ec);
    }
    acutPrintf(L"\nPut %ls.", how);
  }

  // (TestSum 1 2.5 ...) -> the sum of its numeric arguments.
  static int ads_TestSum() {
    double sum = 0;
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) {
      if (rb->restype == RTREAL) sum += rb->resval.rreal;
      else if (rb->restype == RTSHORT) sum += rb->resval.rint;
      else if (rb->restype == RTLONG) sum += rb->resval.rlong;
      else {
        acutPrintf(L"\nTestSum takes numbers.");
        return acedRetNil();
      }
    }
    return acedRetReal(sum);
  }

  // (TestArgs ...) -> its arguments as a list, so tests see what the reader made.
  static int ads_TestArgs() { return acedRetList(acedGetArgs()); }
};

IMPLEMENT_ARX_ENTRYPOINT(CTestApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, Echo, VTestEcho, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, Context, VTestContext, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, Find, VTestFind, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, Line, VTestLine, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, Wait, VTestWait, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, SlowWrite, VTestSlowWrite, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, VTEST_, PutFile, VTestPutFile, ACRX_CMD_MODAL, NULL)
ACED_ADSSYMBOL_ENTRY_AUTO(CTestApp, TestSum, false)
ACED_ADSSYMBOL_ENTRY_AUTO(CTestApp, TestArgs, true)
