// The XML document object model (DOMDocument60), created in process:
//
//   IXMLDOMDocument* doc;
//   CoCreateInstance(__uuidof(DOMDocument60), NULL, CLSCTX_INPROC_SERVER,
//                    __uuidof(IXMLDOMDocument), (void**)&doc);
//
// The host registers it (vantor::office::registerXmlDocuments). Documents
// with a document type declaration are refused ("DTD is prohibited"), so no
// entity, external or internal, is ever read; documents nested deeper than
// 256 elements are refused as well.
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

typedef enum tagDOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
} DOMNodeType;

struct IXMLDOMNode;
struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMText;

struct IXMLDOMNodeList : IDispatch {
  virtual HRESULT get_item(long index, IXMLDOMNode** node) = 0;  // S_FALSE and null past the end
  virtual HRESULT get_length(long* length) = 0;
  virtual HRESULT nextNode(IXMLDOMNode** node) = 0;
  virtual HRESULT reset() = 0;
 protected:
  ~IXMLDOMNodeList() = default;
};

struct IXMLDOMNamedNodeMap : IDispatch {
  virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) = 0;
  virtual HRESULT get_item(long index, IXMLDOMNode** node) = 0;
  virtual HRESULT get_length(long* length) = 0;
 protected:
  ~IXMLDOMNamedNodeMap() = default;
};

struct IXMLDOMParseError : IDispatch {
  virtual HRESULT get_errorCode(long* code) = 0;  // 0 after a good load
  virtual HRESULT get_url(BSTR* url) = 0;
  virtual HRESULT get_reason(BSTR* reason) = 0;
  virtual HRESULT get_line(long* line) = 0;
  virtual HRESULT get_linepos(long* position) = 0;
 protected:
  ~IXMLDOMParseError() = default;
};

struct IXMLDOMNode : IDispatch {
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;  // VT_NULL for elements and documents
  virtual HRESULT put_nodeValue(VARIANT value) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
  virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_lastChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_previousSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
  // reference: VT_DISPATCH/VT_UNKNOWN node to insert before, or empty/null
  // to append.
  virtual HRESULT insertBefore(IXMLDOMNode* newChild, VARIANT reference, IXMLDOMNode** inserted) = 0;
  virtual HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) = 0;
  virtual HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** appended) = 0;
  virtual HRESULT hasChildNodes(VARIANT_BOOL* has) = 0;
  virtual HRESULT get_ownerDocument(IXMLDOMDocument** document) = 0;
  // The text of the node and its descendants; put replaces the children by
  // one text.
  virtual HRESULT get_text(BSTR* text) = 0;
  virtual HRESULT put_text(BSTR text) = 0;
  // XPath; selectSingleNode answers S_FALSE and null when nothing matches.
  virtual HRESULT selectNodes(BSTR query, IXMLDOMNodeList** nodes) = 0;
  virtual HRESULT selectSingleNode(BSTR query, IXMLDOMNode** node) = 0;
 protected:
  ~IXMLDOMNode() = default;
};

struct IXMLDOMAttribute : IXMLDOMNode {
  virtual HRESULT get_name(BSTR* name) = 0;
  virtual HRESULT get_value(VARIANT* value) = 0;
  virtual HRESULT put_value(VARIANT value) = 0;
 protected:
  ~IXMLDOMAttribute() = default;
};

struct IXMLDOMText : IXMLDOMNode {
 protected:
  ~IXMLDOMText() = default;
};

struct IXMLDOMElement : IXMLDOMNode {
  virtual HRESULT get_tagName(BSTR* name) = 0;
  // VT_BSTR, or VT_NULL and S_FALSE when the element has no such attribute.
  virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;
  virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;
  virtual HRESULT removeAttribute(BSTR name) = 0;
  virtual HRESULT getAttributeNode(BSTR name, IXMLDOMAttribute** attribute) = 0;
  // Puts the attribute on the element (one of that name is replaced and
  // handed back in old, else old is null).
  virtual HRESULT setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** old) = 0;
 protected:
  ~IXMLDOMElement() = default;
};

struct IXMLDOMDocument : IXMLDOMNode {
  virtual HRESULT get_documentElement(IXMLDOMElement** element) = 0;
  virtual HRESULT createElement(BSTR tagName, IXMLDOMElement** element) = 0;
  virtual HRESULT createTextNode(BSTR data, IXMLDOMText** text) = 0;
  virtual HRESULT createAttribute(BSTR name, IXMLDOMAttribute** attribute) = 0;
  // type: NODE_ELEMENT, NODE_ATTRIBUTE or NODE_TEXT as a number (or
  // "element", "attribute", "text"); namespaceURI must be empty.
  virtual HRESULT createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) = 0;
  virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
  // Loading is always synchronous; the setting is kept for callers.
  virtual HRESULT get_async(VARIANT_BOOL* async) = 0;
  virtual HRESULT put_async(VARIANT_BOOL async) = 0;
  // source: a file path (VT_BSTR). VARIANT_TRUE on success; otherwise
  // S_FALSE, VARIANT_FALSE, an empty document and the parse error.
  virtual HRESULT load(VARIANT source, VARIANT_BOOL* done) = 0;
  // destination: a file path (VT_BSTR), written in the encoding of the
  // document's declaration (UTF-8 without one).
  virtual HRESULT save(VARIANT destination) = 0;
  virtual HRESULT get_validateOnParse(VARIANT_BOOL* validate) = 0;
  virtual HRESULT put_validateOnParse(VARIANT_BOOL validate) = 0;
  virtual HRESULT get_resolveExternals(VARIANT_BOOL* resolve) = 0;
  virtual HRESULT put_resolveExternals(VARIANT_BOOL resolve) = 0;
  virtual HRESULT get_preserveWhiteSpace(VARIANT_BOOL* preserve) = 0;
  virtual HRESULT put_preserveWhiteSpace(VARIANT_BOOL preserve) = 0;
 protected:
  ~IXMLDOMDocument() = default;
};

struct DOMDocument60;

VANTOR_UUID(IXMLDOMNode, "{2933BF80-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMDocument, "{2933BF81-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMNodeList, "{2933BF82-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMNamedNodeMap, "{2933BF83-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMAttribute, "{2933BF85-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMElement, "{2933BF86-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMText, "{2933BF87-7B36-11D2-B20E-00C04F983E60}");
VANTOR_UUID(IXMLDOMParseError, "{3EFAA426-272F-11D2-836F-0000F87A7782}");
VANTOR_UUID(DOMDocument60, "{88D96A05-F192-11D4-A65F-0040963251E5}");

inline constexpr IID IID_IXMLDOMDocument = __uuidof(IXMLDOMDocument);
inline constexpr IID IID_IXMLDOMElement = __uuidof(IXMLDOMElement);
inline constexpr IID IID_IXMLDOMNode = __uuidof(IXMLDOMNode);
inline constexpr CLSID CLSID_DOMDocument60 = __uuidof(DOMDocument60);
