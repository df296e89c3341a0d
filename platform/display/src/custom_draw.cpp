/*
 * Lets applications add texts to a picture through C callbacks. An application lives in storage
 * its caller owns and is listed by address; the exported functions look it up in that list before
 * touching it. callCustomDraw walks the same list and hands each registered callback a context,
 * whose AddMText appends a text to the picture and returns an object that edits it in place.
 * Create must come before a callback can be registered, and the storage must stay where it is
 * until Destroy.
 */
#include "custom_draw.h"

#include "display/AeccCustomDraw.h"

#include "acad/text_lines.h"

#include "win/codepage.h"
#include "win/com_object.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace vantor::display::detail {

namespace {

struct Application {
    std::wstring name;
    AeccCustomDrawCallback callback = nullptr;
};
// Create builds the Application inside the caller's storage by placement new, so a member added
// here must still fit.
static_assert(sizeof(Application) <= sizeof(AeccCustomDrawApp::storage));

// Applications in order of creation; callbacks are called in that order.
std::vector<Application*>& applications()
{
    static std::vector<Application*> list;
    return list;
}

Application* applicationIn(AeccCustomDrawApp* app)
{
    // Only addresses are compared, so storage that was never initialised can be asked about
    // without reading it.
    if (!app)
        return nullptr;
    auto* candidate = reinterpret_cast<Application*>(app->storage);
    const auto& list = applications();
    return std::find(list.begin(), list.end(), candidate) != list.end() ? candidate : nullptr;
}

template <class I>
using Counted = win::ComObject<I>;

// A text of the picture, found by its position (the list may grow).
class DrawnText final : public Counted<IAeccCustomDrawText> {
public:
    DrawnText(gi::Picture& picture, std::size_t index) : picture_(picture), index_(index) {}
    HRESULT put_Color(long color) override
    {
        if (color < 0 || color > 256)
            return E_INVALIDARG;
        text().traits.color = static_cast<int>(color);
        return S_OK;
    }
    HRESULT put_Layer(BSTR layer) override
    {
        text().traits.layer = layer ? std::wstring(layer, SysStringLen(layer)) : std::wstring();
        return S_OK;
    }
    HRESULT put_Height(double height) override
    {
        // Written as a negation so that NaN is refused along with zero and negative heights.
        if (!(height > 0))
            return E_INVALIDARG;
        text().height = height;
        return S_OK;
    }
    HRESULT put_AttachmentPoint(long attachment) override
    {
        if (attachment < 1 || attachment > 9)
            return E_INVALIDARG;
        text().attachment = static_cast<int>(attachment);
        return S_OK;
    }

private:
    // Looked up at each call: a reference kept from an earlier one would dangle once the list
    // grows and moves its texts.
    gi::Text& text() { return picture_.texts[index_]; }
    gi::Picture& picture_;
    std::size_t index_;
};

class DrawContext final : public Counted<IAeccCustomDrawContext> {
public:
    explicit DrawContext(gi::WorldDraw& draw) : draw_(draw) {}
    HRESULT AddMText(VARIANT position, double width, BSTR text, IAeccCustomDrawText** made) override
    {
        if (!made)
            return E_POINTER;
        *made = nullptr;
        double xyz[3];
        if (!pointOf(position, xyz))
            return E_INVALIDARG;
        gi::Text t;
        t.position = AcGePoint3d(xyz[0], xyz[1], xyz[2]);
        t.width = width;
        t.height = width > 0 ? width : 1;
        t.attachment = 1; // top left, as a new multi-line text
        // Multi-line text contents: paragraphs (\P) and codes read, no line broken at a width.
        if (text)
            t.text = vantor::text::mtextShown(std::wstring_view(text, SysStringLen(text)), 1, 0);
        // The new text must be the last in the list, as its index is taken from the size
        // afterwards: the first text gives size 1 and index 0.
        draw_.text(std::move(t));
        *made = new DrawnText(draw_.picture(), draw_.picture().texts.size() - 1);
        return S_OK;
    }

private:
    static bool pointOf(const VARIANT& v, double xyz[3])
    {
        const VARIANT* value = (v.vt == (VT_BYREF | VT_VARIANT)) ? v.pvarVal : &v;
        if (!value || value->vt != (VT_ARRAY | VT_R8) || !value->parray)
            return false;
        // These starting values count as 0 elements (-1 - 0 + 1), so an array whose bounds cannot
        // be read is refused.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(value->parray, 1, &lower);
        SafeArrayGetUBound(value->parray, 1, &upper);
        if (upper - lower + 1 != 3)
            return false;
        // The lower bound need not be 0: an array running from 1 to 3 is read at 1, 2 and 3.
        for (LONG i = 0; i < 3; ++i) {
            LONG at = lower + i;
            SafeArrayGetElement(value->parray, &at, &xyz[i]);
        }
        return true;
    }
    gi::WorldDraw& draw_;
};

} // namespace

void callCustomDraw(std::int32_t kind, IDispatch* drawnObject, gi::WorldDraw& draw)
{
    // A callback may register or destroy applications: call a snapshot.
    std::vector<AeccCustomDrawCallback> callbacks;
    for (Application* app : applications())
        if (app->callback)
            callbacks.push_back(app->callback);
    for (AeccCustomDrawCallback callback : callbacks) {
        // Each callback starts from default traits, and the caller's are put back afterwards, so
        // no callback's settings reach the next one or the entities drawn later.
        gi::Traits saved = draw.traits();
        draw.traits() = gi::Traits{};
        DrawContext* context = new DrawContext(draw);
        std::int32_t k = kind;
        callback(&k, drawnObject, context);
        context->Release();
        draw.traits() = saved;
    }
}

} // namespace vantor::display::detail

using vantor::display::detail::Application;
using vantor::display::detail::applications;
using vantor::display::detail::applicationIn;

extern "C" void AeccCustomDrawAppCreate(AeccCustomDrawApp* app, const wchar_t* name)
{
    if (!app || applicationIn(app))
        return;
    // The list holds a pointer into the caller's storage and does not own it.
    applications().push_back(new (app->storage) Application{name ? name : L"", nullptr});
}

extern "C" void AeccCustomDrawAppDestroy(AeccCustomDrawApp* app)
{
    Application* a = applicationIn(app);
    if (!a)
        return;
    // Unlisted before it is destroyed, so the list holds no pointer to a dead object. The storage
    // itself is left to the caller.
    std::erase(applications(), a);
    a->~Application();
}

extern "C" bool AeccCustomDrawAppRegisterCallback(AeccCustomDrawApp* app, AeccCustomDrawCallback callback)
{
    Application* a = applicationIn(app);
    if (!a)
        return false;
    // One callback per application: a second registration replaces the first, and null has the
    // effect of unregistering.
    a->callback = callback;
    return true;
}

extern "C" void AeccCustomDrawAppUnregisterCallback(AeccCustomDrawApp* app)
{
    // The application stays listed and keeps its place in the calling order if it registers again.
    if (Application* a = applicationIn(app))
        a->callback = nullptr;
}
