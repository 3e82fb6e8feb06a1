// MFC's collection templates and their named forms: CArray, CMap, CList and
// CStringArray, CPtrArray, CMapStringToPtr, CPtrList, ... Elements are
// constructed and destroyed properly; a bad index or an empty list's head
// throws CInvalidArgException* (AfxThrowInvalidArgException), as MFC does.
#pragma once

#include "AfxObject.h"
#include "AfxString.h"
#include "WinDef.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// ---- element helpers (specialisable, as in MFC) --------------------------------
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  // The two types may differ. A map with CString keys and LPCTSTR arguments compares its stored
  // string with the caller's text here, by whatever operator== accepts the pair.
  return *pElement1 == *pElement2;
}

namespace qtcoll {
// The shifts fold the high half of the value into the low half before the cut to 32 bits. Without
// them, keys that differ only in their upper bits could give the same hash.
inline UINT Mix(uint64_t v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return static_cast<UINT>(v);
}
// Each step is h * 33 + character, wrapping in 32 bits. "ab" gives 97, then 97 * 33 + 98 = 3299. A
// null pointer and an empty text both hash to 0. The cast to the unsigned character type keeps a
// negative char from being sign-extended into the sum.
template <class C>
inline UINT HashText(const C* s) {
  UINT h = 0;
  if (s)
    while (*s) h = (h << 5) + h + static_cast<UINT>(static_cast<std::make_unsigned_t<C>>(*s++));
  return h;
}
}  // namespace qtcoll

