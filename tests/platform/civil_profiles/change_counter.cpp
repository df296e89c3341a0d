/*
 * Registers ChangeCounter and attaches new counters to objects. A counter goes into the dictionary
 * first, because the reactor is attached by the id it receives there.
 */
#include "change_counter.h"

#include <gtest/gtest.h>

#include <string>

ACRX_DXF_DEFINE_MEMBERS(ChangeCounter, AcDbObject, 0, 0, 0, TEST_CHANGE_COUNTER, Tests)

void watch(AcDbObjectId watched) {
  // Grows over the whole run, giving the keys COUNTER1, COUNTER2 and so on.
  static int made = 0;
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(watched.database()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId counter;
  const std::wstring key = L"COUNTER" + std::to_wstring(++made);
  auto* object = new ChangeCounter();
  ASSERT_EQ(nod->setAt(key.c_str(), object, counter), Acad::eOk);
  object->close();
  nod->close();
  AcDbObject* target = nullptr;
  ASSERT_EQ(acdbOpenObject(target, watched, AcDb::kForWrite), Acad::eOk);
  target->addPersistentReactor(counter);
  target->close();
  // Reset last, so changes caused by attaching are not counted.
  ChangeCounter::count() = 0;
}
