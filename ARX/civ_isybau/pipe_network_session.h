#pragma once
// The ISYBAU plug-in's counted references to the running host's pipe and land
// objects, with a current network, parts list, pipe style and structure
// style. A missing object is reported by the result, never by an exception.

#include "code_tables.h"

#include "acad/gepnt3d.h"
#include "civil/aecc_interfaces.h"
#include "win/atlcom.h"
#include "win/mfc.h"

namespace isybau {

class CivilSession {
public:
    CivilSession();
    ~CivilSession();
    CivilSession(const CivilSession&) = delete;
    CivilSession& operator=(const CivilSession&) = delete;

    int Connect();
    int OpenDocument();
    int BindPipeCollections();
    int IsReady() const { return ready; }
    void ReleaseNetwork();
    void ReleaseDocumentObjects();
    int Disconnect();

    // Number of items; -1 when an item or name could not be read (the
    // readable names are appended all the same).
    int ListNetworkNames(CStringArray& names);
    int ListPipeStyleNames(CStringArray& names);
    int NetworkCount();
    int SelectNetworkAt(int index);
    int SelectNetwork(const wchar_t* name);
    int CreateNetwork(const wchar_t* name);
    int SelectPartsListAt(int index);
    int SelectPartsList(const wchar_t* name);
    // Number of styles; no style current when none has the name.
    int SelectPipeStyle(const wchar_t* name);
    int SelectStructureStyle(const wchar_t* name);
    int FindPipe(const wchar_t* name, IAeccPipe** pipe);
    int FindStructure(const wchar_t* name, IAeccStructure** structure);
    int FindPipeAtPoint(const double point[3], IAeccPipe** pipe);
    HRESULT ObjectFromId(LONG_PTR id, IDispatch** object);
    double DrawingScale();

    // A TIN surface from a point file "_<name>.txt" beside the drawing.
    // Empty when it was made with triangles, else the message saying what
    // was not made and why.
    CString CreateSurfaceFromPoints(const wchar_t* surfaceName, const wchar_t* layerName, const wchar_t* styleName,
                                    const AcGePoint3dArray* points);

    int connected = 0;
    CComPtr<IAcadApplication> acadApp;
    CComPtr<IAeccApplication> pipeApp;
    CComPtr<IAeccApplication> landApp;
    CComPtr<IAeccPipeNetworks> networks;
    CComPtr<IAeccPipeNetwork> network;
    CComPtr<IAeccPipes> pipes;
    CComPtr<IAeccStructures> structures;
    CComPtr<IAeccPartsLists> partsLists;
    CComPtr<IAeccPartsList> partsList;
    CComPtr<IAeccPipeSettingsRoot> pipeSettings;
    CComPtr<IAeccPartStyles> pipeStyles;
    CComPtr<IAeccPartStyles> structureStyles;
    CComPtr<IAeccPartStyles> pipeLabelStyles;
    CComPtr<IAeccPartStyles> structureLabelStyles;
    CComPtr<IAeccPartStyle> pipeStyle;
    CComPtr<IAeccPartStyle> structureStyle;
    CComPtr<IAeccSurfaces> surfaces;
    CComPtr<IAeccDatabase> landDatabase;
    int ready = 0;
    CComPtr<IAeccPipeDocument> pipeDocument;
    CComPtr<IAeccDocument> landDocument;
    CComPtr<IAeccSettingsRoot> settingsRoot;

private:
    template <class Item, class Collection>
    int ListNames(Collection* collection, CStringArray& names);
    int SelectStyle(IAeccPartStyles* styles, CComPtr<IAeccPartStyle>& current, const wchar_t* name);
    template <class Item, class Match>
    int FindInNetworks(Match match, Item** found);
};

// The per-category styles an import assigns.
class StyleTable {
public:
    void CollectStyles(IAeccPartStyles* pipeStyles, IAeccPartStyles* structureStyles);
    void CollectLabelStyles(IAeccPartStyles* pipeLabelStyles, IAeccPartStyles* structureLabelStyles);

    CComPtr<IAeccPartStyle> pipeStyleOf[kCategoryCount];
    CComPtr<IAeccPartStyle> structureStyleOf[kCategoryCount];
    LONG_PTR pipeLabelStyleIdOf[kCategoryCount] = {};
    LONG_PTR structureLabelStyleIdOf[kCategoryCount] = {};
};

// Joins the pipe's end (0 start, 1 end) to the structure and sets the
// structure's rim and sump again; 0 or the failing call's status.
HRESULT ConnectPipeEnd(IAeccPipe* pipe, IAeccStructure* structure, long end);
// The category of the pipe's style; 0 when unknown or unreadable.
int PipeStyleCategory(IAeccPipe* pipe);

// The point file: "%d %f %f %f" lines numbered from 1, zeros unsigned.
// Lines written; 0 without points or when the file cannot be opened.
int WritePointFile(const AcGePoint3dArray* points, const wchar_t* path);
// "<folder>\_" without doubling a final backslash.
CString PointFilePrefix(const wchar_t* folder);

}  // namespace isybau
