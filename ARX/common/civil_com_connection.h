#pragma once
// A plug-in's own connection to the civil application through the host's
// automation interface, opened by each command and closed at its end (no use
// count). Each plug-in holds one, naming the host it asks for.

#include "civil/aecc_interfaces.h"
#include "win/cstring.h"

class CivilComConnection {
public:
    // What a new connection gives back of one still held: only the host
    // application, or every interface.
    enum class Reconnect { HostOnly, Everything };
    using MessageText = CString (*)(int);

    // hostProgId: a program id, or a class id in braces. text: the plug-in's
    // message texts for the failure boxes.
    CivilComConnection(const wchar_t* hostProgId, Reconnect reconnect, MessageText text)
        : m_hostProgId(hostProgId), m_reconnect(reconnect), m_text(text)
    {
    }
    CivilComConnection(const CivilComConnection&) = delete;
    CivilComConnection& operator=(const CivilComConnection&) = delete;

    // 1 when connected and the database lists sites; 0 after a failure,
    // shown in a message box (message 1: no host, 2: no civil database).
    int Connect();
    // 0 when nothing was held; else gives every interface back and returns 1.
    int Release();
    // Clears the interfaces without giving them back (at load).
    void Forget();

    // The open connection's document and land database (null when closed).
    IAeccDocument* Document() const { return m_civilDocument; }
    IAeccDatabase* Database() const { return m_civilDatabase; }

private:
    void ReleaseAll();
    int Fail(int message);

    const wchar_t* m_hostProgId;
    Reconnect m_reconnect;
    MessageText m_text;
    IAcadApplication* m_acadApplication = nullptr;
    IDispatch* m_civilApplicationObject = nullptr;
    IAeccApplication* m_civilApplication = nullptr;
    IAeccDocument* m_activeDocumentObject = nullptr;
    IAeccDocument* m_civilDocument = nullptr;
    IAeccDatabase* m_databaseObject = nullptr;
    IAeccDatabase* m_civilDatabase = nullptr;
};
