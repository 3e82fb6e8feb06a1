// Archives from outside: whatever the bytes hold, reading objects, strings and
// counts ends in a value or a CException, and what was read stores and reads
// back to the same bytes.
#include "FuzzReach.h"
#include "AfxArchive.h"
#include "Containers.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace fuzzarch {

// Every object alive, so each run frees what it built whatever references the
// archive held.
std::set<CObject*>& Live() {
  static std::set<CObject*> live;
  return live;
}

class CFuzzPoint : public CObject {
  DECLARE_SERIAL(CFuzzPoint)
 public:
  CFuzzPoint() { Live().insert(this); }
  ~CFuzzPoint() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_x << m_name;
    else
      ar >> m_x >> m_name;
  }
  LONG m_x = 0;
  CString m_name;
};
IMPLEMENT_SERIAL(CFuzzPoint, CObject, 1)

// Holds (does not own) a new child and any object read before.
class CFuzzGroup : public CObject {
  DECLARE_SERIAL(CFuzzGroup)
 public:
  CFuzzGroup() { Live().insert(this); }
  ~CFuzzGroup() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_child << m_other;
      m_list.Serialize(ar);
    } else {
      m_child = ar.ReadOwnedObject(RUNTIME_CLASS(CFuzzPoint));
      ar >> m_other;
      m_list.Serialize(ar);
    }
  }
  CObject* m_child = nullptr;
  CObject* m_other = nullptr;
  CObList m_list;
};
IMPLEMENT_SERIAL(CFuzzGroup, CObject, VERSIONABLE_SCHEMA | 1)

}  // namespace fuzzarch

namespace {

using fuzzarch::Live;

std::vector<BYTE> StoreList(CObList& list) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    list.Serialize(ar);
    ar.Close();
  }
  std::vector<BYTE> out(static_cast<size_t>(f.GetLength()));
  f.SeekToBegin();
  if (!out.empty()) f.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

bool LoadList(const BYTE* data, size_t size, CObList& list) {
  CMemFile f(const_cast<BYTE*>(data), static_cast<UINT>(size));
  CArchive ar(&f, CArchive::load, 256);
  try {
    list.Serialize(ar);
    CString s;
    ar >> s;
    ar.ReadCount();
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

void FreeAll() {
  while (!Live().empty()) delete *Live().begin();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::vector<BYTE> copy(data, data + size);
  CObList list;
  if (LoadList(copy.data(), copy.size(), list)) {
    FuzzReached();
    std::vector<BYTE> first = StoreList(list);
    FreeAll();
    CObList again;
    CMemFile f(first.data(), static_cast<UINT>(first.size()));
    {
      CArchive ar(&f, CArchive::load);
      try {
        again.Serialize(ar);
      } catch (CException* e) {
        e->Delete();
        std::abort();  // what was stored must read back
      }
    }
    if (StoreList(again) != first) std::abort();
  }
  FreeAll();
  return 0;
}
