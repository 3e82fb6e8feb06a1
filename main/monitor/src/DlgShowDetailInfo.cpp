// The detail window and the value dialog.
#include "DlgShowDetailInfo.h"

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "TextStandIn.h"
#include "UtilTool.h"

// Runs two dialogs. The detail window creates three child views once, keeps them in slots numbered
// by mode, and gives its client area to the view of the current mode while the others are hidden.
// The window has to exist before ShowMerchDetail can set the title, lay out the views and hand a
// merch to the chosen one. Closing only hides the window, so the views live until it is destroyed.
// The value dialog copies its members into the controls, reads them back on OK and ends with IDOK
// only when the number keeps its bound.
BEGIN_MESSAGE_MAP(CDlgShowDetailInfo, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Stands in for a detail view whose registry row has no data view yet (the
// minute price lookup and the volume-by-price views): it follows its merch
// and draws the mode's name with it.
class CDetailStandIn : public CTextStandInView {
 public:
  explicit CDetailStandIn(int iMode) : m_iMode(iMode) {}
  void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override {
    m_pMerchXml = pMerch, m_iMarketIdXml = iMarketId, m_StrMerchCodeXml = StrCode;
    if (m_hWnd) Invalidate();
  }

 protected:
  CString StandInText() override {
    CString text = CDlgShowDetailInfo::ModeText(m_iMode);
    if (m_pMerchXml) text += u" " + m_pMerchXml->m_StrMerchName;
    return text;
  }

 private:
  int m_iMode;
};

// the three views by their registry rows: ticks, minute price, volume by price
constexpr int kDetailCommands[3] = {33355, 33362, 33373};
// Index i here and in kDetailCommands is the mode number, so both arrays, the texts in ModeText
// and the slots of m_apViews must keep the same order.
constexpr UINT kDetailIds[3] = {CDlgShowDetailInfo::kTickId, CDlgShowDetailInfo::kMinutePriceId,
                                CDlgShowDetailInfo::kVolumePriceId};
}  // namespace

CDlgShowDetailInfo::CDlgShowDetailInfo(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgShowDetailInfo::~CDlgShowDetailInfo() {
  // DestroyWindow sends WM_DESTROY, whose handler already deletes the views; the DeleteViews call
  // after it then finds null slots and matters for a dialog that has no window.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  DeleteViews();
}

void CDlgShowDetailInfo::DeleteViews() {
  for (CIoViewBase*& v : m_apViews) {
    if (v && v->m_hWnd) v->DestroyWindow();
    delete v;
    v = nullptr;
  }
}

bool CDlgShowDetailInfo::CreateWindowOnce(CWnd* pParent) { return m_hWnd || Create(IDD, pParent); }

CString CDlgShowDetailInfo::ModeText(int iMode) {
  static const char16_t* kTexts[3] = {u"分笔成交", u"分时查价", u"量价图"};
  static const char16_t* kKeys[3] = {u"dlgshowdetailInfo_0", u"dlgshowdetailInfo_1", u"dlgshowdetailInfo_2"};
  if (iMode < 0 || iMode > 2) return CString();
  return LgTranslateText(kKeys[iMode], kTexts[iMode]);
}

CString CDlgShowDetailInfo::TitleFor(CMerch* pMerch) const {
  if (!pMerch) return CString();
  CString pair, title;
  pair.Format(u"%s   %s", pMerch->m_StrMerchCode.GetString(),
              CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch).GetString());
  title.Format(u"%s(%s)", ModeText(m_iMode).GetString(), pair.GetString());
  return title;
}

BOOL CDlgShowDetailInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  CAbsCenterManager* center = nullptr;
  if (CQintorDoc* doc = GetAppDocument()) center = doc->m_pAbsCenterManager;
  for (int i = 0; i < 3; ++i) {
    CRuntimeClass* cls = nullptr;
    for (const T_IoViewObject& row : g_aIoViewTypes)
      if (row.m_nID == kDetailCommands[i]) cls = row.m_pRuntimeClass;
    CObject* obj = cls ? cls->CreateObject() : nullptr;
    CIoViewBase* v = obj ? DYNAMIC_DOWNCAST(CIoViewBase, obj) : nullptr;
    if (!v) {
      delete obj;
      v = new CDetailStandIn(i);
    }
    v->SetCenterManager(center);
    v->SetDialogMode(1);
    const CRect empty(0, 0, 0, 0);
    if (!v->Create(WS_CHILD | WS_VISIBLE, this, &empty, kDetailIds[i])) {
      // A view that can't be created leaves its slot null, which stops RecalcLayout and makes
      // ShowMerchDetail return false for all three modes.
      delete v;
      continue;
    }
    v->LoadFaceFromScheme(v);
    m_apViews[i] = v;
  }
  // ShowMerchDetail stores its merch even when the window is missing, so this default applies only
  // if none is set yet.
  if (!m_pMerch && center) {
    CMerch* m = nullptr;
    if (center->GetMerchManager().FindMerch(u"00001", 2002, m)) m_pMerch = m;
  }
  if (CIoViewBase* v = GetView(m_iMode)) v->SetFocus();
  SetWindowText(ModeText(m_iMode));
  ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
  SetWindowPos(nullptr, 0, 0, 855, 500, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  RecalcLayout();
  return TRUE;
}

void CDlgShowDetailInfo::RecalcLayout() {
  if (!m_hWnd || m_iMode < 0 || m_iMode > 2) return;
  // WM_SIZE can arrive before OnInitDialog has filled the slots, so a missing view ends the
  // layout.
  for (CIoViewBase* v : m_apViews)
    if (!v) return;
  CRect rc;
  GetClientRect(&rc);
  for (int i = 0; i < 3; ++i) {
    if (i == m_iMode) {
      m_apViews[i]->MoveWindow(&rc);
      m_apViews[i]->ShowWindow(SW_SHOW);
    } else {
      m_apViews[i]->MoveWindow(0, 0, 0, 0);
      m_apViews[i]->ShowWindow(SW_HIDE);
    }
  }
}

bool CDlgShowDetailInfo::ShowMerchDetail(int iMode, CMerch* pMerch) {
  // The mode goes first because TitleFor and RecalcLayout both read it.
  m_iMode = iMode;
  if (pMerch && m_hWnd) SetWindowText(TitleFor(pMerch));
  RecalcLayout();
  if (!pMerch) return false;
  m_pMerch = pMerch;
  for (CIoViewBase* v : m_apViews)
    if (!v) return false;
  if (iMode == 2) m_aiDetail[0] = 1, m_aiDetail[1] = 0;
  CIoViewBase* v = GetView(iMode);
  if (!v) return false;
  // Only the view of this mode gets the merch; the other two keep their former one until their
  // mode is asked for.
  v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  v->OnVDataForceUpdate();
  return true;
}

void CDlgShowDetailInfo::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  RecalcLayout();
  Invalidate();
}

