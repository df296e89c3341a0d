/*
 * Finds message texts by id, from a replaceable global function or else a built-in switch, and
 * pairs both for callers that need a format.
 */
#include "reb/reader_messages.h"

#include "checked_format.h"

namespace reb {

namespace {

MessageTextSource g_source = nullptr;

CString BuiltInText(int id)
{
    switch (id) {
    case kMessageUnknownTriangleReference:
        return L"Dreieck %d hat eine unbekannte Punktreferenz %s";
    case kMessageUnknownBreaklineReference:
        return L"Bruchkante (Zeile %d) hat eine unbekannte Punktreferenz %s";
    // An unknown id gives an empty text, which ReaderMessageFormat then hands to CheckedFormat as
    // the built-in one.
    default:
        return CString();
    }
}

}  // namespace

void SetMessageTextSource(MessageTextSource source)
{
    g_source = source;
}

CString ReaderMessageText(int id)
{
    return g_source ? g_source(id) : BuiltInText(id);
}

CString ReaderMessageFormat(int id)
{
    const CString text = ReaderMessageText(id);
    const CString builtIn = BuiltInText(id);
    return CheckedFormat(text, builtIn);
}

}  // namespace reb
