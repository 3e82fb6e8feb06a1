#pragma once
// The three grids of the profit/loss book, each over its own tables, and
// the holdings arithmetic that the holdings grid carries.
#include <memory>

#include "GridCtrl.h"
#include "ProfitLossTables.h"

// The number format of a product: "%.Nf" with the decimals of the merch of
// its code, 2 without one.
CString ProfitLossPriceFormat(const CString& StrProduct);

class CGridCtrlProfitLossBase : public CGridCtrl {
 public:
  BOOL InitGridStyle();
  bool InitHeader();
  bool FillRows(int nStart, int nEnd);
  bool FillAllRows() { return Table() && FillRows(-1, -1); }
  bool WriteToFile(CFile* pFile) { return Table() && pFile && Table()->WriteToFile(*pFile); }
  bool ReadFromFile(CFile* pFile) { return Table() && pFile && Table()->ReadFromFile(*pFile); }
  virtual CTableBase* Table() const = 0;

 protected:
  virtual int ShownColumns() const { return Table()->GetHeadCount(); }
  // The transaction grid never drops rows itself.
  virtual bool KeepsRows() const { return false; }
  virtual void FillRecord(CModleBase* pRecord, int nRow) = 0;
  // Sets a cell's text, format and colours; false when the cell is missing.
  bool SetCell(int nRow, int nCol, const CString& StrText, bool bRight);
};

class CGridCtrlTransaction : public CGridCtrlProfitLossBase {
 public:
  CGridCtrlTransaction();
  CTableBase* Table() const override { return m_pTable.get(); }
  CTableTransaction* GetTable() const { return m_pTable.get(); }
  // Takes the record; a new record gets a unique key text.
  bool AddTransaction(CModleTransaction* pRecord);
  CModleTransaction* GetTransaction(int nIndex) const { return m_pTable->GetAt(nIndex); }
  bool DeleteTransaction(int nIndex) { return m_pTable->Remove(nIndex); }
  bool HasTable(CModleTransaction*) const { return m_pTable != nullptr; }
  void FillRow(CModleTransaction* pRecord, int nRow);

 protected:
  bool KeepsRows() const override { return true; }
  void FillRecord(CModleBase* p, int nRow) override { FillRow(static_cast<CModleTransaction*>(p), nRow); }

 private:
  std::unique_ptr<CTableTransaction> m_pTable;
};

class CGridCtrlHoldings : public CGridCtrlProfitLossBase {
 public:
  CGridCtrlHoldings();
  CTableBase* Table() const override { return m_pTable.get(); }
  CTableHoldings* GetTable() const { return m_pTable.get(); }
  void SetTransactionTable(CTableTransaction* pTable) { m_pTransactions = pTable; }
  bool DeleteHolding(int nIndex) { return m_pTable->Remove(nIndex); }
  void FillRow(CModleHoldings* pRecord, int nRow);

  // ---- bookkeeping ----
  double GetAveragePrice(const CModleTransaction& T, bool bSells);
  double GetNetLongCost(const CModleTransaction& T) const;
  double GetNetShortCost(const CModleTransaction& T) const;
  double GetNetPaid(const CModleTransaction& T) const;
  CModleHoldings* FindHolding(const CString& StrCode, int* pIndex) const;
  CModleHoldings* UpdateHolding(const CModleTransaction& T, int* pRow, bool bCreate, bool bRefresh);
  CModleHoldings* ApplyTransaction(const CModleTransaction& T);
  CModleHoldings* RederiveHolding(CModleTransaction Before, CModleTransaction After);
  CModleHoldings* RemoveTransaction(const CModleTransaction& T);
  void RefreshPrices();
  void GetTotals(double* pMarketValue, double* pRealised, double* pUnrealised) const;
  // Drops the transactions of every product whose holding is flat, with the
  // holding; true when anything went.
  bool Tidy();

 protected:
  void FillRecord(CModleBase* p, int nRow) override { FillRow(static_cast<CModleHoldings*>(p), nRow); }

 private:
  double MarketPriceFor(const CModleTransaction& T) const;
  // Sums over T's product up to the first record matching T.
  void NetSums(const CModleTransaction& T, double& B, double& Ub, double& S, double& Us) const;
  double FlatResult(const CModleTransaction& T);

  std::unique_ptr<CTableHoldings> m_pTable;
  CTableTransaction* m_pTransactions = nullptr;
  int m_iBoughtCount = 0;
};

class CGridCtrlProfitLoss : public CGridCtrlProfitLossBase {
 public:
  CGridCtrlProfitLoss();
  CTableBase* Table() const override { return m_pTable.get(); }
  CTableProfitLoss* GetTable() const { return m_pTable.get(); }
  void FillRow(CModleProfitLoss* pRecord, int nRow);
  CModleProfitLoss* FindRecord(const CString& StrCode, int nTrnsID, int* pIndex) const;
  bool UpdateFromEditedSell(CModleTransaction Before, CModleTransaction After);

 protected:
  int ShownColumns() const override { return Table()->GetHeadCount() - 1; }
  void FillRecord(CModleBase* p, int nRow) override { FillRow(static_cast<CModleProfitLoss*>(p), nRow); }

 private:
  std::unique_ptr<CTableProfitLoss> m_pTable;
};
