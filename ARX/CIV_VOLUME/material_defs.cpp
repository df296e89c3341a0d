/*
 * Cuts the definition string into ever smaller pieces, materials, then parts, then words, and
 * builds a run's positions from them. ParseMaterialDefs drives the other functions: a material's
 * first part gives its name and, for 21.033, its thickness, and the later parts give its shapes or
 * surfaces. An unusable kind or a missing role costs only that entry, while an unusable thickness
 * ends the parse with false.
 */
#include "material_defs.h"

#include <cmath>

#include "acad/acutads.h"
#include "cell_editors.h"
#include "checked_format.h"
#include "stored_number.h"
#include "volume_frame.h"
#include "volume_msg.h"

void SplitMaterials(const CString& text, CStringArray& materials)
{
    SplitTokens(text, L";", materials);
    // The token dropped is whatever follows the last ";", so a text without its closing ";" loses
    // a material: "A;B;" gives A and B, but "A;B" gives only A.
    if (materials.GetSize() > 0)
        materials.RemoveAt(materials.GetSize() - 1);
}

void SplitMaterialParts(const CString& material, CStringArray& parts)
{
    SplitTokens(material, L"=", parts);
}

void ParseMaterialPart(const CString& part, MaterialPart& result)
{
    CStringArray words;
    SplitTokens(part, L" ", words);
    const int count = static_cast<int>(words.GetSize());
    // The last markers count: a name may hold the same words.
    int kindMark = -1;
    int attrMark = -1;
    for (int i = 0; i < count; ++i) {
        if (words[i] == L"*t")
            kindMark = i;
        else if (words[i] == L"*attr")
            attrMark = i;
    }
    // For "Clay fill *t 2 *attr 0" the marks stand at 2 and 4, so the name is "Clay fill", the
    // kind "2" and the one attribute "0". Without "*t" the name runs up to "*attr", and without
    // either mark it takes every word.
    const int nameEnd = kindMark >= 0 ? kindMark : (attrMark >= 0 ? attrMark : count);
    result.name.Empty();
    for (int i = 0; i < nameEnd; ++i) {
        if (i > 0)
            result.name += L" ";
        result.name += words[i];
    }
    result.kind = kindMark >= 0 && kindMark + 1 < count ? words[kindMark + 1] : CString();
    result.attributes.RemoveAll();
    if (attrMark >= 0)
        for (int i = attrMark + 1; i < count; ++i)
            result.attributes.Add(words[i]);
}

bool StoredEntryKind(const MaterialPart& part, const CString& material, int& kind)
{
    long long value = -1;
    if (WholeNumber(part.kind, kMaterialKind, kSurfaceKind, value)) {
        kind = static_cast<int>(value);
        return true;
    }
    NameRefusedValue({L"W\u00f6rterbuch C3D_MATERIAL_DEFS, Material " + material, L"Eintrag " + part.name + L" *t"},
                     part.kind, CodeListText({kMaterialKind, kCorridorShapeKind, kSurfaceKind}),
                     L"der Eintrag wird weggelassen");
    return false;
}

void NameSurfaceWithoutRole(const CString& surface, const CString& material)
{
    const CString format = L"\n" + GetMsg(30);
    acutPrintf(CheckedFormat(format, L"\n*30* %s %s"), surface.GetString(), material.GetString());
}

bool ParseMaterialDefs(const CString& text, int procedure, VolumeContext& context)
{
    CStringArray materials;
    SplitMaterials(text, materials);
    for (INT_PTR m = 0; m < materials.GetSize(); ++m) {
        auto* position = new tPosition;
        CStringArray parts;
        SplitMaterialParts(materials[m], parts);
        for (INT_PTR k = 0; k < parts.GetSize(); ++k) {
            MaterialPart part;
            ParseMaterialPart(parts[k], part);
            int kind = kMaterialKind;
            // The first part is the material itself, so its own kind word is not looked at. Later
            // parts can name the material in their messages because the name was set when k was 0.
            if (k > 0 && !StoredEntryKind(part, position->name, kind))
                continue;
            if (kind == kCorridorShapeKind && procedure == kProcedure21003) {
                auto* shape = new tCorrShape;
                shape->code = part.name;
                position->shapes.Add(shape);
            } else if (kind == kSurfaceKind) {
                // In 21.033 a surface carries no role, so missing attributes are normal there and
                // must not drop it.
                const bool roles = procedure != kProcedure21033;
                if (roles && part.attributes.GetSize() == 0) {
                    // Skipped, not fatal: the other materials still compute.
                    NameSurfaceWithoutRole(part.name, position->name);
                    continue;
                }
                auto* surface = new tSurf;
                surface->name = part.name;
                if (roles)
                    surface->role = part.attributes[0];
                position->surfaces.Add(surface);
            }
            if (k == 0) {
                position->name = part.name;
                position->startValue = 0.0;
                if (procedure == kProcedure21033 && part.attributes.GetSize() > 0) {
                    // Read as the thickness cell reads it: "0,25" is 0.25, and
                    // a text that is none refuses the run, never a layer of 0.
                    position->thickness = FieldNumber(part.attributes[0], kCellNumberLimits);
                    if (!std::isfinite(position->thickness)) {
                        acutPrintf(L"\nMaterial %s: Dicke \"%s\" ist keine Zahl von 0 bis 1000 m; nichts berechnet.\n",
                                   part.name.GetString(), part.attributes[0].GetString());
                        // The position is not in the context yet, so it has to be freed here;
                        // those added for earlier materials stay with the context, whose owner
                        // frees them.
                        delete position;
                        return false;
                    }
                }
            }
        }
        // The context owns a position once it is added. One without entries is deleted, which also
        // happens to a material of corridor shapes alone when the procedure is not 21.003.
        if (position->shapes.GetSize() > 0 || position->surfaces.GetSize() > 0)
            context.positions.Add(position);
        else
            delete position;
    }
    return true;
}
