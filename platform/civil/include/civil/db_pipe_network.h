// Pipe networks of the drawing: a network is an object in the networks
// dictionary of the named-objects dictionary and lists its pipes and
// structures, which are entities of model space. Each part carries the
// catalog family and size it was made from, with the size's part data.
// Dimensions of part data are millimetres; positions and the dimensions the
// automation reads are drawing units (metres).
#pragma once

#include "civil/pipe_catalog.h"

#include "acad/dbentity.h"
#include "acad/dbobject.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

#include <string>
#include <unordered_map>
#include <vector>

struct PipePartData {
  std::wstring family; // catalog part id
  std::wstring size;   // the size's name
  long shape = 0;
  std::wstring material;
  std::vector<vantor::civil::PartDataField> fields;

  PipePartData() = default;
  PipePartData(const vantor::civil::PartFamily& family, const vantor::civil::PartSize& size);
  const vantor::civil::PartDataField* field(const std::wstring& context) const;
  // The first of the named numeric fields present, 0 when none.
  double millimetres(std::initializer_list<const wchar_t*> contexts) const;
};

class AeccDbPipeNetwork : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbPipeNetwork);

 public:
  AeccDbPipeNetwork() = default;

  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  AcDbObjectId referenceSurface() const { return m_surface; }
  Acad::ErrorStatus setReferenceSurface(AcDbObjectId surface);
  // In order of creation, erased ones included (an undo brings them back).
  const std::vector<AcDbObjectId>& pipeIds() const { return m_pipes; }
  const std::vector<AcDbObjectId>& structureIds() const { return m_structures; }
  Acad::ErrorStatus appendPipe(AcDbObjectId pipe);
  Acad::ErrorStatus appendStructure(AcDbObjectId structure);
  // Numbers of the default names "Pipe - (n)" and "Structure - (n)".
  long takePipeNumber();
  long takeStructureNumber();
  // Parts that have or had the name (candidates the caller checks): names
  // of parts appended since the last call are taken in first.
  std::vector<AcDbObjectId> partsOnceNamed(const std::wstring& name) const;
  // Called by a part before and after it changes its name.
  void noteName(const std::wstring& name, AcDbObjectId part) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  template <class Filer>
  void fileFields(Filer& f);

 private:
  std::wstring m_name;
  std::wstring m_description;
  AcDbObjectId m_surface;
  std::vector<AcDbObjectId> m_pipes;
  std::vector<AcDbObjectId> m_structures;
  long m_nextPipe = 1;
  long m_nextStructure = 1;
  // Not filed: every name each listed part has had, so that the name check
  // of a large network need not open every part.
  mutable std::unordered_multimap<std::wstring, AcDbObjectId> m_names;
  mutable std::size_t m_namedPipes = 0;
  mutable std::size_t m_namedStructures = 0;
};

// Members pipes and structures share.
class AeccDbNetworkPart : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbNetworkPart);

 public:
  AcDbObjectId networkId() const { return m_network; }
  Acad::ErrorStatus setNetworkId(AcDbObjectId network);
  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  const PipePartData& part() const { return m_part; }
  Acad::ErrorStatus setPart(PipePartData part);
  AcDbObjectId styleId() const { return m_style; }
  Acad::ErrorStatus setStyleId(AcDbObjectId style);
  AcDbObjectId referenceSurface() const { return m_surface; }
  Acad::ErrorStatus setReferenceSurface(AcDbObjectId surface);
  // The label added behind the part; it goes when the part is deleted.
  AcDbObjectId labelId() const { return m_label; }
  Acad::ErrorStatus setLabelId(AcDbObjectId label);

 protected:
  template <class Filer>
  void filePartFields(Filer& f);

 private:
  AcDbObjectId m_network;
  std::wstring m_name;
  std::wstring m_description;
  PipePartData m_part;
  AcDbObjectId m_style;
  AcDbObjectId m_surface;
  AcDbObjectId m_label;
};

class AeccDbPipe : public AeccDbNetworkPart {
  ACRX_DECLARE_MEMBERS(AeccDbPipe);

 public:
  AeccDbPipe() = default;