void CDlgShowDetailInfo::OnPaint() { CPaintDC dc(this); }

void CDlgShowDetailInfo::OnClose() {
  if (m_iMode == 2) m_aiDetail[0] = m_aiDetail[1] = 0;
  ShowWindow(SW_HIDE);
}

void CDlgShowDetailInfo::OnCancel() { OnClose(); }

void CDlgShowDetailInfo::OnDestroy() {
  DeleteViews();
  CDialog::OnDestroy();
}

BOOL CDlgShowDetailInfo::PreTranslateMessage(MSG* pMsg) {
  // MFC offers a child's messages to its parents as well, so this also drops right presses over
  // the views before they are dispatched.
  if (pMsg->message == WM_RBUTTONDOWN) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

bool CDlgShowDetailInfo::UiNotifyUpdate() {
  if (m_hWnd && m_pMerch) SetWindowText(TitleFor(m_pMerch));
  return false;
}

void CDlgShowDetailInfo::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (static_cast<int>(eKind) == 2) UiNotifyUpdate();
}

// ---- the value dialog ----

CDlgSetValue::CDlgSetValue(CWnd* pParent) : CDialog(IDD, pParent) {}

// Returns an empty string when the value passes, otherwise the text to show. The bound itself
// passes: with a lower bound of 5, 5 is accepted and 4.9 is refused.
CString CDlgSetValue::CheckValue(float fValue) const {
  CString text;
  if (m_bLowerBound) {
    if (fValue < m_fBound) text.Format(u"请输入大于等于%.3f的值", m_fBound);
  } else if (fValue > m_fBound) {
    text.Format(u"请输入小于等于%.3f的值", m_fBound);
  }
  return text;
}

BOOL CDlgSetValue::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"771");
  if (!m_StrTitle.IsEmpty()) SetWindowText(m_StrTitle);
  SetDlgItemText(kIdDescription, m_StrDescription);
  SetDlgItemText(kIdRange, m_StrRange);
  CString v;
  v.Format(u"%g", m_fValue);
  SetDlgItemText(kIdValue, v);
  CheckDlgButton(kIdEnabled, m_bEnabled ? BST_CHECKED : BST_UNCHECKED);
  UpdateEnabling();
  return TRUE;
}

void CDlgSetValue::ReadControls() {
  CString v;
  GetDlgItemText(kIdValue, v);
  v.Trim();
  // _wtof gives 0 for text that doesn't start with a number, so an empty field is later checked
  // against the bound as 0.
  m_fValue = static_cast<float>(_wtof(v.GetString()));
  m_bEnabled = IsDlgButtonChecked(kIdEnabled) == BST_CHECKED ? 1 : 0;
}

void CDlgSetValue::UpdateEnabling() {
  for (UINT id : {kIdValue, kIdRange})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bEnabled ? TRUE : FALSE);
}

BOOL CDlgSetValue::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdEnabled && HIWORD(wParam) == BN_CLICKED) {
    ReadControls();
    UpdateEnabling();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgSetValue::OnOK() {
  ReadControls();
  // the bound holds whether or not the value is enabled
  const CString refusal = CheckValue(m_fValue);
  if (!refusal.IsEmpty()) {
    ::MessageBoxW(m_hWnd, refusal.GetString(), nullptr, MB_ICONQUESTION);
    return;
  }
  EndDialog(IDOK);
}
