/*
 * Exercises the runtime class registry, the abort hook and the group-code table behind
 * result-buffer lists. The class tests register throwaway classes under TEST_ names in the shared
 * acrxClassDictionary and delete them again, so that later tests do not meet them. The list tests
 * first pin the value type a group code implies, then check that acutBuildList reads its arguments
 * by those types and stores them in the matching resval fields.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db_fixture.h"

namespace {

TEST(RxClasses, BuiltInClassesKnowTheirNamesAndParents) {
  struct Case {
    AcRxClass* cls;
    const ACHAR* name;
    const ACHAR* dxf;
    AcRxClass* parent;
  };
  // The layer row has a parent other than AcDbObject and a DXF name that is not just its class
  // name without the prefix, so a lookup that mixes up the two names fails on it.
  for (const Case& c : {Case{AcDbDictionary::desc(), L"AcDbDictionary", L"DICTIONARY", AcDbObject::desc()},
                        Case{AcDbXrecord::desc(), L"AcDbXrecord", L"XRECORD", AcDbObject::desc()},
                        Case{AcDbLayerTableRecord::desc(), L"AcDbLayerTableRecord", L"LAYER",
                             AcDbSymbolTableRecord::desc()}}) {
    EXPECT_STREQ(c.cls->name(), c.name);
    EXPECT_STREQ(c.cls->dxfName(), c.dxf);
    EXPECT_EQ(c.cls->myParent(), c.parent);
    EXPECT_EQ(acrxClassDictionary->at(c.name), c.cls);
    EXPECT_EQ(acrxFindClassByDxfName(c.dxf), c.cls);
  }
  AcDbXrecord xr;
  EXPECT_EQ(xr.isA(), AcDbXrecord::desc());
  EXPECT_TRUE(xr.isKindOf(AcDbObject::desc()));
  EXPECT_TRUE(xr.isKindOf(AcRxObject::desc()));
  EXPECT_FALSE(xr.isKindOf(AcDbDictionary::desc()));
  // cast answers null both for an object of another class and for a null pointer, so a caller
  // needs to test only the result.
  EXPECT_EQ(AcDbXrecord::cast(&xr), &xr);
  EXPECT_EQ(AcDbDictionary::cast(&xr), nullptr);
  EXPECT_EQ(AcDbDictionary::cast(nullptr), nullptr);
}

// Declares no class members of its own, so desc() and isA() are those inherited from AcDbObject.
// make is the creation function handed to newAcRxClass, and its caller owns the result.
struct Plain : AcDbObject {
  static AcRxObject* make() { return new Plain(); }
};

TEST(RxClasses, RegisteredByNameFoundAndDeleted) {
  // The class below is registered after this call, and its parent must be found all the same
  // without a second one.
  acrxBuildClassHierarchy();
  AcRxClass* c = newAcRxClass(L"TEST_PLAIN_CLASS", L"AcDbObject", 29, 6, 0, &Plain::make,
                              L"TEST_PLAIN", L"RotateMoveEraseReactor");
  ASSERT_NE(c, nullptr);
  // The second call passes other arguments. Version 29 and the creation function checked below
  // show that the first registration stays as it was.
  EXPECT_EQ(newAcRxClass(L"TEST_PLAIN_CLASS", L"AcDbObject", 0), c);  // one class per name
  EXPECT_EQ(acrxClassDictionary->at(L"TEST_PLAIN_CLASS"), c);
  EXPECT_EQ(c->myParent(), AcDbObject::desc());
  EXPECT_STREQ(c->appName(), L"RotateMoveEraseReactor");
  int ver = 0, maint = 0;
  c->getClassVersion(ver, maint);
  EXPECT_EQ(ver, 29);
  EXPECT_EQ(maint, 6);
  // The caller owns what create() returns. dynamic_cast asks for the C++ type, since Plain has no
  // desc() of its own for cast() to compare.
  std::unique_ptr<AcRxObject> made(c->create());
  EXPECT_NE(dynamic_cast<Plain*>(made.get()), nullptr);
  // Both lookups, by class name and by DXF name, must lose the entry, or they would hand out a
  // pointer to a deleted class.
  deleteAcRxClass(c);
  EXPECT_EQ(acrxClassDictionary->at(L"TEST_PLAIN_CLASS"), nullptr);
  EXPECT_EQ(acrxFindClassByDxfName(L"TEST_PLAIN"), nullptr);
}

// A class's ancestors are known however its family came and went: a parent
// registered after its child, a parent deleted and registered again.
TEST(RxClasses, KindsFollowParentsThatComeLaterAndGo) {
  // The parent named here is not registered yet. Registration still succeeds, and the child is
  // tied to the parent by name until a class of that name appears.
  AcRxClass* child = newAcRxClass(L"TEST_LATE_CHILD", L"TEST_LATE_PARENT", 0, &Plain::make);
  ASSERT_NE(child, nullptr);
  // Asked once before the parent exists, so that what was found then is kept.
  EXPECT_FALSE(child->isDerivedFrom(AcDbObject::desc()));
  EXPECT_TRUE(child->isDerivedFrom(child));

  AcRxClass* parent = newAcRxClass(L"TEST_LATE_PARENT", L"AcDbObject", 0, &Plain::make);
  ASSERT_NE(parent, nullptr);
  // The question about AcDbObject was answered false above. Registering the parent must discard
  // that answer, so that the chain from child over parent to AcDbObject is found.
  EXPECT_TRUE(child->isDerivedFrom(parent));
  EXPECT_TRUE(child->isDerivedFrom(AcDbObject::desc()));
  EXPECT_FALSE(parent->isDerivedFrom(child));
  EXPECT_FALSE(child->isDerivedFrom(AcDbEntity::desc()));

  // The child outlives its parent here. With the middle of the chain gone it loses AcDbObject as
  // well.
  deleteAcRxClass(parent);
  EXPECT_FALSE(child->isDerivedFrom(AcDbObject::desc()));
  // The name comes back with another base. An ancestor list kept from the first parent would still
  // deny AcDbEntity, which was false above and must be true now.
  AcRxClass* again = newAcRxClass(L"TEST_LATE_PARENT", L"AcDbEntity", 0, &Plain::make);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(child->isDerivedFrom(again));
  EXPECT_TRUE(child->isDerivedFrom(AcDbEntity::desc()));
  EXPECT_TRUE(child->isDerivedFrom(AcRxObject::desc()));
  deleteAcRxClass(child);
  deleteAcRxClass(again);

  // A family deeper than the ancestors each class keeps at hand.
  std::vector<AcRxClass*> family;
  std::wstring parentName = L"AcDbObject";
  // Each class is the parent of the next: TEST_DEEP_0 derives from AcDbObject and TEST_DEEP_19
  // from TEST_DEEP_18, so the last is 19 steps below the first.
  for (int depth = 0; depth < 20; ++depth) {
    const std::wstring name = L"TEST_DEEP_" + std::to_wstring(depth);
    family.push_back(newAcRxClass(name.c_str(), parentName.c_str(), 0, &Plain::make));
    parentName = name;
  }
  EXPECT_TRUE(family.back()->isDerivedFrom(family.front()));
  EXPECT_TRUE(family.back()->isDerivedFrom(family[10]));
  EXPECT_TRUE(family.back()->isDerivedFrom(AcRxObject::desc()));
  EXPECT_FALSE(family[10]->isDerivedFrom(family.back()));
  EXPECT_FALSE(family.back()->isDerivedFrom(AcDbEntity::desc()));
  // Deleted from the youngest up, so that no class loses its parent while it is still registered.
  for (auto it = family.rbegin(); it != family.rend(); ++it) deleteAcRxClass(*it);
}

TEST(RxClasses, AbortGoesThroughTheHandler) {
  // The exception carries the length of the message, which shows that %ls was filled in: "Class "
  // has 6 characters and "mismatch" 8, giving 14, while the bare format string has 9.
  auto previous = acrxSetAbortHandler([](const ACHAR* message) { throw std::runtime_error(std::to_string(std::wstring(message).size())); });
  try {
    acrx_abort(L"Class %ls", L"mismatch");
    ADD_FAILURE() << "acrx_abort returned";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "14");  // "Class mismatch"
  }
  // Reached on success and on failure, as ADD_FAILURE does not leave the test. Without it later
  // tests would run with the throwing handler.
  acrxSetAbortHandler(previous);
}

struct BuildCase {
  int code;
  AcDb::DwgDataType type;
};

class BuildList : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildList, TypeFollowsGroupCode) { EXPECT_EQ(acdbGroupCodeToType(GetParam().code), GetParam().type); }

// Handles in extended data (1005) travel as text, while 330 and 360 are object references. -3
// carries no value, and 1099 stands for a code without a type, which the next test expects
// acutBuildList to refuse.
INSTANTIATE_TEST_SUITE_P(
    Codes, BuildList,
    ::testing::Values(BuildCase{1, AcDb::kDwgText}, BuildCase{10, AcDb::kDwg3Real}, BuildCase{40, AcDb::kDwgReal},
                      BuildCase{70, AcDb::kDwgInt16}, BuildCase{90, AcDb::kDwgInt32},
                      BuildCase{280, AcDb::kDwgInt8}, BuildCase{330, AcDb::kDwgSoftPointerId},
                      BuildCase{360, AcDb::kDwgHardOwnershipId}, BuildCase{1000, AcDb::kDwgText},
                      BuildCase{1001, AcDb::kDwgText}, BuildCase{1005, AcDb::kDwgText},
                      BuildCase{1011, AcDb::kDwg3Real}, BuildCase{1040, AcDb::kDwgReal},
                      BuildCase{1070, AcDb::kDwgInt16}, BuildCase{1071, AcDb::kDwgInt32},
                      BuildCase{RTSTR, AcDb::kDwgText}, BuildCase{RTSHORT, AcDb::kDwgInt16},
                      BuildCase{-3, AcDb::kDwgNull}, BuildCase{1099, AcDb::kDwgNotRecognized}));

TEST(BuildListValues, ValuesLandInTheirFields) {
  ads_point p = {1, 2, 3};
  // These are C variable arguments, so a value must have the very type its code implies, such as
  // 0.5 after 40. -3 takes no value, which makes the 1001 after it the next code, and the final 0
  // ends the list without making a node.
  RbChain chain(acutBuildList(1, L"t", 10, p, 40, 0.5, 70, -2, 90, 100000, -3, 1001, L"APP", 1071, 7, 0));
  resbuf* rb = chain.rb;
  ASSERT_NE(rb, nullptr);
  EXPECT_STREQ(rb->resval.rstring, L"t");
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rpoint[2], 3.0);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rreal, 0.5);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rint, -2);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rlong, 100000);
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, -3);
  rb = rb->rbnext;
  EXPECT_STREQ(rb->resval.rstring, L"APP");
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rlong, 7);
  EXPECT_EQ(rb->rbnext, nullptr);
  // One unknown code makes the whole call return null instead of a shorter list.
  EXPECT_EQ(acutBuildList(1099, 1, 0), nullptr);
}

}  // namespace
