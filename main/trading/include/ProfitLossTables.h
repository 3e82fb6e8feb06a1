#pragma once
// The in-memory tables of the profit/loss book: each owns its records and
// writes and reads its count-prefixed section of the book file.
#include <memory>
#include <vector>

#include "ProfitLossRecords.h"
#include "SmartAttendMerch.h"
#include "UiNotifyCenter.h"

class CDataBase;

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
  // Asks for the merch's realtime price and follows it alone.
  void AttendMerch(long lMarketId, const CString& StrCode);
  const CSmartAttendMerch& GetAttendMerch() const { return m_Attend; }

  bool WriteToFile(CFile& File) const;
  // Appends the section's records; false when the count is negative or
  // more than the bytes left can hold, or a record runs past the end (the
  // records read before then stay).
  bool ReadFromFile(CFile& File, E_BookLayout eLayout = E_BookLayout::Current);

 protected:
  virtual CModleBase* NewRecord() const = 0;
  // The user's profit/loss database, asked anew each time; null while it
  // cannot be opened.
  static CDataBase* Database();
  std::vector<std::unique_ptr<CModleBase>> m_Records;
  CString m_StrTableName;
  CArray<T_TableHeadInfo> m_Heads;
  CSmartAttendMerch m_Attend;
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

// The database operations below name only the schema's fixed tables and
// columns and bind every value; each answers whether its statement ran (a
// save too: a failed statement is not reported as saved).
class CTableHoldings : public CTableOf<CModleHoldings> {
 public:
  using CTableOf::CTableOf;
  bool IsExist(const CModleHoldings* p) const;
  // Updates the row of the product code, or inserts one.
  bool Save(const CModleHoldings* p) const;
  bool Delete(const CModleHoldings* p) const;
  // Appends a holding per row (false when none came).
  bool LoadAll();
  // Fills the holding only when exactly one row has the code.
  bool LoadByCode(const CString& StrProductCode, CModleHoldings& Holding) const;
};
class CTableProfitLoss : public CTableOf<CModleProfitLoss> {
 public:
  using CTableOf::CTableOf;
  bool IsExist(const CModleProfitLoss* p) const;
  // Updates the row of the entry's TrnsID, or inserts one.
  bool Save(const CModleProfitLoss* p) const;
  bool Delete(const CModleProfitLoss* p) const;
  bool LoadAll();
};
class CTableTransaction : public CTableOf<CModleTransaction> {
 public:
  using CTableOf::CTableOf;
  bool IsExist(const CModleTransaction* p) const;
  // A transaction with an ID below 0 is inserted and then takes the
  // table's greatest ID.
  bool Save(CModleTransaction* p) const;
  bool Delete(const CModleTransaction* p) const;
  bool LoadAll();
  // The rows of the key's product code, appended to the caller's list,
  // which owns them.
  bool LoadByCode(const CModleTransaction* pKey, CArray<CModleBase*>& aOut) const;
};
