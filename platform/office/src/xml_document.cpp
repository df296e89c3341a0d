// DOMDocument60 over pugixml, parsed under the platform's rules (platform/xml). Nodes made or
// removed by the caller live on in a hidden element of the same pugixml
// document (so they can be moved back in), which no query, list or save
// shows.
#include "office/msxml6.h"
#include "office/office_servers.h"

#include "win/codepage.h"
#include "win/com.h"
#include "win/com_object.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "win/text_file.h"
#include "win/replacing_file.h"

#include "xml/xml_reading.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::office {

namespace {

// Deeper documents are refused, as the host's parser does by default.
constexpr long kErrorNotFound = static_cast<long>(0x800C0006L);
// Codes that a refused load leaves in State::error; kErrorSyntax also stands for a document
// without a root element.
constexpr long kErrorSyntax = static_cast<long>(0xC00CE500L);
constexpr long kErrorDtdProhibited = static_cast<long>(0xC00CE5E0L);
constexpr long kErrorTooDeep = static_cast<long>(0xC00CE5E1L);

// Answered by every node object of this file, so that nodes handed back by
// the caller can be found in their document.
struct INodeCore;
constexpr IID kCoreIid = vantor::win::Guid("{6A7E0190-9C41-4B5A-8E2D-5F0C1B7A3D01}");

long& liveCount()
{
    static long count = 0;
    return count;
}

std::wstring wide(const char* utf8) { return vantor::win::Utf8ToWide(utf8 ? utf8 : ""); }
std::string narrow(BSTR text) { return text ? vantor::win::WideToUtf8(std::wstring_view(text, SysStringLen(text))) : std::string(); }

HRESULT textOut(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
}

// Turns what a caller passes as a value into UTF-8: the number 5 becomes "5". A value that cannot
// be converted becomes empty text, so the put methods then store an empty value rather than fail.
std::string variantText(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return narrow(v.bstrVal);
    VARIANT t;
    VariantInit(&t);
    std::string out;
    if (SUCCEEDED(VariantChangeType(&t, &v, 0, VT_BSTR)))
        out = narrow(t.bstrVal);
    VariantClear(&t);
    return out;
}

// Takes copies because both strings are lowered in place. The unsigned char parameter matters:
// tolower is undefined for negative values, which bytes above 7F have where char is signed.
bool equalNoCase(std::string a, std::string b)
{
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == b;
}

struct ParseError {
    long code = 0;
    std::wstring reason;
    std::wstring url;
    long line = 0;
    long position = 0;
};

// What the objects of one document share. They hold it by shared_ptr and it holds none of them, so
// it goes with the last one and no cycle keeps it alive.
struct State {
    // A load replaces the document; the ones before it stay until the
    // last object is released, so nodes the caller still holds stay valid.
    std::unique_ptr<pugi::xml_document> doc;
    std::vector<std::unique_ptr<pugi::xml_document>> retired;
    // Parent of the nodes that are outside the document as the caller sees it. It belongs to doc
    // and must be made anew whenever doc is replaced or reset.
    pugi::xml_node limbo;
    // Remembered and given back without effect on load, which has finished by the time it returns;
    // validate and resolve are stored in the same way. preserve does matter: it changes the
    // parsing options and the trimming in get_text.
    VARIANT_BOOL async = VARIANT_TRUE;
    VARIANT_BOOL validate = VARIANT_TRUE;
    VARIANT_BOOL resolve = VARIANT_FALSE;
    VARIANT_BOOL preserve = VARIANT_FALSE;
    ParseError error;
    // The encoding the document was loaded in, and whether its file began
    // with a byte-order mark: a save writes a wide encoding back as read.
    pugi::xml_encoding readIn = pugi::encoding_auto;
    bool marked = false;

