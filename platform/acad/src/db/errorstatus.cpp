/*
 * Turns a status code into the name of its enumerator, as a wide string literal that lives as long
 * as the program and must not be freed.
 */
#include "acad/errorstatus.h"

const ACHAR* acadErrorStatusText(Acad::ErrorStatus es) {
  switch (es) {
// #x makes the text and L## widens it, so CASE(eOk) returns L"eOk" and the text can't drift from
// the enumerator's name.
#define CASE(x) case Acad::x: return L## #x;
    CASE(eOk) CASE(eNotImplementedYet) CASE(eNotApplicable) CASE(eInvalidInput) CASE(eOutOfMemory)
    CASE(eBufferTooSmall) CASE(eInvalidOpenState) CASE(eHandleExists) CASE(eNullHandle)
    CASE(eUnknownHandle) CASE(eNullObjectPointer) CASE(eNullObjectId) CASE(eNullEntityPointer)
    CASE(eIllegalEntityType) CASE(eKeyNotFound) CASE(eDuplicateKey) CASE(eInvalidIndex)
    CASE(eAlreadyInDb) CASE(eInvalidAdsName) CASE(eInvalidSymbolTableName) CASE(eInvalidKey)
    CASE(eWrongObjectType) CASE(eWrongDatabase) CASE(eEndOfObject) CASE(eEndOfFile)
    CASE(eNotOpenForRead) CASE(eNotOpenForWrite) CASE(eNotThatKindOfClass) CASE(eMissingDxfField)
    CASE(eInvalidDxfCode) CASE(eInvalidResBuf) CASE(eBadDxfSequence) CASE(eFilerError)
    CASE(eDxfReadAborted) CASE(eFileAccessErr) CASE(eFileNotFound) CASE(eWasErased)
    CASE(eWasOpenForRead) CASE(eWasOpenForWrite) CASE(eWasOpenForUndo) CASE(eWasNotifying)
    CASE(eWasOpenForNotify) CASE(eAtMaxReaders) CASE(eNotAnEntity) CASE(eHadMultipleReaders)
    CASE(eDuplicateRecordName) CASE(eSelfReference) CASE(eRegappIdNotFound) CASE(eXdataSizeExceeded)
    CASE(eNotInDatabase) CASE(eNoDatabase) CASE(eInvalidOwnerObject) CASE(eWasNotErased)
    CASE(eWasNotOpenForWrite) CASE(eNotAllowedForThisProxy) CASE(eAlreadyInGroup) CASE(eNotInGroup)
    CASE(eNotInBlock)
#undef CASE
  }
  // Reached by a value with no case above, so the result is never null; a new status reads as this
  // until it is listed.
  return L"eUnknown";
}
