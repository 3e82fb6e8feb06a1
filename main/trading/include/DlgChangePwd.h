// The password page of the order container: the trade, telephone or fund
// password of the logged-in account, changed through the container's
// iTradeBid. It keeps its own copy of the account information (for the
// counterpart id of its request). UI thread only.
#pragma once

#include "ComboBoxCheck.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

enum : UINT {
  IDD_TRADE_CHANGE_PWD = 624,
  IDC_PWD_KIND_LABEL = 1203,
  IDC_PWD_KIND = 1204,
  IDC_PWD_OLD_LABEL = 1194,
  IDC_PWD_OLD_FRAME = 1195,
  IDC_PWD_OLD = 1196,
  IDC_PWD_NEW_LABEL = 1197,
  IDC_PWD_NEW_FRAME = 1198,
  IDC_PWD_NEW = 1199,
  IDC_PWD_CONFIRM_LABEL = 1200,
  IDC_PWD_CONFIRM_FRAME = 1201,
  IDC_PWD_CONFIRM = 1202,
  IDC_PWD_OK = 1205,
};

class CDlgChangePwd : public CTradePanelDialog, public CTradeBidNotifyBase {
 public:
  explicit CDlgChangePwd(CWnd* pParent = nullptr);
  ~CDlgChangePwd() override;

  BOOL Create(CWnd* pParent);
  void SetTradeBid(iTradeBid* pBid);
  void SetLoginParam(T_TradeLoginParam* pParam) { m_pLoginParam = pParam; }

  // ---- iTradeBidNotify ----
  void OnAccountInfoChanged() override;
  void OnChangePwdResult() override;

  // The first rule the three texts break, empty when none.
  static CString CheckInput(const CString& StrOld, const CString& StrNew, const CString& StrConfirm);
  // Confirm (command 1205).
  void OnConfirm();
  // The request of the entered texts; false (nothing built) when unbound or
  // when a rule is broken (its text in StrProblem).
  bool BuildRequest(T_TradeChangePwdReq& req, CString& StrProblem);
  void SetPasswordKind(int iIndex);
  void SetTexts(const CString& StrOld, const CString& StrNew, const CString& StrConfirm);
  void RecalcLayout();

  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;

 private:
  void ShowTip(int iKind, const CString& StrText);

  iTradeBid* m_pTradeBid = nullptr;
  T_TradeLoginParam* m_pLoginParam = nullptr;
  T_TradeAccountInfo m_AccountInfo;
  CFont m_font;
  CComboBoxCheck m_comboKind;
  CStatic m_labels[4], m_frames[3];
  CEdit m_edits[3];
};