    State() { clear(); }
    // Starts an empty document with its own limbo. The former one moves to retired, since pugixml
    // nodes point into their document's memory and would dangle if it were freed.
    void clear()
    {
        if (doc)
            retired.push_back(std::move(doc));
        doc = std::make_unique<pugi::xml_document>();
        makeLimbo();
    }
    void makeLimbo()
    {
        limbo = doc->append_child(pugi::node_element);
        limbo.set_name("vantor-detached");
    }
    // Climbs through the parents, so a node deep inside a removed subtree counts as detached too,
    // and so does limbo itself.
    bool detached(pugi::xml_node node) const
    {
        for (; node; node = node.parent())
            if (node == limbo)
                return true;
        return false;
    }
    // Moving keeps the node's memory, so other handles to it or its descendants stay valid. An
    // empty node comes back when pugixml refuses the move.
    pugi::xml_node park(pugi::xml_node node) { return limbo.append_move(node); }
};
using StatePtr = std::shared_ptr<State>;

// The node an object stands for: a node, or an attribute of an element.
struct INodeCore {
    StatePtr state;
    pugi::xml_node node;
    pugi::xml_attribute attribute;
};

IXMLDOMNode* wrap(const StatePtr& state, pugi::xml_node node);
IXMLDOMAttribute* wrapAttribute(const StatePtr& state, pugi::xml_attribute attribute);

// Passes a reference on to the caller, or releases it when there is nowhere to put it. A null node
// is a normal answer: S_FALSE with a null pointer. The cast goes down the class tree unchecked, so
// the node must really be of the kind Out names, as when get_documentElement passes an element.
template <class Out>
HRESULT handOut(IXMLDOMNode* node, Out** out)
{
    if (!out) {
        if (node)
            node->Release();
        return E_POINTER;
    }
    *out = static_cast<Out*>(node);
    return node ? S_OK : S_FALSE;
}

// Gives the pugixml handle behind an interface pointer, or null for a null pointer and for an
// object that does not answer kCoreIid. No reference is taken: the result lives as long as object
// and must not be released.
INodeCore* coreOf(IUnknown* object)
{
    void* core = nullptr;
    if (!object || FAILED(object->QueryInterface(kCoreIid, &core)))
        return nullptr;
    return static_cast<INodeCore*>(core);
}

// Counted while alive (tests check that references balance).
template <class I, class... Bases>
class Counted : public win::ComObject<I, Bases...> {
public:
    Counted() { ++liveCount(); }
    ~Counted() override { --liveCount(); }
};

// A snapshot: the nodes are collected when the list is made, so later insertions and removals do
// not change its length or order. The shared state keeps their document in memory.
class NodeList final : public Counted<IXMLDOMNodeList> {
public:
    NodeList(StatePtr state, std::vector<pugi::xml_node> nodes) : state_(std::move(state)), nodes_(std::move(nodes)) {}
    HRESULT get_item(long index, IXMLDOMNode** node) override
    {
        // An index out of range is no error: the answer is a null node with S_FALSE, which
        // nextNode relies on to signal the end.
        if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size())
            return handOut(nullptr, node);
        return handOut(wrap(state_, nodes_[index]), node);
    }
    HRESULT get_length(long* length) override
    {
        if (!length)
            return E_POINTER;
        *length = static_cast<long>(nodes_.size());
        return S_OK;
    }
    HRESULT nextNode(IXMLDOMNode** node) override
    {
        // The position is taken before it moves on. At the end it stays at the size, so further
        // calls keep answering null until reset.
        const long at = static_cast<long>(next_);
        if (next_ < nodes_.size())
            ++next_;
        return get_item(at, node);
    }
    HRESULT reset() override
    {
        next_ = 0;
        return S_OK;
    }

private:
    StatePtr state_;
    std::vector<pugi::xml_node> nodes_;
    std::size_t next_ = 0;
};

// Reads the element at each call, unlike NodeList, so added or removed attributes show at once and
// an index may then mean another attribute.
class AttributeMap final : public Counted<IXMLDOMNamedNodeMap> {
public:
    AttributeMap(StatePtr state, pugi::xml_node element) : state_(std::move(state)), element_(element) {}
    HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) override
    {
        const pugi::xml_attribute a = element_.attribute(narrow(name).c_str());
        return handOut(a ? wrapAttribute(state_, a) : nullptr, node);
    }
    HRESULT get_item(long index, IXMLDOMNode** node) override
    {
        long i = 0;
        for (pugi::xml_attribute a : element_.attributes())
            if (i++ == index)
                return handOut(wrapAttribute(state_, a), node);
        return handOut(nullptr, node);
    }
    HRESULT get_length(long* length) override
    {
        if (!length)
            return E_POINTER;
        *length = static_cast<long>(std::distance(element_.attributes_begin(), element_.attributes_end()));
        return S_OK;
    }

private:
    StatePtr state_;
    pugi::xml_node element_;
};

class ParseErrorObject final : public Counted<IXMLDOMParseError> {
public:
    explicit ParseErrorObject(ParseError error) : error_(std::move(error)) {}
    HRESULT get_errorCode(long* code) override { return number(error_.code, code); }
    HRESULT get_url(BSTR* url) override { return textOut(error_.url, url); }
    HRESULT get_reason(BSTR* reason) override
    {
        if (error_.code == 0) {
            if (reason)
                *reason = nullptr;
            return S_FALSE;
        }
        return textOut(error_.reason, reason);
    }
    HRESULT get_line(long* line) override { return number(error_.line, line); }
    HRESULT get_linepos(long* position) override { return number(error_.position, position); }

private:
    static HRESULT number(long value, long* out)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    ParseError error_;
};