// The hash of a key: integers, enumerations, pointers and strings. Specialise
// HashKey<ARG_KEY> for other key types.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  // The type is examined without its reference and const, so a const CString& key reaches the
  // GetString branch. The static_assert depends on K, so it fires only when an unsupported key
  // type is really used.
  if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
    return qtcoll::Mix(static_cast<uint64_t>(key));
  else if constexpr (std::is_pointer_v<K>)
    return qtcoll::Mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)));
  else if constexpr (requires { key.GetString(); })
    return qtcoll::HashText(key.GetString());
  else
    static_assert(std::is_integral_v<K>, "specialise HashKey for this key type");
}
// The four text specialisations are needed because the general template would take a character
// pointer as an address. Equal texts in two buffers would then hash differently, and a lookup by
// text would miss.
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return qtcoll::HashText(key); }
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) { return qtcoll::HashText(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return qtcoll::HashText(key); }
template <>
inline UINT HashKey<LPSTR>(LPSTR key) { return qtcoll::HashText(key); }

// ---- CArray ------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  // Copy takes over the elements only; the new array keeps its own growth step of 0. The members
  // are already initialised to an empty array at this point, which SetSize inside Copy relies on.
  CArray(const CArray& src) : CObject() { Copy(src); }
  CArray(CArray&& src) noexcept { Swap(src); }
  CArray& operator=(const CArray& src) {
    if (this != &src) Copy(src);
    return *this;
  }
  // This array's elements are destroyed first, so after the swap the source is left empty and
  // still usable. The growth steps are exchanged as well. Without the self check, a move onto
  // itself would empty the array.
  CArray& operator=(CArray&& src) noexcept {
    if (this != &src) {
      RemoveAll();
      Swap(src);
    }
    return *this;
  }
  ~CArray() override { RemoveAll(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  // Gives -1 for an empty array, so a loop running up to and including this bound does no work.
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // New elements are value-initialised (zero for plain data). nGrowBy -1 keeps
  // the current growth step; 0 picks MFC's (size / 8, between 4 and 1024). A
  // full block grows by at least the step and at least half its size.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& operator[](INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  // The pointer may be null when the array is empty. Any call that reallocates or frees the block
  // (SetSize, Add, InsertAt, FreeExtra, RemoveAll) can make it stale, and the same holds for
  // references to elements and for begin() and end().
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  // The new index equals the old size, so SetAtGrow always takes its growing branch here.
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR n = m_nSize;
    SetAtGrow(n, newElement);
    return n;
  }
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);

  // Past the end the array grows to nIndex + nCount.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

  // range-for support for the layer's own code
  TYPE* begin() { return m_pData; }
  TYPE* end() { return m_pData + m_nSize; }
  const TYPE* begin() const { return m_pData; }
  const TYPE* end() const { return m_pData + m_nSize; }

 protected:
  // Slots 0 to m_nSize - 1 hold constructed elements; slots from m_nSize to m_nMaxSize - 1 are raw
  // memory. Code that changes m_nSize must construct or destroy the slots between the old and new
  // size.
  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  // 0 means the step is worked out from the size in GrowStep. SetSize is what changes it, and only
  // for an nGrowBy of 0 or more.
  INT_PTR m_nGrowBy = 0;

 private:
  // Every indexed accessor passes through here, so an index equal to the size throws even when the
  // block has spare room. The result is non-negative, which makes the conversion to size_t exact.
  size_t Checked(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return static_cast<size_t>(nIndex);
  }
  void Swap(CArray& o) noexcept {
    std::swap(m_pData, o.m_pData);
    std::swap(m_nSize, o.m_nSize);
    std::swap(m_nMaxSize, o.m_nMaxSize);
    std::swap(m_nGrowBy, o.m_nGrowBy);
  }
  // Plain data lives in malloc's blocks, so that growing a large one need not copy it.
  static constexpr bool kPlain = std::is_trivially_copyable_v<TYPE> && alignof(TYPE) <= alignof(std::max_align_t);
  // Frees memory only: the elements must have been destroyed before. The kPlain test must match
  // the one in Reallocate, since a block from realloc may not go to operator delete, nor the
  // reverse. m_nSize is left to the caller.
  void Release() {
    if constexpr (kPlain)
      std::free(static_cast<void*>(m_pData));
    else
      ::operator delete(static_cast<void*>(m_pData));
    m_pData = nullptr;
    m_nMaxSize = 0;
  }
  // Moves the elements into a block of newMax (>= m_nSize).
  void Reallocate(INT_PTR newMax) {
    if constexpr (kPlain) {
      void* p = std::realloc(static_cast<void*>(m_pData), static_cast<size_t>(newMax) * sizeof(TYPE));
      // A failed realloc leaves the old block valid, so m_pData is replaced only after this test
      // and the array survives the exception unchanged.
      if (!p) throw std::bad_alloc();
      m_pData = static_cast<TYPE*>(p);
      m_nMaxSize = newMax;
      return;
    }
    TYPE* p = static_cast<TYPE*>(::operator new(static_cast<size_t>(newMax) * sizeof(TYPE)));
    if (m_pData) {
      // Elements are moved when that cannot throw, or when they cannot be copied at all. Otherwise
      // they are copied, so that an exception halfway leaves the old elements intact and only the
      // new block has to be freed.
      if constexpr (std::is_nothrow_move_constructible_v<TYPE> || !std::is_copy_constructible_v<TYPE>)
        std::uninitialized_move(m_pData, m_pData + m_nSize, p);
      else {
        try {
          std::uninitialized_copy(m_pData, m_pData + m_nSize, p);
        } catch (...) {
          ::operator delete(static_cast<void*>(p));
          throw;
        }
      }
      // The old elements are destroyed only once the new block is complete; moved-from objects
      // still need their destructors run.
      std::destroy(m_pData, m_pData + m_nSize);
      ::operator delete(static_cast<void*>(m_pData));
    }
    m_pData = p;
    m_nMaxSize = newMax;
  }
  // The most elements SetSize accepts.
  static constexpr INT_PTR MaxElements() { return static_cast<INT_PTR>(SIZE_MAX / sizeof(TYPE) / 2); }
  // At least the growth step (MFC's size / 8, between 4 and 1024, when none
  // was set) and at least half the block, so that filling by Add stays linear.
  INT_PTR GrowStep() const {
    INT_PTR g = m_nGrowBy;
    if (g == 0) {
      g = m_nSize / 8;
      g = g < 4 ? 4 : (g > 1024 ? 1024 : g);
    }
    return g > m_nMaxSize / 2 ? g : m_nMaxSize / 2;
  }
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  // MaxElements keeps the byte size within half of SIZE_MAX, so the multiplications by
  // sizeof(TYPE) in Reallocate cannot overflow. The check comes before any member is changed.
  if (nNewSize < 0 || nNewSize > MaxElements()) AfxThrowInvalidArgException();
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  // The block is given back as well, whereas any other shrink keeps its capacity. The growth step
  // survives, so a later refill still uses it.
  if (nNewSize == 0) {  // shrink to nothing, as MFC does
    std::destroy(m_pData, m_pData + m_nSize);
    m_nSize = 0;
    Release();
    return;
  }
  if (nNewSize > m_nMaxSize) {
    INT_PTR newMax;
    // The first block is exactly the requested size, or the growth step when that is larger: a
    // step of 64 and a first Add reserve 64 slots.
    if (!m_pData)
      newMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    else {
      const INT_PTR step = GrowStep();
      // Comparing the step with the room that is left, instead of adding first, keeps the sum from
      // overflowing INT_PTR.
      newMax = step > MaxElements() - m_nMaxSize ? MaxElements() : m_nMaxSize + step;
    }
    // One step may not be enough for a large jump. From a block of 8, a request for 50 steps to 12
    // and is then raised to 50.
    if (newMax < nNewSize) newMax = nNewSize;
    if (newMax > MaxElements()) newMax = nNewSize;  // a grow-by past the bound
    Reallocate(newMax);
  }
  // Slots above the old size are raw memory or hold destroyed elements, so they must be
  // constructed here before anything assigns to them.
  if (nNewSize > m_nSize) {
    // plain data starts zeroed, as in MFC; classes are value-initialised
    if constexpr (std::is_trivially_default_constructible_v<TYPE> && std::is_trivially_destructible_v<TYPE>)
      memset(static_cast<void*>(m_pData + m_nSize), 0, static_cast<size_t>(nNewSize - m_nSize) * sizeof(TYPE));
    else
      for (INT_PTR i = m_nSize; i < nNewSize; ++i) ::new (static_cast<void*>(m_pData + i)) TYPE();
  } else if (nNewSize < m_nSize) {
    std::destroy(m_pData + nNewSize, m_pData + m_nSize);
  }
  m_nSize = nNewSize;
}

