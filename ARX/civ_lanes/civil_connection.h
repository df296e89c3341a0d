#pragma once
// One use of the shared civil connection, given back when the object goes.
// The plug-in counts the uses it holds, so that its unload gives back only
// what it took.

#include "civ_lib.h"

class CivilConnection {
public:
    // Takes a use; document and database are asked for only when wanted.
    explicit CivilConnection(bool wantDocument = false, bool wantDatabase = false);
    ~CivilConnection();
    CivilConnection(const CivilConnection&) = delete;
    CivilConnection& operator=(const CivilConnection&) = delete;

    bool Ok() const { return m_taken; }
    IAeccDocument* Document() const { return m_document; }
    IAeccDatabase* Database() const { return m_database; }
    // Gives the use back now (again later does nothing).
    void Release();

    // The automation object of a drawing object through the held document or
    // database; the caller releases it. Null when there is none.
    IDispatch* ObjectOf(AcDbObjectId id) const;

private:
    bool m_taken = false;
    IAeccDocument* m_document = nullptr;
    IAeccDatabase* m_database = nullptr;
};

// Uses of the connection this plug-in holds now.
int HeldCivilUses();
// Gives back every use the plug-in still holds (its unload).
void GiveBackHeldCivilUses();

// The alignment behind an automation object, or null; adds a reference.
IAeccAlignment* AsAlignment(IDispatch* object);