// Descendant text in document order.
void collectText(pugi::xml_node node, std::string& out)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        out += node.value();
        return;
    }
    // Iterative: the depth of a changed document is not bounded.
    pugi::xml_node start = node;
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata)
            out += cur.value();
        // Goes down first, then to the next sibling, and climbs when there is none. For
        // <a><b>x</b>y</a> it enters b, takes x, climbs back to b, moves on to y, takes it, then
        // climbs to a, which is start, and stops. Stopping at start keeps the siblings of the
        // given node out.
        if (cur.type() == pugi::node_element && cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && !cur.next_sibling() && cur != start)
            cur = cur.parent();
        if (!cur || cur == start)
            break;
        cur = cur.next_sibling();
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Methods shared by the node kinds. An object stands for a node or for an attribute; in the second
// case node is empty, so attribute is tested before node is used. Changes go straight to the
// pugixml tree, so several objects for one node see the same content.
template <class I>
class NodeBase : public Counted<I, IXMLDOMNode>, public INodeCore {
public:
    NodeBase(StatePtr s, pugi::xml_node n, pugi::xml_attribute a = {}) : INodeCore{std::move(s), n, a} {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // A plain pointer is handed out against the usual COM rule, so coreOf should stay the one
        // place that asks for this id.
        if (iid == kCoreIid && object) {
            // Internal: no reference is handed out.
            *object = static_cast<INodeCore*>(this);
            return S_OK;
        }
        return Counted<I, IXMLDOMNode>::QueryInterface(iid, object);
    }

