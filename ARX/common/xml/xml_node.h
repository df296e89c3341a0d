#pragma once
// A small XML document model: a tree of named nodes with text values and
// attributes, written back as indented text and filled by a forgiving
// single-pass parser (the pipe part catalog, the legend definition files).

#include <cstddef>

#include "win/mfc.h"
#include "xml/xml_entities.h"

class XmlNode;

// Node kinds.
constexpr int kXmlElement = 0;
constexpr int kXmlComment = 2;
constexpr int kXmlCData = 3;

struct XmlOutputOptions {
    bool newLines = true;        // CR LF and tabs before every node
    bool encodeEntities = true;  // values through entities->EncodeReferences
    XmlEntityTable* entities = &XmlDefaultEntities;
    int indentDepth = 0;         // raised and lowered while GetXML runs
};

// Error codes of XmlParseInfo.
constexpr int kXmlErrorNotClosed = 1;        // "/" not followed by ">"
constexpr int kXmlErrorEndTag = 2;           // closing name without its end
constexpr int kXmlErrorMismatch = 3;         // closing tag of another element
constexpr int kXmlErrorAttribute = 4;        // attribute name without its end
constexpr int kXmlErrorTooDeep = 5;          // more nested elements than kXmlMaxDepth
constexpr int kXmlErrorTruncated = 6;        // the text ends inside a construct
constexpr int kXmlMaxDepth = 1000;

struct XmlParseInfo {
    bool trimValues = false;
    bool decodeEntities = true;
    XmlEntityTable* entities = &XmlDefaultEntities;
    wchar_t escapeChar = L'\\';  // 0: values are copied unchanged
    bool tolerateMismatch = false;
    // Only the first error is recorded; nothing resets it.
    bool errorOccurred = false;
    const wchar_t* errorPosition = nullptr;
    int errorCode = 0;
    CString errorText;
};

// The plug-in's defaults, set up when the module loads.
extern XmlOutputOptions XmlDefaultOptions;
extern XmlParseInfo XmlDefaultParseInfo;

class XmlAttr {
public:
    // Attributes come from a pool of slots (xml_pool.h); new and delete as usual.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    CString GetXML(const XmlOutputOptions* options) const;

    CString name;
    CString value;
    XmlNode* owner = nullptr;
};

class XmlNode {
public:
    XmlNode() = default;
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    // Nodes come from a pool of slots (xml_pool.h); new and delete as usual.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    // Deletes children and attributes; name, value, parent and kind stay.
    void Close();

    int GetChildCount() const;
    XmlNode* GetChild(int index) const;
    // Exact, case-sensitive; the first match.
    XmlNode* GetChildByName(const wchar_t* childName) const;
    XmlAttr* GetAttr(const wchar_t* attrName) const;
    // Null when there is no such attribute.
    const wchar_t* GetAttrValue(const wchar_t* attrName) const;
    XmlNode* AppendChild(const wchar_t* childName, const wchar_t* childValue = nullptr);
    XmlAttr* AppendAttr(const wchar_t* attrName, const wchar_t* attrValue);

    // The node and its subtree as XML text, without declaration or final line end.
    CString GetXML(XmlOutputOptions* options = &XmlDefaultOptions) const;

    // Fills the node from text (zero-terminated). Returns the position after
    // the element read, or null when the text holds no element or on an error,
    // which info records when it holds none yet.
    const wchar_t* Load(const wchar_t* text, XmlParseInfo* info = &XmlDefaultParseInfo);

    CString name;
    CString value;
    XmlNode* parent = nullptr;
    CTypedPtrArray<CPtrArray, XmlNode*> children;
    CTypedPtrArray<CPtrArray, XmlAttr*> attributes;
    int kind = kXmlElement;
};