  const AcGePoint3d& startPoint() const { return m_start; }
  const AcGePoint3d& endPoint() const { return m_end; }
  Acad::ErrorStatus setEnds(const AcGePoint3d& start, const AcGePoint3d& end);
  // end 0: the start, 1: the end. Null: not connected.
  AcDbObjectId structureAt(int end) const { return end == 0 ? m_startStructure : m_endStructure; }
  Acad::ErrorStatus setStructureAt(int end, AcDbObjectId structure);
  // Where a connected end lies from its structure's position: kept when the
  // structure moves, so the end follows it (the pipe is a persistent
  // reactor of the structures it is connected to).
  const AcGeVector3d& endOffset(int end) const { return end == 0 ? m_startOffset : m_endOffset; }
  Acad::ErrorStatus setEndOffset(int end, const AcGeVector3d& offset);
  void modified(const AcDbObject* object) override;
  // A structure of the pipe erased: the pipe stays where it is and is named.
  void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
  long sizingMode() const { return m_sizingMode; }
  Acad::ErrorStatus setSizingMode(long mode);

  // From the part data, in metres: inner width or diameter ("PIW", else
  // "PID"), inner height ("PIH", else the width), outer width (inner plus
  // twice the wall "PWT").
  double innerWidth() const;
  double innerHeight() const;
  double outerWidth() const;
  double length2d() const;
  double length3d() const;
  // The point of the centre line nearest to p.
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;

  void list() const override;  // LIST: name, size and inverts
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Read from a drawing: the end offsets a drawing of before their time
  // leaves out come from the ends and the structures' positions, and the
  // pipe is put back among its structures' reactors where the file lost it.
  void completeDefaults(AcDbDatabase* db) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  template <class Filer>
  void fileFields(Filer& f);

 private:
  AcGePoint3d m_start;
  AcGePoint3d m_end;
  AcDbObjectId m_startStructure;
  AcDbObjectId m_endStructure;
  AcGeVector3d m_startOffset;
  AcGeVector3d m_endOffset;
  long m_sizingMode = 0;
  bool m_offsetsFiled = true;  // false when the drawing read left them out
};

class AeccDbStructure : public AeccDbNetworkPart {
  ACRX_DECLARE_MEMBERS(AeccDbStructure);

 public:
  AeccDbStructure() = default;

  const AcGePoint3d& position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double rotation);
  double rim() const { return m_rim; }
  double sump() const { return m_sump; }
  // eInvalidInput for a sump above the rim or a value not finite.
  Acad::ErrorStatus setRimAndSump(double rim, double sump);
  // Pipes in order of connection, each once.
  const std::vector<AcDbObjectId>& connectedPipes() const { return m_pipes; }
  Acad::ErrorStatus connectPipe(AcDbObjectId pipe);
  Acad::ErrorStatus disconnectPipe(AcDbObjectId pipe);

  // From the part data, in metres: inner width or diameter ("SIW", else
  // "SID"), inner length ("SIL", else the width).
  double innerWidth() const;
  double innerLength() const;

  void list() const override;  // LIST: name, size, rim and sump
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  template <class Filer>
  void fileFields(Filer& f);

 private:
  AcGePoint3d m_position;
  double m_rotation = 0.0;
  double m_rim = 0.0;
  double m_sump = 0.0;
  std::vector<AcDbObjectId> m_pipes;
};

// The label the host adds behind a new pipe or structure.
class AeccDbPartLabel : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbPartLabel);

 public:
  AcDbObjectId partId() const { return m_part; }
  Acad::ErrorStatus setPartId(AcDbObjectId part);
  AcDbObjectId styleId() const { return m_style; }
  Acad::ErrorStatus setStyleId(AcDbObjectId style);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDbObjectId m_part;
  AcDbObjectId m_style;
};

class AeccDbPipeLabel : public AeccDbPartLabel {
  ACRX_DECLARE_MEMBERS(AeccDbPipeLabel);
};

class AeccDbStructureLabel : public AeccDbPartLabel {
  ACRX_DECLARE_MEMBERS(AeccDbStructureLabel);
};
