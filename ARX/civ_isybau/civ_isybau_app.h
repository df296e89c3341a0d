#pragma once
// The frame of the ISYBAU plug-in: application class, command table and the
// command bodies.

#include "acad/arxapp.h"

class CKELUA_civ_isybauApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;

    static void civ_isybau8_civ_isybau_importk();
    static void civ_isybau8_civ_isybau_exportk();
    static void civ_isybau8_civ_isybau_importlk();
    static void civ_isybau8_civ_isybau_exportlk();
    static void civ_isybau8_civ_isybau_importh();
};

class CWnd;

namespace isybau {

constexpr const wchar_t* kCommandGroup = L"civ_isybau8";

// The current document locked for writing for one scope, whatever ends it.
class DocumentLock {
public:
    DocumentLock();
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

private:
    bool locked_ = false;
};

CWnd* MainWindow();

void ImportK();
void ExportK();
void ImportLk();
void ExportLk();
void ImportH();

}  // namespace isybau
