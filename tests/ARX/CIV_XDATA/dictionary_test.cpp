/*
 * Exercises the storage of texts and numbers under a dictionary name and a key in the drawing's
 * named-objects dictionary. Values go in through SetString, either on an instance bound to one
 * dictionary or through the static form that takes the dictionary name, and come back through
 * GetString. Beside these reads, the tests look at the database itself through EntryNames and
 * EntryId of the fixture, so that creation, order, replacement and erasure are proved
 * independently of the class.
 */
#include "KeluaDictionary.h"

#include <algorithm>
#include <clocale>

#include "drawing_fixture.h"

namespace {

using DictionaryTest = DrawingTest;

TEST_F(DictionaryTest, NumbersAreStoredAsShortTexts) {
  struct Case {
    double value;
    const wchar_t* text;
  } reals[] = {{1.5, L"1.5"},     {2.0, L"2.0"},   {100.0, L"100.0"}, {0.125, L"0.125"}, {1.23456789, L"1.234568"},
               {3.0, L"3.0"},     {0.0, L"0.0"},   {-2.5, L"-2.5"},   {1e-7, L"0.0"},    {-0.0000004, L"-0.0"},
               {123456.75, L"123456.75"}};
  // The decimal point does not follow the locale.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The text is copied because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  KeluaDictionary dict(L"KELUA_NUMBERS", AcDb::kForWrite);
  for (const Case& c : reals) {
    SCOPED_TRACE(c.value);
    dict.SetString(L"REAL", c.value);
    EXPECT_EQ(dict.GetString(L"REAL"), c.text);
  }
  struct IntCase {
    int value;
    const wchar_t* text;
  } ints[] = {{-7, L"-7"}, {0, L"0"}, {2147483647, L"2147483647"}};
  for (const IntCase& c : ints) {
    KeluaDictionary::SetString(L"KELUA_NUMBERS", L"INT", c.value);
    EXPECT_EQ(KeluaDictionary::GetString(L"KELUA_NUMBERS", L"INT"), c.text);
  }
  // The locale belongs to the whole process, so tests that run later would inherit the changed
  // setting without this.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(DictionaryTest, TextsAreWrittenCreatedAndReplaced) {
  KeluaDictionary::SetString(L"KELUA_AK", L"AUTOMATION_REACTOR", L"1");
  KeluaDictionary::SetString(L"KELUA_AK", L"AUTOMATION_REACTOR", L"0");
  EXPECT_EQ(KeluaDictionary::GetString(L"KELUA_AK", L"AUTOMATION_REACTOR"), L"0");
  // Read past the class: one item with code 1 and the text 0 shows that the second write replaced
  // the first instead of appending to it.
  const AcDbObjectId id = EntryId(L"KELUA_AK", L"AUTOMATION_REACTOR");
  AcDbXrecord* xrec = nullptr;
  ASSERT_EQ(acdbOpenObject(xrec, id, AcDb::kForRead), Acad::eOk);
  resbuf* chain = nullptr;
  xrec->rbChain(&chain);
  xrec->close();
  EXPECT_EQ(Items(chain), (std::vector<Item>{{1, L"0"}}));

  // An instance without a name neither reads nor writes.
  KeluaDictionary unnamed;
  unnamed.SetString(L"KEY", L"x");
  EXPECT_TRUE(unnamed.GetString(L"AUTOMATION_REACTOR").IsEmpty());
  KeluaDictionary copy(KeluaDictionary(L"KELUA_AK", AcDb::kForRead));
  EXPECT_EQ(copy.GetString(L"AUTOMATION_REACTOR"), L"0");
  unnamed = copy;
  EXPECT_EQ(unnamed.GetString(L"AUTOMATION_REACTOR"), L"0");
  copy.Close();
  EXPECT_TRUE(copy.GetString(L"AUTOMATION_REACTOR").IsEmpty());
}

TEST_F(DictionaryTest, ReadingAMissingKeyGivesAnEmptyTextAndCreatesNothing) {
  KeluaDictionary::SetString(L"KELUA_TR", L"PRESENT", L"p");
  const std::vector<std::wstring> names = EntryNames();
  EXPECT_TRUE(KeluaDictionary::GetString(L"KELUA_TR", L"MISSING").IsEmpty());
  EXPECT_TRUE(KeluaDictionary::GetString(L"NO_SUCH_DICT", L"KEY").IsEmpty());
  EXPECT_EQ(EntryNames(), names);
  EXPECT_EQ(EntryNames(L"KELUA_TR"), (std::vector<std::wstring>{L"PRESENT"}));
}

TEST_F(DictionaryTest, ListingsFollowTheHostsOrder) {
  KeluaDictionary::SetString(L"SECOND", L"B", L"b");
  KeluaDictionary::SetString(L"SECOND", L"A", L"a");
  // GetKeys appends and returns only what it added: the array holds three names afterwards, yet
  // the result is 2. B before A shows insertion order, not sorting.
  CStringArray keys;
  keys.Add(L"held");
  EXPECT_EQ(KeluaDictionary::GetKeys(L"SECOND", &keys), 2);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"held", L"B", L"A"}));

  const std::vector<std::wstring> nod = EntryNames();
  CStringArray dicts;
  EXPECT_EQ(KeluaDictionary::GetDictionaryNames(&dicts), static_cast<int>(nod.size()));
  EXPECT_EQ(Names(dicts), nod);
  EXPECT_EQ(nod.back(), L"SECOND");
  EXPECT_EQ(KeluaDictionary::GetDictionaryNames(nullptr), static_cast<int>(nod.size()));
  EXPECT_EQ(KeluaDictionary::GetKeys(L"", nullptr), static_cast<int>(nod.size()));

  KeluaDictionary unnamed;
  CStringArray untouched;
  untouched.Add(L"x");
  EXPECT_EQ(unnamed.GetKeys(&untouched), 0);
  EXPECT_EQ(Names(untouched), (std::vector<std::wstring>{L"x"}));
  EXPECT_EQ(KeluaDictionary(L"SECOND", AcDb::kForRead).GetKeys(nullptr), 2);
}

