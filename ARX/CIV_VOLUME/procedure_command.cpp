#include "procedure_command.h"

#include "civ_lib.h"
#include "combined_file.h"
#include "control_records.h"
#include "material_defs.h"
#include "sample_line_sections.h"
#include "section_polygons.h"
#include "section_records.h"
#include "vol_listing.h"
#include "volume_alignment_records.h"
#include "volume_frame.h"
#include "volume_masses.h"

namespace {

ProcedureDialogRunner& Runner()
{
    static ProcedureDialogRunner runner;
    return runner;
}

// The run's records, freed whatever way the run ends.
struct RunRecords {
    VolumeContext context;
    VolumeAxis axis;
    CTypedPtrArray<CPtrArray, taxel*> elements;
    double startStation = 0.0;
    RunRecords() = default;
    RunRecords(const RunRecords&) = delete;
    RunRecords& operator=(const RunRecords&) = delete;
    ~RunRecords()
    {
        FreeVolumeData(context, axis);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i)
            delete elements[i];
        elements.RemoveAll();
    }
};

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

CString WithExtension(const CString& base, const wchar_t* extension)
{
    return base + extension;
}

void ComputeAndList(int procedure, VolumeContext& context, const VolumeAxis& axis,
                    const CString& volName)
{
    if (context.positions.GetSize() == 0 || axis.GetSize() == 0)
        return;
    if (procedure == kProcedure21033)
        ComputeLayerAreas(context, axis);
    else
        ComputeMasses(context, axis);
    WriteVolList(volName, &context, procedure);
}

void WriteProcedureRecords(int procedure, const wchar_t* path, const wchar_t* mode,
                           const VolumeContext& context, const CString& base)
{
    const bool separate = path == nullptr;
    auto name = [&](const wchar_t* extension) {
        return separate ? WithExtension(base, extension) : CString(path);
    };
    if (procedure == kProcedure21013) {
        WriteDA67(name(L".067"), mode, &context);
        WriteDA68(name(L".068"), mode, &context);
        WriteDA66(name(L".066"), mode, &context);
    } else {
        WriteDA51(name(L".051"), mode, &context, procedure);
        WriteDA53(name(L".053"), mode, &context);
        WriteDA54(name(L".054"), mode, &context);
    }
}

}  // namespace

void SetProcedureDialogRunner(ProcedureDialogRunner runner)
{
    Runner() = std::move(runner);
}

void RunDrawingProcedure(int procedure, const ProcedureChoices& choices)
{
    RunRecords run;
    VolumeContext& c = run.context;
    c.kwx = choices.kwx;
    c.kwy = choices.kwy;
    c.kwz = choices.kwz;
    c.kwf = choices.kwf;
    c.koay = choices.koay;
    if (procedure == kProcedure21013)
        c.koaz = choices.koaz;
    if (procedure != kProcedure21033)
        c.koel = choices.koel;
    if (procedure != kProcedure21013)
        c.kwrw = choices.kwrw;

    ParseMaterialDefs(choices.materials, procedure, c);
    ReadSurfaceSections(choices.selection, procedure, c);
    if (procedure != kProcedure21033)
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i)
            ComputePositionPolygons(*c.positions[i], c);
    if (procedure == kProcedure21003)
        ReadCorridorShapeSections(choices.selection, c);

    kelua_c3d_gethelem(choices.site, choices.alignment, &run.startStation, &run.elements, nullptr);
    if (run.elements.GetSize() > 0)
        BuildAlignmentRecords(run.axis, run.elements, run.startStation);

    ComputeAndList(procedure, c, run.axis, choices.volName);

    if (!Trimmed(choices.combinedName).IsEmpty()) {
        WriteRebMark(choices.combinedName, L"00");
        WriteDA50(choices.combinedName, L"ab", &run.elements, run.startStation);
        WriteProcedureRecords(procedure, choices.combinedName, L"ab", c, CString());
        WriteRebMark(choices.combinedName, L"99");
    }
    if (!Trimmed(choices.baseName).IsEmpty()) {
        WriteDA50(WithExtension(choices.baseName, L".050"), L"wb", &run.elements,
                  run.startStation);
        WriteProcedureRecords(procedure, nullptr, L"wb", c, choices.baseName);
    }
}

void RunRebFileProcedure(int procedure, const ProcedureChoices& choices)
{
    RunRecords run;
    VolumeContext& c = run.context;
    if (!Trimmed(choices.rebCombined).IsEmpty()) {
        const int kind = procedure == kProcedure21013   ? kSplit21013
                         : procedure == kProcedure21033 ? kSplit21033
                                                        : kSplit21003;
        SplitRebFile(choices.rebCombined, c, run.axis, kind);
    } else if (procedure == kProcedure21013) {
        ReadDA66(choices.rebPoints, c);
        ReadDA50(choices.rebDA50, run.axis);
        ReadDA67(choices.rebControl, c);
        ReadDA68(choices.rebPositions, c);
    } else if (procedure == kProcedure21033) {
        ReadDA51(choices.rebControl, c, 1);
        ReadDA54(choices.rebPoints, c);
        ReadDA50(choices.rebDA50, run.axis);
        ReadDA53(choices.rebPositions, c);
    } else {
        ReadDA54(choices.rebPoints, c);
        ReadDA50(choices.rebDA50, run.axis);
        ReadDA53(choices.rebPositions, c);
        ReadDA51(choices.rebControl, c, 0);
    }
    ComputeAndList(procedure, c, run.axis, choices.rebVolName);
}

void RunProcedureCommand(int procedure)
{
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_getAeccObject(&document, &database) != 1)
        return;
    SetVolumeDocument(document, database);
    ProcedureChoices choices;
    {
        // The plug-in's templates for the tab dialog and the sample-line
        // question of the run.
        VolumeResourceScope resources;
        const INT_PTR answer =
            Runner() ? Runner()(procedure, VolumeMainWindow(), choices) : IDCANCEL;
        if (answer == IDOK && choices.page == 0)
            RunDrawingProcedure(procedure, choices);
        else if (answer == IDOK && choices.page == 1)
            RunRebFileProcedure(procedure, choices);
        ReleaseDrawingSelection(choices.selection);
        SetVolumeDocument(nullptr, nullptr);
        kelua_c3d_releaseAeccObject();
    }
}
