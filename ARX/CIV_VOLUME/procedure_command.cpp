#include "procedure_command.h"

#include "acad/acutads.h"
#include "civ_lib.h"
#include "combined_file.h"
#include "control_records.h"
#include "material_defs.h"
#include "output_files.h"
#include "reb_file_fields.h"
#include "sample_line_sections.h"
#include "section_polygons.h"
#include "section_records.h"
#include "vol_listing.h"
#include "volume_alignment_records.h"
#include "volume_frame.h"
#include "volume_masses.h"
#include "volume_msg.h"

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

// A run that cannot be done as asked: the reason on the command line and in
// a message box, as the host shows a plug-in's failure.
void ReportFailure(int message, const CString& detail)
{
    const CString text = GetMsg(message) + detail;
    acutPrintf(L"\n%s", text.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void Compute(int procedure, VolumeContext& context, const VolumeAxis& axis)
{
    if (procedure == kProcedure21033)
        ComputeLayerAreas(context, axis);
    else
        ComputeMasses(context, axis);
}

// The stations where a position's sections close no polygon; such a station
// lists area 0, which the user should see is no measured 0.
void NoteStationsWithoutArea(int procedure, const VolumeContext& context)
{
    if (procedure == kProcedure21033)
        return;
    for (INT_PTR p = 0; p < context.positions.GetSize(); ++p) {
        const tPosition& position = *context.positions[p];
        CString stations;
        for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
            const tProf& t = *position.stations[i];
            if (t.area != 0.0)
                continue;
            CString station;
            station.Format(L" %.3f", t.station);
            stations += station;
        }
        if (!stations.IsEmpty())
            acutPrintf(L"\n%s%s:%s", GetMsg(38).GetString(), position.name.GetString(),
                       stations.GetString());
    }
}

OutputFile ListingFile(const CString& path, const VolumeContext& context, int procedure)
{
    return {path, [&context, procedure](std::FILE* f) { return WriteVolListTo(f, context, procedure); }};
}

OutputFile RecordFile(const CString& path, std::vector<RecordPart> parts)
{
    return {path, [parts = std::move(parts)](std::FILE* f) { return WriteRecordParts(f, parts); }};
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

    if (!ParseMaterialDefs(choices.materials, procedure, c))
        return;
    // A material whose surface is gone would bill nothing where it lay: the
    // run is refused before anything is written.
    const CString missing = MissingMaterialSurface(c);
    if (!missing.IsEmpty()) {
        ReportFailure(45, missing);
        return;
    }
    ReadSurfaceSections(choices.selection, procedure, c);
    if (procedure != kProcedure21033)
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i)
            ComputePositionPolygons(*c.positions[i], c);
    if (procedure == kProcedure21003)
        ReadCorridorShapeSections(choices.selection, c);

    kelua_c3d_gethelem(choices.site, choices.alignment, &run.startStation, &run.elements, nullptr);
    if (run.elements.GetSize() > 0)
        BuildAlignmentRecords(run.axis, run.elements, run.startStation);

    const bool listed = c.positions.GetSize() > 0 && run.axis.GetSize() > 0;
    if (listed) {
        Compute(procedure, c, run.axis);
        NoteStationsWithoutArea(procedure, c);
    }

    // Every record is checked and every file written beside its target
    // before any target is replaced: a refused record or a full disk leaves
    // the REB files of the run before whole, never a mix. The listing needs
    // no record and is written when the records are refused; records are
    // made only where a REB file is asked for.
    const std::vector<RecordPart> combined =
        CombinedParts(c, procedure, &run.elements, run.startStation);
    const bool recordsAsked =
        !Trimmed(choices.combinedName).IsEmpty() || !Trimmed(choices.baseName).IsEmpty();
    CString refused;
    const bool recordsFit = !recordsAsked || CheckRecordParts(combined, refused);
    std::vector<OutputFile> files;
    if (listed && !Trimmed(choices.volName).IsEmpty())
        files.push_back(ListingFile(choices.volName, c, procedure));
    if (recordsFit && !Trimmed(choices.combinedName).IsEmpty())
        files.push_back({choices.combinedName,
                         [&combined](std::FILE* f) { return WriteCombinedBlock(f, combined); }});
    if (recordsFit && !Trimmed(choices.baseName).IsEmpty()) {
        const bool lines = procedure == kProcedure21013;
        const std::vector<RecordPart> own = ProcedureParts(c, procedure);
        if (run.elements.GetSize() > 0)
            files.push_back(RecordFile(WithExtension(choices.baseName, L".050"), {combined[0]}));
        files.push_back(RecordFile(WithExtension(choices.baseName, lines ? L".067" : L".051"), {own[0]}));
        files.push_back(RecordFile(WithExtension(choices.baseName, lines ? L".068" : L".053"), {own[1]}));
        files.push_back(RecordFile(WithExtension(choices.baseName, lines ? L".066" : L".054"), {own[2]}));
    }
    CString error;
    if (!WriteOutputFiles(files, error))
        ReportFailure(35, error);
    else if (!recordsFit)
        ReportFailure(files.empty() ? 39 : 44, refused);  // 44: the listing went out alone
}

