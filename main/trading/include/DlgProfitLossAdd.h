#pragma once
// The entry of one transaction of the profit/loss book: merch, side, date,
// quantity, price, the fee by rate or per lot, and a note; fee and total
// follow as the user edits.
#include "AfxDialog.h"
#include "DateTimeCtrl.h"
#include "ProfitLossRecords.h"

struct T_FeeInput {
  bool perLot = false;
  bool sell = false;
  int quantity = 0;
  double price = 0, rate = 0.05, minFee = 0, stampTax = 0, feePerLot = 0;
};
struct T_FeeResult {
  double fee = 0, total = 0;
};
// Rate and stamp tax in percent; a fee by rate is cut to three decimals
// after adding 0.00055.
T_FeeResult RecalcFeeAndTotal(const T_FeeInput& In);

class CDlgProfitLossAdd : public CDialog {
 public:
  enum { IDD = 811 };
  explicit CDlgProfitLossAdd(CWnd* pParent = nullptr);

  void SetTransaction(CModleTransaction* pRecord) { m_pRecord = pRecord; }
  void FillTransaction(CModleTransaction* pRecord) const;
  bool IsChanged() const { return m_bChanged; }
  const T_FeeInput& Input() const { return m_In; }
  const CString& MerchText() const { return m_StrMerch; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadControls();
  void ShowValues();
  void Recalc();
  void EnableFeeControls(bool bByRate);
  void OnPriceButton();
  void CheckChanged();
  CString DateText() const;

  CModleTransaction* m_pRecord = nullptr;
  T_FeeInput m_In;
  T_FeeResult m_Out;
  double m_fExchangeRate = 1.0;
  CString m_StrMerch, m_StrNote, m_StrDate;
  CDateTimeCtrl m_Date;
  bool m_bChanged = false;
};