TEST_F(DictionaryTest, EraseDictRemovesAKeyOrTheWholeDictionary) {
  KeluaDictionary::SetString(L"D", L"K1", L"1");
  KeluaDictionary::SetString(L"D", L"K2", L"2");
  // Ids fetched now can still report isErased later, when a lookup by name would find nothing.
  const AcDbObjectId k1 = EntryId(L"D", L"K1");
  const AcDbObjectId k2 = EntryId(L"D", L"K2");

  // The rows share one dictionary and run in order: both failing calls must leave K1 and K2 in
  // place before the last row takes K1 away.
  struct Case {
    const char* name;
    const ACHAR* dict;
    const ACHAR* key;
    int result;
    std::vector<std::wstring> keysAfter;
  } cases[] = {
      {"missing key", L"D", L"NONE", 0, {L"K1", L"K2"}},
      {"missing dictionary", L"NONE", nullptr, 0, {L"K1", L"K2"}},
      {"key", L"D", L"K1", 1, {L"K2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeluaDictionary::EraseDict(c.dict, c.key), c.result);
    EXPECT_EQ(EntryNames(L"D"), c.keysAfter);
  }
  EXPECT_TRUE(k1.isErased());
  EXPECT_FALSE(k2.isErased());

  AcDbObjectId dictId;
  {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db_->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    nod->getAt(L"D", dictId);
    nod->close();
  }
  EXPECT_EQ(KeluaDictionary::EraseDict(L"D", nullptr), 1);
  EXPECT_TRUE(dictId.isErased());
  const std::vector<std::wstring> names = EntryNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), L"D"), 0);
  EXPECT_EQ(KeluaDictionary::EraseDict(L"D", nullptr), 0);
}

}  // namespace
