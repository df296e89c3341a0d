#include "xml/xml_node.h"

#include "xml/xml_space.h"

XmlOutputOptions XmlDefaultOptions;

namespace {

void AppendValue(CString& out, const CString& value, const XmlOutputOptions& options)
{
    if (options.encodeEntities && options.entities != nullptr && !IsXmlWhiteOnly(value))
        out += options.entities->EncodeReferences(value);
    else
        out += value;
}

void AppendAttrXML(CString& out, const XmlAttr& attr, const XmlOutputOptions& options)
{
    out += attr.name;
    out += L"=\"";
    AppendValue(out, attr.value, options);
    out += L"\" ";
}

void AppendLineStart(CString& out, int depth)
{
    out += L"\r\n";
    for (int i = 0; i < depth; ++i)
        out.AppendChar(L'\t');
}

}  // namespace

CString XmlAttr::GetXML(const XmlOutputOptions* options) const
{
    CString out;
    AppendAttrXML(out, *this, options != nullptr ? *options : XmlDefaultOptions);
    return out;
}

XmlNode::~XmlNode()
{
    Close();
}

void XmlNode::Close()
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        delete children.GetAt(i);
    children.RemoveAll();
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i)
        delete attributes.GetAt(i);
    attributes.RemoveAll();
}

int XmlNode::GetChildCount() const
{
    return static_cast<int>(children.GetSize());
}

XmlNode* XmlNode::GetChild(int index) const
{
    if (index < 0 || index >= children.GetSize())
        return nullptr;
    return children.GetAt(index);
}

XmlNode* XmlNode::GetChildByName(const wchar_t* childName) const
{
    if (childName == nullptr)
        return nullptr;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children.GetAt(i)->name == childName)
            return children.GetAt(i);
    return nullptr;
}

XmlAttr* XmlNode::GetAttr(const wchar_t* attrName) const
{
    if (attrName == nullptr)
        return nullptr;
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i)
        if (attributes.GetAt(i)->name == attrName)
            return attributes.GetAt(i);
    return nullptr;
}

const wchar_t* XmlNode::GetAttrValue(const wchar_t* attrName) const
{
    const XmlAttr* attr = GetAttr(attrName);
    return attr != nullptr ? attr->value.GetString() : nullptr;
}

XmlNode* XmlNode::AppendChild(const wchar_t* childName, const wchar_t* childValue)
{
    XmlNode* child = new XmlNode;
    child->name = childName != nullptr ? childName : L"";
    child->value = childValue != nullptr ? childValue : L"";
    child->parent = this;
    children.Add(child);
    return child;
}

XmlAttr* XmlNode::AppendAttr(const wchar_t* attrName, const wchar_t* attrValue)
{
    XmlAttr* attr = new XmlAttr;
    attr->name = attrName != nullptr ? attrName : L"";
    attr->value = attrValue != nullptr ? attrValue : L"";
    attr->owner = this;
    attributes.Add(attr);
    return attr;
}

CString XmlNode::GetXML(XmlOutputOptions* options) const
{
    XmlOutputOptions& o = options != nullptr ? *options : XmlDefaultOptions;
    CString out;
    AppendXML(out, o);
    return out;
}

// Appends to one output text rather than returning a text per node, so that
// deep trees are not copied once per level.
void XmlNode::AppendXML(CString& out, XmlOutputOptions& options) const
{
    if (options.newLines)
        AppendLineStart(out, options.indentDepth);
    if (kind == kXmlComment) {
        out += L"<!--";
        out += value;
        out += L"-->";
        return;
    }
    if (kind == kXmlCData) {
        out += L"<![CDATA[";
        out += value;
        out += L"]]>";
        return;
    }
    out.AppendChar(L'<');
    out += name;
    if (!attributes.IsEmpty()) {
        out.AppendChar(L' ');
        for (INT_PTR i = 0; i < attributes.GetSize(); ++i)
            AppendAttrXML(out, *attributes.GetAt(i), options);
    }
    const bool hasChildren = !children.IsEmpty();
    if (!hasChildren && value.IsEmpty()) {
        out += L"/>";
        return;
    }
    out.AppendChar(L'>');
    const bool indent = options.newLines && hasChildren;
    if (indent)
        ++options.indentDepth;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        children.GetAt(i)->AppendXML(out, options);
    if (!value.IsEmpty()) {
        if (indent)
            AppendLineStart(out, options.indentDepth);
        AppendValue(out, value, options);
    }
    if (indent)
        AppendLineStart(out, options.indentDepth - 1);
    out += L"</";
    out += name;
    out.AppendChar(L'>');
    if (indent)
        --options.indentDepth;
}
