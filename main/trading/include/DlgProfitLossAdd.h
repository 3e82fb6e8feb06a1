#pragma once
// The entry of one transaction of the profit/loss book: merch, side, date,
// quantity, price, the fee by rate or per lot, and a note; fee and total
// follow as the user edits. Typing in the merch field opens the frame's
// list-style keyboard spirit below it (Up, Down, Enter and Escape go to the
// spirit while it is open); a merch chosen there (0x600) fills the field
// and the price, asking for the realtime price when none is known yet.
#include "AfxDialog.h"
#include "DateTimeCtrl.h"
#include "ProfitLossRecords.h"
#include "UiNotifyCenter.h"

class CKeyBoardOldDlg;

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

class CDlgProfitLossAdd : public CDialog, public IRealtimePriceNotifyMsg {
 public:
  enum { IDD = 811, kMsgKeySpiritResult = 0x600 };
  explicit CDlgProfitLossAdd(CWnd* pParent = nullptr);
  ~CDlgProfitLossAdd() override;
  // The entry dialog open now (one at a time, modal), for the frame's
  // realtime prices; null when none.
  static CDlgProfitLossAdd* Open() { return s_pOpen; }
  bool OnRealtimePriceUpdate(CMerch* pMerch) override;
  // The frame's list-style spirit when it is open.
  static CKeyBoardOldDlg* ListSpirit();
  int MarketId() const { return m_iMarketId; }
  double Price() const { return m_In.price; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void SetTransaction(CModleTransaction* pRecord) { m_pRecord = pRecord; }
  void FillTransaction(CModleTransaction* pRecord) const;
  bool IsChanged() const { return m_bChanged; }
  const T_FeeInput& Input() const { return m_In; }
  const CString& MerchText() const { return m_StrMerch; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadControls();
  void ShowValues();
  void Recalc();
  void EnableFeeControls(bool bByRate);
  void OnPriceButton();
  void OnMerchEditChange();
  LRESULT OnKeySpiritResult(WPARAM wParam);
  void RequestRealtimePrice();
  void ApplyRealtimePrice();
  void CheckChanged();
  CString DateText() const;

  CModleTransaction* m_pRecord = nullptr;
  T_FeeInput m_In;
  T_FeeResult m_Out;
  double m_fExchangeRate = 1.0;
  CString m_StrMerch, m_StrNote, m_StrDate;
  CDateTimeCtrl m_Date;
  bool m_bChanged = false;
  int m_iMarketId = -1;
  bool m_bPriceWanted = false;
  bool m_bFilling = false;
  static inline CDlgProfitLossAdd* s_pOpen = nullptr;
};
