#include "widening_msg.h"

#include <memory>

#include "msg_table.h"

namespace {

// One table at a time, kept under the name it was built for: a file that
// did not open is remembered as an empty table and reported only once.
struct CachedTable {
    CString fileName;
    std::unique_ptr<CxMsg> table;
};

CachedTable& Cache()
{
    static CachedTable cache;
    return cache;
}

}  // namespace

CString GetWideningMsg(int context, unsigned int id)
{
    CString fileName;
    if (context == kWideningContext)
        fileName = kWideningMessageFile;
    else if (context == kBusStopContext)
        fileName = kBusStopMessageFile;
    CachedTable& cache = Cache();
    if (!cache.table || cache.fileName != fileName) {
        cache.table.reset();
        cache.table = std::make_unique<CxMsg>(fileName);
        cache.fileName = fileName;
    }
    return cache.table->Find(static_cast<int>(id));
}

void ForgetWideningMsg()
{
    Cache().table.reset();
    Cache().fileName.Empty();
}