    HRESULT get_nodeName(BSTR* name) override
    {
        if (attribute)
            return textOut(wide(attribute.name()), name);
        switch (node.type()) {
        case pugi::node_pcdata: return textOut(L"#text", name);
        case pugi::node_cdata: return textOut(L"#cdata-section", name);
        case pugi::node_comment: return textOut(L"#comment", name);
        case pugi::node_document: return textOut(L"#document", name);
        default: return textOut(wide(node.name()), name);
        }
    }
    HRESULT get_nodeValue(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        VariantInit(value);
        // Elements and documents have no value of their own: the answer is VT_NULL with S_FALSE,
        // as distinct from the empty string that an empty text node or attribute gives.
        if (!attribute && (node.type() == pugi::node_element || node.type() == pugi::node_document)) {
            value->vt = VT_NULL;
            return S_FALSE;
        }
        value->vt = VT_BSTR;
        return textOut(wide(attribute ? attribute.value() : node.value()), &value->bstrVal);
    }
    HRESULT put_nodeValue(VARIANT value) override
    {
        if (attribute)
            return attribute.set_value(variantText(value).c_str()) ? S_OK : E_FAIL;
        if (node.type() == pugi::node_element || node.type() == pugi::node_document)
            return E_FAIL;
        return node.set_value(variantText(value).c_str()) ? S_OK : E_FAIL;
    }
    HRESULT get_nodeType(DOMNodeType* type) override
    {
        if (!type)
            return E_POINTER;
        if (attribute) {
            *type = NODE_ATTRIBUTE;
            return S_OK;
        }
        switch (node.type()) {
        case pugi::node_element: *type = NODE_ELEMENT; break;
        case pugi::node_pcdata: *type = NODE_TEXT; break;
        case pugi::node_cdata: *type = NODE_CDATA_SECTION; break;
        case pugi::node_comment: *type = NODE_COMMENT; break;
        case pugi::node_document: *type = NODE_DOCUMENT; break;
        case pugi::node_pi:
        case pugi::node_declaration: *type = NODE_PROCESSING_INSTRUCTION; break;
        case pugi::node_doctype: *type = NODE_DOCUMENT_TYPE; break;
        default: *type = NODE_INVALID;
        }
        return S_OK;
    }
    HRESULT get_parentNode(IXMLDOMNode** parent) override
    {
        // A node directly in limbo reports no parent, which is how a detached node looks to the
        // caller. Attributes report none either.
        const pugi::xml_node p = attribute ? pugi::xml_node() : node.parent();
        return handOut(p && p != state->limbo ? wrap(state, p) : nullptr, parent);
    }
    HRESULT get_childNodes(IXMLDOMNodeList** children) override
    {
        if (!children)
            return E_POINTER;
        *children = new NodeList(state, childList());
        return S_OK;
    }
    HRESULT get_firstChild(IXMLDOMNode** child) override
    {
        const auto list = childList();
        return handOut(list.empty() ? nullptr : wrap(state, list.front()), child);
    }
    HRESULT get_lastChild(IXMLDOMNode** child) override
    {
        // In the document limbo is the last pugixml child, so asking pugixml for last_child would
        // give the hidden element away.
        const auto list = childList();
        return handOut(list.empty() ? nullptr : wrap(state, list.back()), child);
    }
    HRESULT get_previousSibling(IXMLDOMNode** sibling) override
    {
        // Neighbours in limbo are unrelated leftovers, so a detached node is given no siblings. In
        // the document limbo may stand next to a node and is stepped over.
        pugi::xml_node s = attribute || state->detached(node) ? pugi::xml_node() : node.previous_sibling();
        if (s == state->limbo)
            s = s.previous_sibling();
        return handOut(s ? wrap(state, s) : nullptr, sibling);
    }
    HRESULT get_nextSibling(IXMLDOMNode** sibling) override
    {
        pugi::xml_node s = attribute || state->detached(node) ? pugi::xml_node() : node.next_sibling();
        if (s == state->limbo)
            s = s.next_sibling();
        return handOut(s ? wrap(state, s) : nullptr, sibling);
    }
    HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override
    {
        if (!attributes)
            return E_POINTER;
        if (attribute || node.type() != pugi::node_element) {
            *attributes = nullptr;
            return S_FALSE;
        }
        *attributes = new AttributeMap(state, node);
        return S_OK;
    }
    HRESULT insertBefore(IXMLDOMNode* newChild, VARIANT reference, IXMLDOMNode** inserted) override
    {
        pugi::xml_node before;
        // The reference may be left out, which means append: VT_EMPTY, VT_NULL, VT_ERROR (an
        // omitted optional argument) and a null object pointer all leave before empty. A reference
        // that is given must be a child of this node.
        if (reference.vt == VT_DISPATCH || reference.vt == VT_UNKNOWN) {
            INodeCore* ref = coreOf(reference.punkVal);
            if (reference.punkVal && (!ref || ref->attribute || ref->node.parent() != node))
                return E_INVALIDARG;
            if (ref)
                before = ref->node;
        } else if (reference.vt != VT_EMPTY && reference.vt != VT_NULL && reference.vt != VT_ERROR) {
            return E_INVALIDARG;
        }
        return place(newChild, before, inserted);
    }
    HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) override
    {
        INodeCore* core = coreOf(child);
        if (!core || core->state != state || core->attribute || core->node.parent() != node ||
            core->node == state->limbo)
            return E_INVALIDARG;
        // Nodes of a document from before a load share this State, but pugixml refuses to move
        // them into the current one and answers an empty node.
        const pugi::xml_node parked = state->park(core->node);
        if (!parked)
            return E_FAIL;
        core->node = parked;
        // The caller gets back the object it passed in, with one more reference, not a new
        // wrapper.
        if (removed) {
            child->AddRef();
            *removed = child;
        }
        return S_OK;
    }
    HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** appended) override
    {
        return place(newChild, pugi::xml_node(), appended);
    }
    HRESULT hasChildNodes(VARIANT_BOOL* has) override
    {
        if (!has)
            return E_POINTER;
        *has = childList().empty() ? VARIANT_FALSE : VARIANT_TRUE;
        return *has ? S_OK : S_FALSE;
    }
    HRESULT get_ownerDocument(IXMLDOMDocument** document) override
    {
        if (!document)
            return E_POINTER;
        if (!attribute && node.type() == pugi::node_document) {
            *document = nullptr;
            return S_FALSE;
        }
        return handOut(wrap(state, *state->doc), document);
    }
    HRESULT get_text(BSTR* text) override
    {
        std::string out;
        if (attribute)
            out = attribute.value();
        else if (node.type() == pugi::node_comment || node.type() == pugi::node_pi)
            out = node.value();
        else
            collectText(node, out);
        if (!state->preserve) {
            // Without preserved white space the text is trimmed, as the host's parser gives it.
            const auto first = std::find_if_not(out.begin(), out.end(), isSpace);
            // For text of white space alone, first is the end and last the beginning; the
            // comparison catches that and gives an empty string. Otherwise " a b " becomes "a b",
            // with the inner space kept.
            const auto last = std::find_if_not(out.rbegin(), out.rend(), isSpace).base();
            out = first < last ? std::string(first, last) : std::string();
        }
        return textOut(wide(out.c_str()), text);
    }
    HRESULT put_text(BSTR text) override
    {
        const std::string value = narrow(text);
        if (attribute)
            return attribute.set_value(value.c_str()) ? S_OK : E_FAIL;
        if (node.type() == pugi::node_document)
            return E_FAIL;
        if (node.type() != pugi::node_element)
            return node.set_value(value.c_str()) ? S_OK : E_FAIL;
        // The children are parked and not deleted, so objects the caller holds for them keep their
        // node. Moving the first child away makes the next one first, which moves the loop on.
        while (node.first_child())
            state->park(node.first_child());
        if (!value.empty())
            node.append_child(pugi::node_pcdata).set_value(value.c_str());
        return S_OK;
    }
    HRESULT selectNodes(BSTR query, IXMLDOMNodeList** nodes) override
    {
        if (!nodes)
            return E_POINTER;
        *nodes = nullptr;
        std::vector<pugi::xml_node> found;
        const HRESULT hr = select(query, found);
        if (FAILED(hr))
            return hr;
        *nodes = new NodeList(state, std::move(found));
        return S_OK;
    }
    HRESULT selectSingleNode(BSTR query, IXMLDOMNode** node) override
    {
        if (!node)
            return E_POINTER;
        *node = nullptr;
        std::vector<pugi::xml_node> found;
        const HRESULT hr = select(query, found);
        if (FAILED(hr))
            return hr;
        return handOut(found.empty() ? nullptr : wrap(state, found.front()), node);
    }

