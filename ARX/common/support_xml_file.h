#pragma once
// The product's XML support files that commands read and write back (legend
// definitions, the lanes' settings, the bus bays' vehicle types), all read
// one way: found where their name first stands on the support path,
// whatever stands there; refused unread when that is no file or when the
// file is larger than its kind holds; taken whole in the encoding of its
// byte-order mark or declaration (xml/xml_file_text.h). A file not read
// whole and as meant is never written back.

#include <string_view>

#include "win/mfc.h"
#include "xml/xml_file_text.h"

class XmlNode;

struct SupportXmlKind {
    const wchar_t* name;          // the file's name on the support path
    unsigned long long maxBytes;  // a larger file is refused unread
    const wchar_t* holds;         // what it is, for that refusal: "a legend definition"
};

// Why a file was not read whole and as meant (the first reason found).
enum class SupportXmlFault {
    kNone,
    kNotAFile,         // a folder, FIFO, socket, device or a link to no file stands at the name: not read
    kCannotOpen,       // the system refuses to open it: not read
    kTooLarge,         // more bytes than its kind holds: not read
    kEncodingNotRead,  // in an encoding none of the readers takes (EBCDIC): not read
    kEmpty,            // no byte, or white space only
    kNotAsDeclared,    // read, but not in the encoding it is in (XmlFileText::problem)
    kDoesNotParse,     // the parser stopped at an error, or found no element
};

struct SupportXmlFile {
    CString path;                 // where the name stands; empty when nowhere on the path
    XmlFileText text;             // its text (line ends as in the file) and the encoding it is in
    unsigned long long size = 0;  // its bytes, also of one too large
    SupportXmlFault fault = SupportXmlFault::kNone;
    CString reason;               // the fault in words ("not a file (a FIFO)", "empty", ...)

    bool Found() const { return !path.IsEmpty(); }
    // Whether its text was read, as meant or not.
    bool Read() const;
    bool Writable() const { return Found() && fault == SupportXmlFault::kNone; }
};

SupportXmlFile ReadSupportXmlFile(const SupportXmlKind& kind);

// Parses the file's text (CR LF taken as LF) into root, which keeps what the
// parser built. A text that does not parse, or holds no element, gives the
// file kDoesNotParse (unless it has a fault already) and the reason: the
// parser's error with its line and column. Whether it parsed.
bool ParseSupportXml(SupportXmlFile& file, XmlNode& root);

// Writes text over the file where it was read, in the encoding it was read
// in (lossy as XmlWideToFile), whole or not at all; a link standing there is
// replaced, never written through. A file not read whole and as meant is
// never written. False with the reason in *failure.
bool WriteSupportXmlFile(const SupportXmlFile& file, std::wstring_view text, CString* failure,
                         bool* lossy = nullptr);