// Trims the block to the elements in use. For a block that is larger than needed this reallocates,
// so pointers into the array become stale.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  if (m_nSize == 0)
    Release();
  else
    Reallocate(m_nSize);
}

// Writing past the end fills the gap with value-initialised elements. With 2 elements,
// SetAtGrow(5, x) makes the size 6, and slots 2 to 4 hold zeros for plain data.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= m_nSize) {
    TYPE copy(newElement);  // newElement may live in this array
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
  } else {
    m_pData[nIndex] = newElement;
  }
}

// Returns the index of the first appended element, which is the old size. Appending an array to
// itself throws, whereas InsertAt with an array accepts it.
template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  if (this == &src) AfxThrowInvalidArgException();
  INT_PTR old = m_nSize;
  SetSize(m_nSize + src.m_nSize);
  for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[old + i] = src.m_pData[i];
  return old;
}

// Existing elements are assigned over, not rebuilt, and surplus ones are destroyed by SetSize.
// Copying from an empty array frees this array's block.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  SetSize(src.m_nSize);
  for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  // A count of 0 is accepted and does nothing, but a negative index throws even then.
  if (nIndex < 0 || nCount <= 0) {
    if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
    return;
  }
  TYPE copy(newElement);  // newElement may live in this array
  if (nIndex >= m_nSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    // The shift runs from the top down so that no element is overwritten before it has moved.
    // Inserting 2 at index 2 of 5 elements moves 4 to 6, 3 to 5 and 2 to 4, then fills slots 2 and
    // 3.
    INT_PTR old = m_nSize;
    SetSize(m_nSize + nCount, -1);
    // shift [nIndex, old) up by nCount
    for (INT_PTR i = old - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
  }
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
  if (pNewArray->GetSize() == 0) return;
  // The other overload first opens the gap by filling it with the first element, and the loop then
  // writes the real values. The early return for an empty source is needed because GetAt(0) would
  // throw on it.
  CArray copy(*pNewArray);  // may be this array
  InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
  for (INT_PTR i = 0; i < copy.GetSize(); ++i) m_pData[nStartIndex + i] = copy.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  INT_PTR upper = nIndex + nCount;
  if (nIndex < 0 || nCount < 0 || upper > m_nSize || upper < nIndex) AfxThrowInvalidArgException();
  if (nCount == 0) return;
  // Later elements move down in rising order, and the leftover slots at the top are destroyed.
  // RemoveAt(1, 2) on 6 elements moves 3 to 1, 4 to 2 and 5 to 3, then destroys slots 4 and 5. The
  // block keeps its capacity, even when nothing remains.
  for (INT_PTR i = upper; i < m_nSize; ++i) m_pData[i - nCount] = std::move(m_pData[i]);
  std::destroy(m_pData + m_nSize - nCount, m_pData + m_nSize);
  m_nSize -= nCount;
}

