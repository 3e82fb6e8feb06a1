#pragma once
// The in-memory tables of the profit/loss book: each owns its records and
// writes and reads its count-prefixed section of the book file.
#include <memory>
#include <vector>

#include "ProfitLossRecords.h"
#include "UiNotifyCenter.h"

class CTableBase : public IRealtimePriceNotifyMsg {
 public:
  explicit CTableBase(const CModleBase& Prototype);
  ~CTableBase() override;
  CTableBase(const CTableBase&) = delete;
  CTableBase& operator=(const CTableBase&) = delete;

  // Takes the record; its index, 0 for null (not appended).
  int AddModle(CModleBase* pModle);
  bool RemoveModleAt(int iIndex);
  void RemoveAll();
  int GetModleCount() const { return (int)m_Records.size(); }
  CModleBase* GetModleAt(int iIndex) const;
  CString GetTableName() const { return m_StrTableName; }
  int GetHeadCount() const { return (int)m_Heads.GetSize(); }
  T_TableHeadInfo GetHeadAt(int iIndex) const;
  // The latest price of a merch code in any market, 0 without one.
  static float GetCurrentPrice(const CString& StrCode);
  bool OnRealtimePriceUpdate(CMerch*) override { return false; }

  bool WriteToFile(CFile& File) const;
  // Appends the section's records; false when the count is negative or
  // more than the bytes left can hold, or a record runs past the end (the
  // records read before then stay).
  bool ReadFromFile(CFile& File, E_BookLayout eLayout = E_BookLayout::Current);

 protected:
  virtual CModleBase* NewRecord() const = 0;
  std::vector<std::unique_ptr<CModleBase>> m_Records;
  CString m_StrTableName;
  CArray<T_TableHeadInfo> m_Heads;
};

template <class R>
class CTableOf : public CTableBase {
 public:
  explicit CTableOf(const CModleBase& Prototype) : CTableBase(Prototype) {}
  // -1 for null; else the record count after the append.
  int Add(R* p) {
    if (!p) return -1;
    AddModle(p);
    return GetModleCount();
  }
  bool Remove(int iIndex) { return RemoveModleAt(iIndex); }
  R* GetAt(int iIndex) const { return static_cast<R*>(GetModleAt(iIndex)); }

 protected:
  CModleBase* NewRecord() const override { return new R; }
};

class CTableHoldings : public CTableOf<CModleHoldings> {
 public:
  using CTableOf::CTableOf;
};
class CTableProfitLoss : public CTableOf<CModleProfitLoss> {
 public:
  using CTableOf::CTableOf;
};
class CTableTransaction : public CTableOf<CModleTransaction> {
 public:
  using CTableOf::CTableOf;
};
