#include "civil_connection.h"

#include "civil_com_connection.h"
#include "message_table.h"

namespace civreb66 {

namespace {

// A new connection gives back all of one still held.
CivilComConnection& Connection()
{
    static CivilComConnection connection(L"AutoCAD.Application.18", CivilComConnection::Reconnect::Everything,
                                         &GetMessageText);
    return connection;
}

}  // namespace

int ConnectCivil() { return Connection().Connect(); }
int ReleaseCivil() { return Connection().Release(); }
IAeccDocument* CivilDocument() { return Connection().Document(); }
IAeccDatabase* CivilDatabase() { return Connection().Database(); }

}  // namespace civreb66
