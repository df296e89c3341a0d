#include "connection.h"

#include "acad/arxapp.h"

// The library registers no commands, classes or LISP functions; the frame
// only starts and ends the connection state.
class CCIV_LIB8App : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
        civlib::ResetConnectionOnLoad();
        return rc;
    }
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
        civlib::CloseConnectionOnUnload();
        return rc;
    }
};

IMPLEMENT_ARX_ENTRYPOINT(CCIV_LIB8App)
