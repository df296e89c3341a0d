#pragma once
// The two persistent notifiers of the lanes: the alignment reactor reruns
// the lanes of a modified alignment silently and removes them with an
// erased one; the lane-hatch reactor re-hatches the lanes of a modified
// boundary.

#include "notifier_reactor.h"

class KELUAC3D_HAlignmentReactor : public NotifierReactor<KELUAC3D_HAlignmentReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_LANES1";
    static constexpr const wchar_t* kDxfName = L"C3D_HALIGNMENT_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"KELUAC3D_HAlignmentReactor";
    static constexpr const wchar_t* kKey = L"C3D_HALIGNMENT_NOTIFIER1";

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

class C3D_LaneHatchReactor : public NotifierReactor<C3D_LaneHatchReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"C3D_LaneHatchReactor";
    static constexpr const wchar_t* kDxfName = L"C3D_LANEHATCH_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"C3D_LaneHatchReactor";
    static constexpr const wchar_t* kKey = L"C3D_LANEHATCH_NOTIFIER";

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

// Attaches the lane-hatch notifier to a lane boundary open for write: 1 when
// attached, else 0.
int AttachLaneHatchReactor(AcDbObject* boundary);

// Whether the lane-hatch notifier of the drawing watches the boundary.
bool WatchedByLaneHatch(const AcDbObject* boundary);

// A drawing met again (the plug-in loaded, the drawing opened): the lanes and
// lane data of every alignment that is gone meanwhile follow it as if its
// erase had been seen.
void FollowAlignmentsErasedMeanwhile();
// The same for every alignment (or lane boundary) changed meanwhile
// (followed_bases.h): its lanes are drawn again (hatched again); the
// boundaries and hatches on a base never noted are named.
void FollowAlignmentsChangedMeanwhile();
// The drawing saved (newNotes) or left: where each alignment and boundary
// stands is noted as followed.
void NoteAlignmentsAsFollowed(bool newNotes);