// ---- named arrays --------------------------------------------------------------------
class CStringArray : public CArray<CString, const CString&> {
 public:
  using CArray::CArray;
};
// The elements are bare pointers, so removing them or destroying the array does not free what they
// point to. The same holds for CObArray.
class CPtrArray : public CArray<void*, void*> {
 public:
  using CArray::CArray;
};
class CObArray : public CArray<CObject*, CObject*> {
 public:
  using CArray::CArray;
  // the count, then each object as CArchive::WriteObject writes it
  void Serialize(CArchive& ar) override;
};
class CDWordArray : public CArray<DWORD, DWORD> {
 public:
  using CArray::CArray;
};
class CUIntArray : public CArray<UINT, UINT> {
 public:
  using CArray::CArray;
};
class CWordArray : public CArray<WORD, WORD> {
 public:
  using CArray::CArray;
};
class CByteArray : public CArray<BYTE, BYTE> {
 public:
  using CArray::CArray;
};

// ---- CMap ------------------------------------------------------------------------------
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  class CPair {
   public:
    // Constant because the pair sits in a bucket chosen by the key's hash; a changed key could no
    // longer be found. The value may be altered in place through PLookup.
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  // The node the map really allocates. Every CPair handed out is the base of a CAssoc, which is
  // what makes the casts in PGetNextAssoc valid.
  class CAssoc : public CPair {
   public:
    explicit CAssoc(ARG_KEY k) : CPair(k) {}
    CAssoc* pNext = nullptr;
    // The full hash, kept so that a search can skip most key comparisons, Grow can move nodes
    // without hashing again, and Next can tell which bucket a node is in.
    UINT nHashValue = 0;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) {}
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // rValue is left untouched when the key is missing.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT h;
    CAssoc* a = GetAssocAt(key, h);
    if (!a) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const {
    UINT h;
    return GetAssocAt(key, h);
  }
  CPair* PLookup(ARG_KEY key) {
    UINT h;
    return GetAssocAt(key, h);
  }

  // The value of key, inserted (value-initialised) when missing.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  // A position is the address of a node. Adding a key during a walk may rebuild the table in
  // another order, so the walk could then skip pairs or give them twice.
  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : reinterpret_cast<POSITION>(First()); }
  // Gives the pair at rNextPosition and moves to the next one (nullptr at the end).
  // Removing the pair just given is safe.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* a = reinterpret_cast<CAssoc*>(rNextPosition);
    // A null position also means the start, so a loop must stop once the position becomes null;
    // calling again would begin anew. On an empty map this throws.
    if (!a || rNextPosition == BEFORE_START_POSITION) a = First();
    if (!a) AfxThrowInvalidArgException();
    // The next node is found before the pair is handed over, which is why the caller may remove
    // that pair.
    rNextPosition = reinterpret_cast<POSITION>(Next(a));
    rKey = a->key;
    rValue = a->value;
  }
  const CPair* PGetFirstAssoc() const { return First(); }
  CPair* PGetFirstAssoc() { return First(); }
  const CPair* PGetNextAssoc(const CPair* p) const { return p ? Next(static_cast<const CAssoc*>(p)) : nullptr; }
  CPair* PGetNextAssoc(const CPair* p) { return p ? Next(static_cast<const CAssoc*>(p)) : nullptr; }

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Only while empty (as in MFC); the table also grows as the map fills.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    // With a count of 0 no bucket holds a node, so freeing the pointer array is enough. With
    // bAllocNow FALSE only the size is remembered, and the first insertion allocates the table.
    if (m_nCount != 0 || hashSize == 0) return;
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nHashTableSize = hashSize;
    if (bAllocNow) m_pHashTable = new CAssoc*[hashSize]();
  }

 private:
  // nHash is set even when there is no table or no match, because operator[] uses it to place the
  // new node.
  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const {
    nHash = HashKey<ARG_KEY>(key);
    if (!m_pHashTable) return nullptr;
    for (CAssoc* a = m_pHashTable[nHash % m_nHashTableSize]; a; a = a->pNext)
      if (a->nHashValue == nHash && CompareElements(&a->key, &key)) return a;
    return nullptr;
  }
  CAssoc* First() const {
    if (!m_pHashTable) return nullptr;
    for (UINT i = 0; i < m_nHashTableSize; ++i)
      if (m_pHashTable[i]) return m_pHashTable[i];
    return nullptr;
  }
  // Follows the chain first, then looks for the next filled bucket after the node's own. This
  // holds only while nHashValue % m_nHashTableSize is the node's bucket, which Grow preserves.
  CAssoc* Next(const CAssoc* a) const {
    if (a->pNext) return a->pNext;
    for (UINT i = a->nHashValue % m_nHashTableSize + 1; i < m_nHashTableSize; ++i)
      if (m_pHashTable[i]) return m_pHashTable[i];
    return nullptr;
  }
  // Nodes are relinked, never copied, so references to values stay valid. The next pointer must be
  // read before pNext is overwritten. The new table is allocated before anything changes, so a
  // failed allocation leaves the map as it was.
  void Grow() {
    UINT newSize = m_nHashTableSize * 2 + 1;
    CAssoc** table = new CAssoc*[newSize]();
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (CAssoc* a = m_pHashTable[i]; a;) {
        CAssoc* next = a->pNext;
        CAssoc*& slot = table[a->nHashValue % newSize];
        a->pNext = slot;
        slot = a;
        a = next;
      }
    }
    delete[] m_pHashTable;
    m_pHashTable = table;
    m_nHashTableSize = newSize;
  }

  CAssoc** m_pHashTable = nullptr;
  // Never 0, since InitHashTable refuses that size; it is the divisor in every bucket calculation.
  // RemoveAll drops the table but keeps this size for the next one.
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT h;
  if (CAssoc* a = GetAssocAt(key, h)) return a->value;
  if (!m_pHashTable) InitHashTable(m_nHashTableSize, TRUE);
  // Grows at an average of two nodes per bucket: with 17 buckets, inserting the 35th key first
  // enlarges the table to 35. This must precede the choice of the slot below, which depends on the
  // table size.
  if (static_cast<UINT>(m_nCount) >= m_nHashTableSize * 2 && m_nHashTableSize < (1u << 28)) Grow();
  CAssoc* a = new CAssoc(key);
  a->nHashValue = h;
  CAssoc*& slot = m_pHashTable[h % m_nHashTableSize];
  a->pNext = slot;
  slot = a;
  ++m_nCount;
  return a->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (!m_pHashTable) return FALSE;
  UINT h = HashKey<ARG_KEY>(key);
  // pp points at the link that leads to the current node, be it the bucket or the previous node's
  // pNext. One assignment therefore unlinks a first, middle or last node.
  CAssoc** pp = &m_pHashTable[h % m_nHashTableSize];
  for (CAssoc* a = *pp; a; pp = &a->pNext, a = *pp) {
    if (a->nHashValue == h && CompareElements(&a->key, &key)) {
      *pp = a->pNext;
      delete a;
      --m_nCount;
      return TRUE;
    }
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable) {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (CAssoc* a = m_pHashTable[i]; a;) {
        CAssoc* next = a->pNext;
        delete a;
        a = next;
      }
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  m_nCount = 0;
}