protected:
    // The children the caller sees (the hidden element left out).
    std::vector<pugi::xml_node> childList() const
    {
        std::vector<pugi::xml_node> list;
        if (attribute)
            return list;
        for (pugi::xml_node c : node.children())
            if (c != state->limbo)
                list.push_back(c);
        return list;
    }
    HRESULT select(BSTR query, std::vector<pugi::xml_node>& found)
    {
        if (attribute)
            return E_FAIL;
        try {
            const pugi::xpath_node_set set = node.select_nodes(narrow(query).c_str());
            for (const pugi::xpath_node& n : set) {
                if (n.attribute())
                    continue; // attribute results are not modelled
                // A query can reach limbo, since it is in the same tree: //item also finds a
                // removed item. Such nodes are left out, unless the query starts from a detached
                // node, whose own subtree is all in limbo.
                if (!state->detached(n.node()) || state->detached(node))
                    found.push_back(n.node());
            }
        } catch (const pugi::xpath_exception&) {
            return E_FAIL;
        }
        return S_OK;
    }
    // Shared end of insertBefore and appendChild. pugixml moves nodes within one document only, so
    // the node must come from the same State. A node already in the tree is taken from its old
    // place.
    HRESULT place(IXMLDOMNode* newChild, pugi::xml_node before, IXMLDOMNode** placed)
    {
        INodeCore* core = coreOf(newChild);
        if (!core || core->state != state)
            return E_INVALIDARG;
        if (attribute || core->attribute || core->node.type() == pugi::node_document ||
            core->node == state->limbo)
            return E_FAIL;
        if (node.type() == pugi::node_document) {
            // One document element only, and no text beside it.
            const pugi::xml_node_type t = core->node.type();
            if (t == pugi::node_pcdata || t == pugi::node_cdata)
                return E_FAIL;
            // The node being placed is not counted against itself, so the present document element
            // can be moved about among the comments beside it.
            if (t == pugi::node_element)
                for (pugi::xml_node c : childList())
                    if (c.type() == pugi::node_element && c != core->node)
                        return E_FAIL;
            // Without a reference the node goes before limbo and not after it, so limbo stays the
            // last child of the document.
            if (!before)
                before = state->limbo;
        }
        // Refused (an empty node) when the node would become its own descendant.
        const pugi::xml_node moved =
            before ? node.insert_move_before(core->node, before) : node.append_move(core->node);
        if (!moved)
            return E_FAIL;
        core->node = moved;
        if (placed) {
            newChild->AddRef();
            *placed = newChild;
        }
        return S_OK;
    }
};

class Element final : public NodeBase<IXMLDOMElement> {
public:
    using NodeBase::NodeBase;
    HRESULT get_tagName(BSTR* name) override { return textOut(wide(node.name()), name); }
    HRESULT getAttribute(BSTR name, VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        VariantInit(value);
        const pugi::xml_attribute a = node.attribute(narrow(name).c_str());
        if (!a) {
            value->vt = VT_NULL;
            return S_FALSE;
        }
        value->vt = VT_BSTR;
        return textOut(wide(a.value()), &value->bstrVal);
    }
    HRESULT setAttribute(BSTR name, VARIANT value) override
    {
        const std::string key = narrow(name);
        if (key.empty())
            return E_INVALIDARG;
        pugi::xml_attribute a = node.attribute(key.c_str());
        if (!a)
            a = node.append_attribute(key.c_str());
        return a.set_value(variantText(value).c_str()) ? S_OK : E_FAIL;
    }
    HRESULT removeAttribute(BSTR name) override
    {
        node.remove_attribute(narrow(name).c_str());
        return S_OK;
    }
    HRESULT getAttributeNode(BSTR name, IXMLDOMAttribute** attributeOut) override
    {
        const pugi::xml_attribute a = node.attribute(narrow(name).c_str());
        return handOut(a ? wrapAttribute(state, a) : nullptr, attributeOut);
    }
    HRESULT setAttributeNode(IXMLDOMAttribute* given, IXMLDOMAttribute** old) override
    {
        INodeCore* core = coreOf(given);
        if (!core || core->state != state || !core->attribute)
            return E_INVALIDARG;
        if (old)
            *old = nullptr;
        // Name and value are copied over to the element, since pugixml has no call that moves an
        // attribute from one element to another.
        const std::string name = core->attribute.name();
        const std::string value = core->attribute.value();
        pugi::xml_attribute existing = node.attribute(name.c_str());
        if (existing == core->attribute)
            return S_OK;
        if (existing) {
            // The copy must be taken before set_value below, or old would show the new value.
            // pugixml keeps attributes in elements only, hence the holder.
            if (old) {
                // The replaced attribute lives on, detached, for the caller.
                pugi::xml_node holder = state->limbo.append_child("attribute");
                *old = wrapAttribute(state, holder.append_copy(existing));
            }
            existing.set_value(value.c_str());
        } else {
            existing = node.append_attribute(name.c_str());
            existing.set_value(value.c_str());
        }
        // From here given stands for the element's own attribute, so a later put_value on it
        // changes the element.
        core->attribute = existing;
        return S_OK;
    }
};

class Attribute final : public NodeBase<IXMLDOMAttribute> {
public:
    using NodeBase::NodeBase;
    HRESULT get_name(BSTR* name) override { return textOut(wide(attribute.name()), name); }
    HRESULT get_value(VARIANT* value) override { return get_nodeValue(value); }
    HRESULT put_value(VARIANT value) override { return put_nodeValue(value); }
};

