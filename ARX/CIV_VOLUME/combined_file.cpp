/*
 * Reads combined REB files into a volume context and writes a context back as one block. Reading
 * gathers lines until a "99" record, then runs the record readers over the gathered block, one
 * record type after the other. Writing builds a list of record parts, checks them all, and only
 * then opens the way to the output file. The parts draw on the context when they are run, so it
 * must stay alive and unchanged until the file is written.
 */
#include "combined_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "control_records.h"
#include "output_files.h"
#include "section_records.h"
#include "volume_alignment_records.h"
#include "volume_fields.h"
#include "volume_lines.h"
#include "win/stdio.h"

namespace {

constexpr size_t kSignificantColumns = 35;

// Each reader gets its own BlockLines, so each starts again at the top of the block and the order
// of calls here, not the order in the file, decides what is read first.
void ReadBlock(const RebBlock& block, VolumeContext& context, VolumeAxis& alignments, int kind,
               bool first)
{
    if (first) {
        BlockLines l50(block);
        ReadDA50(l50, alignments);
        // ReadDA50 is not given the context, so its refusal is carried over here.
        NoteRefusal(l50, context);
    }
    if (kind == kSplit21013) {
        BlockLines l67(block);
        ReadDA67(l67, context);
        BlockLines l66(block);
        ReadDA66(l66, context);
        BlockLines l68(block);
        // DA68 comes last because ReadDA68 uses the context's station list and computes polygons
        // while it reads.
        ReadDA68(l68, context);
    } else {
        BlockLines l51(block);
        ReadDA51(l51, context, kind);
        BlockLines l54(block);
        ReadDA54(l54, context);
        BlockLines l53(block);
        // DA53 comes last because ReadDA53 only completes positions already in the context and
        // creates none.
        ReadDA53(l53, context);
    }
}

}  // namespace

int SplitRebFile(const wchar_t* path, VolumeContext& context, VolumeAxis& alignments, int kind)
{
    // One pass over the file's bytes: each block is gathered as views into
    // them and read from there, so no temporary file can collide with another
    // program's or be left behind, and nothing is read twice from the disk.
    RebFileBytes input(path);
    if (!input.IsOpen())
        return 0;
    int blocks = 0;
    int number = 0;
    RebBlock block(path);
    std::string_view line;
    bool tooLong = false;
    while (input.Next(line, tooLong)) {
        ++number;
        // Such a line is not searched for a record type; it enters the block under a marker type
        // with its line number.
        if (tooLong || line.find('\0') != std::string_view::npos) {
            block.Add(line, tooLong ? kTooLongLine : kZeroByteLine, number);
            continue;
        }
        // Blank lines are dropped but already counted, so later line numbers still match the file.
        if (IsBlankRecordLine(line, kSignificantColumns))
            continue;
        const int type = RecordType(line);
        if (type != 99) {
            block.Add(line, type, number);
            continue;
        }
        ReadBlock(block, context, alignments, kind, blocks == 0);
        ++blocks;
        block.Clear();
    }
    // Records after the last "99" belong to no block; a file of records
    // without any "99" is no combined file, and is named as such.
    if (blocks == 0 && block.Count() > 0 && context.refusal.IsEmpty())
        context.refusal.Format(L"%s:%d: the records end without a \"99\" line", path, number);
    return blocks;
}

std::vector<RecordPart> ProcedureParts(const VolumeContext& context, int procedureCode)
{
    if (procedureCode == 13)
        return {{L"DA67", DA67Records(context)},
                {L"DA68", DA68Records(context)},
                {L"DA66", DA66Records(context)}};
    return {{L"DA51", DA51Records(context, procedureCode)},
            {L"DA53", DA53Records(context)},
            {L"DA54", DA54Records(context)}};
}

std::vector<RecordPart> CombinedParts(const VolumeContext& context, int procedureCode,
                                      const CTypedPtrArray<CPtrArray, taxel*>* elements,
                                      double startStation)
{
    // Static, so that the empty list outlives this call as the returned parts do.
    static const CTypedPtrArray<CPtrArray, taxel*> none;
    std::vector<RecordPart> parts = {{L"DA50", DA50Records(elements ? *elements : none, startStation)}};
    for (RecordPart& part : ProcedureParts(context, procedureCode))
        parts.push_back(std::move(part));
    return parts;
}

bool WriteCombinedBlock(std::FILE* file, const std::vector<RecordPart>& parts)
{
    // The chain stops at the first failed write, so no closing "99" follows an incomplete block.
    return WriteMark(file, L"00") && WriteRecordParts(file, parts) && WriteMark(file, L"99");
}

int WriteCombinedRebFile(const wchar_t* path, const VolumeContext& context, int procedureCode,
                         const CTypedPtrArray<CPtrArray, taxel*>* elements, double startStation,
                         CString* error)
{
    const std::vector<RecordPart> parts = CombinedParts(context, procedureCode, elements, startStation);
    CString reason;
    // Checked before the path, so a bad record is reported as refused even when path is null. A
    // null path leaves error as it was.
    if (!CheckRecordParts(parts, reason)) {
        if (error)
            *error = reason;
        return kVolumeRefused;
    }
    if (!path)
        return kVolumeNotWritten;
    const OutputFile file = {path, [&](std::FILE* f) { return WriteCombinedBlock(f, parts); }};
    if (!WriteOutputFiles({file}, reason)) {
        if (error)
            *error = reason;
        return kVolumeNotWritten;
    }
    return kVolumeWritten;
}