// ---- named maps (keys compared case-sensitively) ---------------------------------------
#define QT_NAMED_MAP(name, K, AK, V, AV) \
  class name : public CMap<K, AK, V, AV> { \
   public:                                \
    using CMap::CMap;                     \
  }
// The map keeps its own CString copy of each key, while callers pass LPCTSTR, so the caller's
// buffer need not outlive the call. The pointer values are not owned: RemoveKey and RemoveAll
// leave their targets alone.
QT_NAMED_MAP(CMapStringToPtr, CString, LPCTSTR, void*, void*);
QT_NAMED_MAP(CMapStringToOb, CString, LPCTSTR, CObject*, CObject*);
QT_NAMED_MAP(CMapStringToString, CString, LPCTSTR, CString, LPCTSTR);
// Keys are compared as addresses; the memory they point to is not looked at.
QT_NAMED_MAP(CMapPtrToPtr, void*, void*, void*, void*);
QT_NAMED_MAP(CMapPtrToWord, void*, void*, WORD, WORD);
QT_NAMED_MAP(CMapWordToPtr, WORD, WORD, void*, void*);
QT_NAMED_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*);
#undef QT_NAMED_MAP

// ---- CList -------------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) {}
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
  TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

  // The value is moved out before Unlink deletes the node, hence the return by value. An empty
  // list throws in NonEmpty before anything changes.
  TYPE RemoveHead() {
    CNode* n = NonEmpty(m_pNodeHead);
    TYPE v(std::move(n->data));
    Unlink(n);
    return v;
  }
  TYPE RemoveTail() {
    CNode* n = NonEmpty(m_pNodeTail);
    TYPE v(std::move(n->data));
    Unlink(n);
    return v;
  }
  POSITION AddHead(ARG_TYPE newElement) { return Pos(Link(nullptr, m_pNodeHead, newElement)); }
  POSITION AddTail(ARG_TYPE newElement) { return Pos(Link(m_pNodeTail, nullptr, newElement)); }
  void AddHead(CList* pNewList) {
    if (!pNewList) AfxThrowInvalidArgException();
    // The values are gathered first, so a list can be added to itself without the walk chasing its
    // own new nodes. Adding from last to first keeps their order: 1, 2 put before 3 gives 1, 2, 3.
    CArray<TYPE> items;
    for (CNode* n = pNewList->m_pNodeHead; n; n = n->pNext) items.Add(n->data);
    for (INT_PTR i = items.GetSize() - 1; i >= 0; --i) AddHead(items[i]);
  }
  void AddTail(CList* pNewList) {
    if (!pNewList) AfxThrowInvalidArgException();
    CArray<TYPE> items;
    for (CNode* n = pNewList->m_pNodeHead; n; n = n->pNext) items.Add(n->data);
    for (const TYPE& v : items) AddTail(v);
  }
  void RemoveAll() {
    for (CNode* n = m_pNodeHead; n;) {
      CNode* next = n->pNext;
      delete n;
      n = next;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return Pos(m_pNodeHead); }
  POSITION GetTailPosition() const { return Pos(m_pNodeTail); }
  // The position advances before the element is returned, so the caller may remove that element
  // and go on. At the last node the position becomes null, and a further call throws.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* n = Node(rPosition);
    rPosition = Pos(n->pNext);
    return n->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* n = Node(rPosition);
    rPosition = Pos(n->pNext);
    return n->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* n = Node(rPosition);
    rPosition = Pos(n->pPrev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* n = Node(rPosition);
    rPosition = Pos(n->pPrev);
    return n->data;
  }
  TYPE& GetAt(POSITION position) { return Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(Node(position)); }
  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddHead(newElement);
    CNode* n = Node(position);
    return Pos(Link(n->pPrev, n, newElement));
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddTail(newElement);
    CNode* n = Node(position);
    return Pos(Link(n, n->pNext, newElement));
  }
  // The search begins after startAfter, not at it, so passing back the last hit finds the next
  // one. The result is null when nothing matches.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    CNode* n = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
    for (; n; n = n->pNext)
      if (CompareElements(&n->data, &searchValue))
        return Pos(n);
    return nullptr;
  }
  // Walks from the head, so the cost grows with the index. An index out of range gives null
  // instead of throwing.
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* n = m_pNodeHead;
    while (nIndex--) n = n->pNext;
    return Pos(n);
  }

 private:
  static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }
  // Rejects only null and BEFORE_START_POSITION. The position of a removed element cannot be
  // recognised here and must not be used again.
  static CNode* Node(POSITION p) {
    if (!p || p == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(p);
  }
  static CNode* NonEmpty(CNode* n) {
    if (!n) AfxThrowInvalidArgException();
    return n;
  }
  // A null prev means the new node becomes the head, a null next the tail. The node and its copy
  // of the value are made before any link changes, so an exception there leaves the list as it
  // was.
  CNode* Link(CNode* prev, CNode* next, ARG_TYPE v) {
    CNode* n = new CNode{next, prev, TYPE(v)};
    (prev ? prev->pNext : m_pNodeHead) = n;
    (next ? next->pPrev : m_pNodeTail) = n;
    ++m_nCount;
    return n;
  }
  // Both neighbours, or the head and tail pointers, are joined while the node's links can still be
  // read; the delete comes after. Positions of other elements stay valid.
  void Unlink(CNode* n) {
    (n->pPrev ? n->pPrev->pNext : m_pNodeHead) = n->pNext;
    (n->pNext ? n->pNext->pPrev : m_pNodeTail) = n->pPrev;
    delete n;
    --m_nCount;
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
};

// As with the pointer arrays, removing an element frees its node but not the object pointed to.
class CPtrList : public CList<void*, void*> {
 public:
  using CList::CList;
};
class CObList : public CList<CObject*, CObject*> {
 public:
  using CList::CList;
  // the count, then each object as CArchive::WriteObject writes it; loading
  // appends
  void Serialize(CArchive& ar) override;
};
class CStringList : public CList<CString, const CString&> {
 public:
  using CList::CList;
};