class Text final : public NodeBase<IXMLDOMText> {
public:
    using NodeBase::NodeBase;
};

class PlainNode final : public NodeBase<IXMLDOMNode> {
public:
    using NodeBase::NodeBase;
};

std::vector<char> readFile(const std::string& path, bool& ok)
{
    std::string bytes;
    ok = vantor::win::ReadRegularFile(path.c_str(), bytes);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// The encoding named in the declaration at the start of the text.
std::string declaredEncoding(const std::vector<char>& bytes)
{
    // The first 200 bytes are searched. They must begin with "<?xml" in single bytes, so a file
    // with a byte-order mark or in UTF-16 gives an empty name, and load then leaves the encoding
    // to be detected by the reader.
    const std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 200));
    if (head.rfind("<?xml", 0) != 0)
        return {};
    const std::size_t end = head.find("?>");
    const std::size_t at = head.find("encoding", 0);
    if (at == std::string::npos || at > end)
        return {};
    const std::size_t quote = head.find_first_of("\"'", at);
    if (quote == std::string::npos)
        return {};
    const std::size_t close = head.find(head[quote], quote + 1);
    return close == std::string::npos ? std::string() : head.substr(quote + 1, close - quote - 1);
}

bool isWide(pugi::xml_encoding encoding)
{
    return encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be ||
           encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be;
}

// The mark of a wide encoding, from the one table of marks.
std::string_view byteOrderMark(pugi::xml_encoding encoding)
{
    using vantor::win::TextEncoding;
    switch (encoding) {
    case pugi::encoding_utf16_le: return vantor::win::ByteOrderMarkBytes(TextEncoding::kUtf16Le);
    case pugi::encoding_utf16_be: return vantor::win::ByteOrderMarkBytes(TextEncoding::kUtf16Be);
    case pugi::encoding_utf32_le: return vantor::win::ByteOrderMarkBytes(TextEncoding::kUtf32Le);
    case pugi::encoding_utf32_be: return vantor::win::ByteOrderMarkBytes(TextEncoding::kUtf32Be);
    default: return vantor::win::ByteOrderMarkBytes(TextEncoding::kUtf8);
    }
}

void lineAndPosition(const std::vector<char>& text, std::ptrdiff_t offset, ParseError& error)
{
    error.line = 1;
    error.position = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.position = 1;
        } else {
            ++error.position;
        }
    }
}

// The document object: made by the class factory for a new State and by wrap for an existing one.
// Its node is the pugixml root, which load and refuse must take anew whenever they replace or
// reset the State's document.
class Document final : public NodeBase<IXMLDOMDocument> {
public:
    explicit Document(StatePtr s) : NodeBase(s, *s->doc) {}

    HRESULT get_documentElement(IXMLDOMElement** element) override
    {
        for (pugi::xml_node c : childList())
            if (c.type() == pugi::node_element)
                return handOut(wrap(state, c), element);
        return handOut(nullptr, element);
    }
    HRESULT createElement(BSTR tagName, IXMLDOMElement** element) override
    {
        const std::string name = narrow(tagName);
        if (!validName(name))
            return E_FAIL;
        // New nodes start in limbo and stay there until appendChild or insertBefore places them.
        pugi::xml_node made = state->limbo.append_child(name.c_str());
        return handOut(wrap(state, made), element);
    }
    HRESULT createTextNode(BSTR data, IXMLDOMText** text) override
    {
        pugi::xml_node made = state->limbo.append_child(pugi::node_pcdata);
        made.set_value(narrow(data).c_str());
        return handOut(wrap(state, made), text);
    }
    HRESULT createAttribute(BSTR name, IXMLDOMAttribute** made) override
    {
        const std::string key = narrow(name);
        if (!made)
            return E_POINTER;
        if (!validName(key))
            return E_FAIL;
        pugi::xml_node holder = state->limbo.append_child("attribute");
        *made = wrapAttribute(state, holder.append_attribute(key.c_str()));
        return S_OK;
    }
    HRESULT createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override
    {
        if (!node)
            return E_POINTER;
        *node = nullptr;
        if (SysStringLen(namespaceURI) != 0)
            return E_NOTIMPL; // namespaces are not modelled
        long kind = 0;
        if (type.vt == VT_BSTR) {
            // Names and numbers are both taken: "element", "Element" and the number 1 all make an
            // element. An unknown name leaves kind at 0, which the switch refuses.
            const std::string text = narrow(type.bstrVal);
            kind = equalNoCase(text, "element") ? NODE_ELEMENT
                   : equalNoCase(text, "attribute") ? NODE_ATTRIBUTE
                   : equalNoCase(text, "text") ? NODE_TEXT : 0;
        } else {
            VARIANT number;
            VariantInit(&number);
            if (FAILED(VariantChangeType(&number, &type, 0, VT_I4)))
                return E_INVALIDARG;
            kind = number.lVal;
        }
        switch (kind) {
        case NODE_ELEMENT: return createElement(name, reinterpret_cast<IXMLDOMElement**>(node));
        case NODE_ATTRIBUTE: return createAttribute(name, reinterpret_cast<IXMLDOMAttribute**>(node));
        case NODE_TEXT: return createTextNode(nullptr, reinterpret_cast<IXMLDOMText**>(node));
        default: return E_INVALIDARG;
        }
    }
    HRESULT get_parseError(IXMLDOMParseError** error) override
    {
        if (!error)
            return E_POINTER;
        *error = new ParseErrorObject(state->error);
        return S_OK;
    }
    HRESULT get_async(VARIANT_BOOL* v) override { return flag(state->async, v); }
    HRESULT put_async(VARIANT_BOOL v) override { return set(state->async, v); }
    HRESULT get_validateOnParse(VARIANT_BOOL* v) override { return flag(state->validate, v); }
    HRESULT put_validateOnParse(VARIANT_BOOL v) override { return set(state->validate, v); }
    // External definitions are never resolved, whatever is asked for.
    HRESULT get_resolveExternals(VARIANT_BOOL* v) override { return flag(state->resolve, v); }
    HRESULT put_resolveExternals(VARIANT_BOOL v) override { return set(state->resolve, v); }
    HRESULT get_preserveWhiteSpace(VARIANT_BOOL* v) override { return flag(state->preserve, v); }
    HRESULT put_preserveWhiteSpace(VARIANT_BOOL v) override { return set(state->preserve, v); }

