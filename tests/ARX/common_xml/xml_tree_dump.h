#pragma once
// A one-line picture of a node tree for tables of expected trees:
// name="value"[attr=value,...]{child,...}; the value only when not empty.
#include <string>

#include "xml/xml_node.h"

inline std::wstring DumpTree(const XmlNode& node)
{
    std::wstring out = node.name.GetString();
    if (!node.value.IsEmpty())
        out += L"=\"" + node.value.str() + L"\"";
    if (node.attributes.GetSize() > 0) {
        out += L"[";
        for (INT_PTR i = 0; i < node.attributes.GetSize(); ++i) {
            const XmlAttr* attr = node.attributes.GetAt(i);
            out += (i > 0 ? L"," : L"") + attr->name.str() + L"=" + attr->value.str();
        }
        out += L"]";
    }
    if (node.GetChildCount() > 0) {
        out += L"{";
        for (int i = 0; i < node.GetChildCount(); ++i)
            out += (i > 0 ? L"," : L"") + DumpTree(*node.GetChild(i));
        out += L"}";
    }
    return out;
}