namespace {

// The separate DA50 file of a run; a field that holds no number refuses
// the run.
void ReadRunAlignment(const CString& path, RunRecords& run)
{
    FileLines lines(path);
    ReadDA50(lines, run.axis);
    NoteRefusal(lines, run.context);
}

}  // namespace

void RunRebFileProcedure(int procedure, const ProcedureChoices& choices)
{
    // A file that does not open says why, not that it held no position.
    const bool combined = !Trimmed(choices.rebCombined).IsEmpty();
    const std::vector<CString> named = combined ? std::vector<CString>{choices.rebCombined}
                                                : std::vector<CString>{choices.rebPoints, choices.rebDA50,
                                                                       choices.rebControl, choices.rebPositions};
    for (const CString& path : named) {
        const CString problem = path.IsEmpty() ? CString() : FileOpenProblem(path);
        if (!problem.IsEmpty()) {
            ReportFailure(37, L"Error opening file " + path + L" (" + problem + L")");
            return;
        }
    }
    RunRecords run;
    VolumeContext& c = run.context;
    CString read;
    CString alignmentFile;
    if (combined) {
        const int kind = procedure == kProcedure21013   ? kSplit21013
                         : procedure == kProcedure21033 ? kSplit21033
                                                        : kSplit21003;
        SplitRebFile(choices.rebCombined, c, run.axis, kind);
        read = choices.rebCombined;
    } else if (procedure == kProcedure21013) {
        ReadDA66(choices.rebPoints, c);
        ReadRunAlignment(choices.rebDA50, run);
        ReadDA67(choices.rebControl, c);
        ReadDA68(choices.rebPositions, c);
        read = choices.rebPoints;
        alignmentFile = choices.rebDA50;
    } else if (procedure == kProcedure21033) {
        ReadDA51(choices.rebControl, c, 1);
        ReadDA54(choices.rebPoints, c);
        ReadRunAlignment(choices.rebDA50, run);
        ReadDA53(choices.rebPositions, c);
        read = choices.rebPoints;
        alignmentFile = choices.rebDA50;
    } else {
        ReadDA54(choices.rebPoints, c);
        ReadRunAlignment(choices.rebDA50, run);
        ReadDA53(choices.rebPositions, c);
        ReadDA51(choices.rebControl, c, 0);
        read = choices.rebPoints;
        alignmentFile = choices.rebDA50;
    }
    if (!c.refusal.IsEmpty()) {
        ReportFailure(37, c.refusal);
        return;
    }
    if (c.positions.GetSize() == 0 || run.axis.GetSize() == 0) {
        // The file that gave nothing, not the one read first.
        ReportFailure(36, run.axis.GetSize() == 0 && !alignmentFile.IsEmpty() ? alignmentFile : read);
        return;
    }
    Compute(procedure, c, run.axis);
    NoteStationsWithoutArea(procedure, c);
    CString error;
    if (!WriteOutputFiles({ListingFile(choices.rebVolName, c, procedure)}, error))
        ReportFailure(35, error);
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