    // Replaces the document from a file. A file that is missing or malformed is not a failed call:
    // refuse answers S_FALSE, done stays false and the details wait in get_parseError. A source
    // that is not a string is turned away before the present document is touched.
    HRESULT load(VARIANT source, VARIANT_BOOL* done) override
    {
        if (done)
            *done = VARIANT_FALSE;
        if (source.vt != VT_BSTR)
            return E_INVALIDARG;
        // The old document is put aside before the file is read, so a failed load leaves an empty
        // document and not the former one.
        state->clear();
        node = *state->doc;
        state->error = ParseError{};
        state->error.url.assign(source.bstrVal ? source.bstrVal : L"");
        state->readIn = pugi::encoding_auto;
        state->marked = false;
        bool ok = false;
        std::vector<char> bytes = readFile(vantor::win::NativePath(state->error.url), ok);
        if (!ok)
            return refuse(kErrorNotFound, L"The system cannot locate the object specified.");
        pugi::xml_encoding encoding = pugi::encoding_auto;
        // pugixml has no windows-1252, so the bytes are turned into UTF-8 first and that encoding
        // is forced: the euro sign, byte 80, becomes E2 82 AC. The declaration still names
        // windows-1252, and save uses that to convert back.
        if (equalNoCase(declaredEncoding(bytes), "windows-1252")) {
            const std::string utf8 =
                vantor::win::WideToUtf8(vantor::win::AnsiToWide(std::string_view(bytes.data(), bytes.size())));
            bytes.assign(utf8.begin(), utf8.end());
            encoding = pugi::encoding_utf8;
        }
        // The default options drop the declaration, comments and processing instructions. They are
        // asked for here so that save can write them back and find the encoding in the
        // declaration.
        unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype |
                           pugi::parse_comments | pugi::parse_pi;
        if (state->preserve)
            options |= pugi::parse_ws_pcdata;
        // The parser gets a document without limbo. Until makeLimbo or clear runs again,
        // state->limbo refers to a node that is gone, so nothing in between may park or list
        // nodes.
        state->doc->reset();
        node = *state->doc;
        const vantor::xml::ReadResult result =
            vantor::xml::readDocument(*state->doc, bytes.data(), bytes.size(), options, encoding);
        switch (result.error) {
        case vantor::xml::ReadError::None: break;
        case vantor::xml::ReadError::Syntax:
            // Only a syntax error brings a place with it; the other refusals leave line and
            // position at 0.
            lineAndPosition(bytes, result.offset, state->error);
            return refuse(kErrorSyntax, wide(result.description.c_str()));
        case vantor::xml::ReadError::NoRootElement: return refuse(kErrorSyntax, wide(result.description.c_str()));
        case vantor::xml::ReadError::DtdProhibited:
            return refuse(kErrorDtdProhibited, wide(result.description.c_str()));
        case vantor::xml::ReadError::TooDeep: return refuse(kErrorTooDeep, wide(result.description.c_str()));
        }
        state->makeLimbo();
        // Set on success. After a refusal readIn stays automatic and the document has no
        // declaration, so a save then writes UTF-8 without a mark.
        state->readIn = result.encoding;
        state->marked = vantor::win::ByteOrderMarkOf({bytes.data(), bytes.size()}).size > 0;
        if (done)
            *done = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT save(VARIANT destination) override
    {
        if (destination.vt != VT_BSTR)
            return E_INVALIDARG;
        std::ostringstream text;
        // The encoding is chosen in order: a wide one as read, then the one declared, then UTF-8.
        // A file read as UTF-8 but declared UTF-16 is therefore written in UTF-16, little-endian,
        // with a mark.
        const std::string declared = declaration();
        const bool latin1 = equalNoCase(declared, "ISO-8859-1");
        const bool utf16 = equalNoCase(declared, "UTF-16");
        // A file read in UTF-16 or UTF-32 goes back in it, byte order and mark as read.
        const bool wide = isWide(state->readIn);
        const pugi::xml_encoding encoding = wide     ? state->readIn
                                            : latin1 ? pugi::encoding_latin1
                                            : utf16  ? pugi::encoding_utf16_le
                                                     : pugi::encoding_utf8;
        // A node's print writes no mark: it goes before the first.
        if (wide ? state->marked : utf16)
            text << byteOrderMark(encoding);
        // childList leaves limbo out; printing the document itself would write the detached nodes
        // into the file. Raw format adds no indents or line breaks, so white space stays as it is
        // in the tree.
        for (pugi::xml_node c : childList())
            c.print(text, "", pugi::format_raw, encoding);
        std::string bytes = text.str();
        // The text was printed as UTF-8 because pugixml cannot write windows-1252. A document read
        // in a wide encoding is left in that, whatever it declares.
        if (!wide && equalNoCase(declared, "windows-1252"))
            bytes = vantor::win::WideToAnsi(vantor::win::Utf8ToWide(bytes));
        // Whole or not at all: a failed save keeps the older document.
        vantor::win::ReplacingFile out;
        if (!out.Open(destination.bstrVal ? destination.bstrVal : L"", false))
            return E_ACCESSDENIED;
        if (std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) != bytes.size() || !out.Commit())
            return E_FAIL;
        return S_OK;
    }

private:
    // A simple test, not the full XML rule: the first character may not be a digit, hyphen or
    // point, and white space, markup signs, quotes, = and / are refused anywhere. "a:b" passes;
    // "1a" and "a b" do not.
    static bool validName(const std::string& name)
    {
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.')
            return false;
        return name.find_first_of(" \t\r\n<>&\"'=/") == std::string::npos;
    }
    static HRESULT flag(VARIANT_BOOL value, VARIANT_BOOL* out)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    static HRESULT set(VARIANT_BOOL& value, VARIANT_BOOL given)
    {
        // Any value but zero becomes VARIANT_TRUE, which is -1, so a caller that passes 1 reads
        // back -1.
        value = given ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Empties the document and files the reason. url, line and position are left as they are, so
    // load must fill them in before calling. The S_FALSE given here becomes load's own result.
    HRESULT refuse(long code, const std::wstring& reason)
    {
        state->clear();
        node = *state->doc;
        state->error.code = code;
        state->error.reason = reason + L"\r\n";
        return S_FALSE;
    }
    std::string declaration() const
    {
        // The declaration counts when it is the first node. Otherwise the name is empty, and save
        // writes UTF-8 unless the file was read in a wide encoding.
        const pugi::xml_node first = state->doc->first_child();
        return first.type() == pugi::node_declaration ? first.attribute("encoding").value() : std::string();
    }
};

// Makes a new object at each call, so two objects may stand for the same node and comparing their
// pointers does not tell. The new object's first reference goes to the caller. A document node
// gives the State's current document.
IXMLDOMNode* wrap(const StatePtr& state, pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_document: return new Document(state);
    case pugi::node_element: return new Element(state, node);
    case pugi::node_pcdata: return new Text(state, node);
    default: return new PlainNode(state, node);
    }
}

