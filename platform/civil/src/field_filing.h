// One description of an object's fields for all four filings: a class writes
// `template <class Filer> void fileFields(Filer& f)` once, calling
// f.text(code, s), f.real(code, x), f.integer(code, n), f.id(code, id) and
// f.count(code, n) on its members; the same body then writes and reads the
// binary and the DXF form (dwgOut, dwgIn, dxfOut, dxfIn below). Readers fill
// the members, writers leave them.
#pragma once

#include "dxf_items.h"

#include "acad/dbfiler.h"

#include <cstddef>
#include <string>

namespace vantor::civil::detail {

class DwgFieldsOut {
public:
    static constexpr bool reading = false;
    static constexpr bool dxf = false;
    explicit DwgFieldsOut(AcDbDwgFiler* f) : f_(f) {}
    void text(int, const std::wstring& s) { f_->writeString(s.c_str()); }
    void real(int, double x) { f_->writeDouble(x); }
    void integer(int, long n) { f_->writeInt32(static_cast<Adesk::Int32>(n)); }
    void id(int, AcDbObjectId id) { f_->writeSoftPointerId(id); }
    void count(int, std::size_t n) { f_->writeUInt32(static_cast<Adesk::UInt32>(n)); }
    bool ok() const { return f_->filerStatus() == Acad::eOk; }

private:
    AcDbDwgFiler* f_;
};

class DwgFieldsIn {
public:
    static constexpr bool reading = true;
    static constexpr bool dxf = false;
    explicit DwgFieldsIn(AcDbDwgFiler* f) : f_(f) {}
    void text(int, std::wstring& s) { f_->readString(s); }
    void real(int, double& x) { f_->readDouble(&x); }
    void integer(int, long& n)
    {
        Adesk::Int32 v = 0;
        f_->readInt32(&v);
        n = v;
    }
    void id(int, AcDbObjectId& id) { f_->readSoftPointerId(&id); }
    void count(int, std::size_t& n)
    {
        Adesk::UInt32 v = 0;
        f_->readUInt32(&v);
        n = ok() ? v : 0;
    }
    bool ok() const { return f_->filerStatus() == Acad::eOk; }

private:
    AcDbDwgFiler* f_;
};

class DxfFieldsOut {
public:
    static constexpr bool reading = false;
    static constexpr bool dxf = true;
    explicit DxfFieldsOut(AcDbDxfFiler* f) : f_(f) {}
    void text(int code, const std::wstring& s) { f_->writeString(code, s.c_str()); }
    void real(int code, double x) { f_->writeDouble(code, x); }
    void integer(int code, long n) { f_->writeInt32(code, static_cast<Adesk::Int32>(n)); }
    void id(int code, AcDbObjectId id) { f_->writeObjectId(code, id); }
    void count(int code, std::size_t n) { f_->writeInt32(code, static_cast<Adesk::Int32>(n)); }
    bool ok() const { return f_->filerStatus() == Acad::eOk; }

private:
    AcDbDxfFiler* f_;
};

// Reads through a cursor over the class's section; a count larger than the
// items left marks the cursor failed, so a damaged file cannot ask for a huge
// allocation.
class DxfFieldsIn {
public:
    static constexpr bool reading = true;
    static constexpr bool dxf = true;
    DxfFieldsIn(DxfCursor& in, std::size_t items) : in_(in), items_(items) {}
    void text(int code, std::wstring& s) { s = in_.text(code); }
    void real(int code, double& x) { x = in_.real(code); }
    void integer(int code, long& n) { n = in_.integer(code); }
    void id(int code, AcDbObjectId& id)
    {
        if (const DxfItem* item = in_.take(code))
            id = item->id;
    }
    // Whether the next item has the code: a field a class gained later is
    // optional, as drawings saved before it came lack it.
    bool has(int code) const { return in_.at(code); }
    void count(int code, std::size_t& n)
    {
        const long v = in_.integer(code);
        if (v < 0 || static_cast<std::size_t>(v) > items_) {
            in_.fail();
            n = 0;
            return;
        }
        n = ok() ? static_cast<std::size_t>(v) : 0;
    }
    bool ok() const { return !in_.failed(); }

private:
    DxfCursor& in_;
    std::size_t items_;
};

// A list of values filed as its count and then each element.
template <class Filer, class Vector, class FileOne>
void fileList(Filer& f, int countCode, Vector& items, FileOne&& fileOne)
{
    std::size_t n = items.size();
    f.count(countCode, n);
    if constexpr (Filer::reading)
        items.assign(n, typename Vector::value_type{});
    for (std::size_t i = 0; i < n && f.ok(); ++i)
        fileOne(items[i]);
    if constexpr (Filer::reading)
        if (!f.ok())
            items.clear();
}

// The four filings of a class with a fileFields template and a DXF marker.
template <class T, class Base>
Acad::ErrorStatus dwgOut(const T& object, AcDbDwgFiler* filer)
{
    object.Base::dwgOutFields(filer);
    DwgFieldsOut out(filer);
    const_cast<T&>(object).fileFields(out);
    return filer->filerStatus();
}

template <class T, class Base>
Acad::ErrorStatus dwgIn(T& object, AcDbDwgFiler* filer)
{
    if (object.Base::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    DwgFieldsIn in(filer);
    object.fileFields(in);
    return filer->filerStatus();
}

template <class T, class Base>
Acad::ErrorStatus dxfOut(const T& object, AcDbDxfFiler* filer, const wchar_t* marker)
{
    object.Base::dxfOutFields(filer);
    filer->writeString(100, marker);
    DxfFieldsOut out(filer);
    const_cast<T&>(object).fileFields(out);
    return filer->filerStatus();
}

// A damaged file fails the load as a whole, so reading straight into the
// object is safe.
template <class T, class Base>
Acad::ErrorStatus dxfIn(T& object, AcDbDxfFiler* filer, const wchar_t* marker)
{
    if (object.Base::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<DxfItem> items;
    if (const Acad::ErrorStatus es = readDxfSection(filer, marker, items); es != Acad::eOk)
        return es;
    DxfCursor cursor(items);
    DxfFieldsIn in(cursor, items.size());
    object.fileFields(in);
    return dxfSectionResult(filer, cursor);
}

} // namespace vantor::civil::detail
