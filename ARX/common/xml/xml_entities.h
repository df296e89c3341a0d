#pragma once
// The character references of the XML files the plug-ins read and write.

#include "win/mfc.h"

struct XmlEntity {
    wchar_t character;
    wchar_t reference[10];  // zero-padded
    int referenceLength;
};

class XmlEntityTable {
public:
    // The five references of XML: &amp; &quot; &apos; &lt; &gt;, in that order.
    XmlEntityTable();

    const XmlEntity* FindByChar(wchar_t character) const;
    // The first row whose whole reference text, semicolon included, stands at
    // position (a zero-terminated text).
    const XmlEntity* FindByReference(const wchar_t* position) const;
    // Unknown or unterminated references ("&amp" without ';') stay as written.
    CString DecodeReferences(const CString& text) const;
    CString EncodeReferences(const CString& text) const;

    CArray<XmlEntity, const XmlEntity&> rows;
};

// The plug-in's default table, built when the module loads.
extern XmlEntityTable XmlDefaultEntities;