IXMLDOMAttribute* wrapAttribute(const StatePtr& state, pugi::xml_attribute attribute)
{
    return new Attribute(state, pugi::xml_node(), attribute);
}

DWORD g_factoryCookie = 0;

} // namespace

void registerXmlDocuments()
{
    // The cookie is nonzero while the class is registered, so a second call does nothing.
    if (g_factoryCookie)
        return;
    IClassFactory* factory = vantor::win::MakeClassFactory([](REFIID iid, void** object) {
        // Each object created through the factory gets a State of its own, so separately created
        // documents share nothing.
        IXMLDOMDocument* doc = new Document(std::make_shared<State>());
        const HRESULT hr = doc->QueryInterface(iid, object);
        // Drops the reference from creation. QueryInterface has added the caller's; if it failed,
        // the object goes here.
        doc->Release();
        return hr;
    });
    CoRegisterClassObject(CLSID_DOMDocument60, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &g_factoryCookie);
    factory->Release();
    vantor::win::RegisterProgID(L"Msxml2.DOMDocument.6.0", CLSID_DOMDocument60);
}

void revokeXmlDocuments()
{
    if (!g_factoryCookie)
        return;
    CoRevokeClassObject(g_factoryCookie);
    g_factoryCookie = 0;
    vantor::win::UnregisterProgID(L"Msxml2.DOMDocument.6.0");
}

long liveXmlObjects()
{
    return liveCount();
}

} // namespace vantor::office
