// The custom-draw module of the civil product. A plug-in loads the host
// module "AeccCustomDraw50" (acrxLoadModule; it loads while the civil layer
// runs) and calls the module's four functions, known on the host by their
// ordinals. Its callback is then called each time the host draws a TIN
// surface, with the surface's automation object and a draw context through
// which it adds multi-line texts to what is drawn.
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

#include <cstddef>
#include <cstdint>

// Draw kinds the module passes: 1 the plan display (the host's display and
// renderings of model space), 2 the model display.
inline constexpr std::int32_t kAeccCustomDrawPlan = 1;
inline constexpr std::int32_t kAeccCustomDrawModel = 2;

// A text the callback added: its look is set after it was made.
struct IAeccCustomDrawText : IDispatch {
  virtual HRESULT put_Color(long colorIndex) = 0;     // 1..255, 256 by layer
  virtual HRESULT put_Layer(BSTR layer) = 0;
  virtual HRESULT put_Height(double height) = 0;
  virtual HRESULT put_AttachmentPoint(long attachment) = 0;  // 1..9, 5 middle centre, 7 bottom left
 protected:
  ~IAeccCustomDrawText() = default;
};

struct IAeccCustomDrawContext : IDispatch {
  // position: a VARIANT holding an array of three doubles. Fails (a negative
  // code) for anything else.
  virtual HRESULT AddMText(VARIANT position, double width, BSTR text, IAeccCustomDrawText** made) = 0;
 protected:
  ~IAeccCustomDrawContext() = default;
};

VANTOR_UUID(IAeccCustomDrawText, "{6A7E0180-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCustomDrawContext, "{6A7E0181-9C41-4B5A-8E2D-5F0C1B7A3D01}");

// drawKind: one of the kinds above; drawnObject: the automation object of the
// drawn entity; drawContext: an IAeccCustomDrawContext.
typedef bool (*AeccCustomDrawCallback)(std::int32_t* drawKind, IDispatch* drawnObject, IDispatch* drawContext);

// The storage a plug-in keeps for the module's application object.
struct AeccCustomDrawApp {
  alignas(std::max_align_t) unsigned char storage[96];
};

extern "C" {
// Ordinal 103: makes the storage an application object of that name.
void AeccCustomDrawAppCreate(AeccCustomDrawApp* app, const wchar_t* name);
// Ordinal 104: destroys it (its callback is unregistered).
void AeccCustomDrawAppDestroy(AeccCustomDrawApp* app);
// Ordinal 123: registers the callback of the application (one per
// application; a second call replaces the first). False for a storage that
// holds no application object.
bool AeccCustomDrawAppRegisterCallback(AeccCustomDrawApp* app, AeccCustomDrawCallback callback);
// Ordinal 105: unregisters it.
void AeccCustomDrawAppUnregisterCallback(AeccCustomDrawApp* app);
}
