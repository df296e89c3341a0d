#include "civil_connection.h"

#include "civil_com_connection.h"
#include "message_table.h"

namespace civreb {

namespace {

// A new connection gives back only the host application of one still held.
CivilComConnection& Connection()
{
    static CivilComConnection connection(L"AutoCAD.Application", CivilComConnection::Reconnect::HostOnly,
                                         &GetMessageText);
    return connection;
}

}  // namespace

int ConnectCivil() { return Connection().Connect(); }
int ReleaseCivil() { return Connection().Release(); }
void ForgetCivil() { Connection().Forget(); }
IAeccDocument* CivilDocument() { return Connection().Document(); }
IAeccDatabase* CivilDatabase() { return Connection().Database(); }

}  // namespace civreb
