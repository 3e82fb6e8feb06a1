#include "DlgProfitLossAdd.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include <memory>

#include "AbsCenterManager.h"
#include "HotKey.h"
#include "KeyBoardOldDlg.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "UtilTool.h"

namespace {

CAbsCenterManager* Center() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// By code alone without a market (-1), else in that market (0 is a market
// of its own here, so only a negative id means none).
CMerch* FindByCode(const CString& code, int market = -1) {
  CAbsCenterManager* center = Center();
  CMerch* merch = nullptr;
  if (!center || code.IsEmpty()) return nullptr;
  if (market < 0)
    center->GetMerchManager().FindMerch(code, merch);
  else
    center->GetMerchManager().FindMerch(code, market, merch);
  return merch;
}

CString MerchTextOf(CMerch& merch) {
  CString s;
  s.Format(u"%s(%s)", (LPCTSTR)merch.m_StrMerchCode,
           (LPCTSTR)CUtilTool::GetInistance().GetMerchNameUseLanguage(merch, EGMMDispFirst));
  return s;
}

double Number(const CString& s) { return s.IsEmpty() ? 0 : std::strtod(qtstr::ToUtf8(s).c_str(), nullptr); }
int Int(const CString& s) { return std::atoi(qtstr::ToUtf8(s).c_str()); }

}  // namespace

T_FeeResult RecalcFeeAndTotal(const T_FeeInput& in) {
  T_FeeResult r;
  if (in.perLot) {
    r.fee = in.quantity * in.feePerLot;
  } else {
    const double commission = in.quantity * in.rate * in.price / 100;
    const double c = commission > in.minFee ? commission : in.minFee;
    r.fee = in.price * (in.quantity * in.stampTax) / 100 + c;
    r.fee = std::trunc((r.fee + 0.00055) * 1000) / 1000;
  }
  r.total = in.sell ? in.quantity * in.price - r.fee : in.quantity * in.price + r.fee;
  return r;
}

CDlgProfitLossAdd::CDlgProfitLossAdd(CWnd* pParent) : CDialog(IDD, pParent) { s_pOpen = this; }

CDlgProfitLossAdd::~CDlgProfitLossAdd() {
  if (s_pOpen == this) s_pOpen = nullptr;
}

CKeyBoardOldDlg* CDlgProfitLossAdd::ListSpirit() {
  CMainFrame* frame = CMainFrame::GetInstance();
  auto* spirit = frame ? dynamic_cast<CKeyBoardOldDlg*>(frame->GetOldKeySpiritDlg()) : nullptr;
  return spirit && ::IsWindow(spirit->m_hWnd) ? spirit : nullptr;
}

void CDlgProfitLossAdd::OnMerchEditChange() {
  if (m_bFilling) return;  // the dialog's own fill, not the user's typing
  ReadControls();
  CMainFrame* frame = CMainFrame::GetInstance();
  CWnd* edit = GetDlgItem(817);
  if (!frame || !edit) return;
  if (!ListSpirit()) {
    CRect r;
    edit->GetWindowRect(&r);
    T_KeySpiritRequest request;
    request.m_rc = CRect(r.left, r.bottom, r.right, r.bottom + 200);
    request.m_pTarget = this;
    request.m_iKind = 0;
    frame->ShowOldKeySpirit(request);
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SetCloseAfterDeliver(TRUE);
  }
  if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SetSearchText(m_StrMerch);
  edit->SetFocus();
}

BOOL CDlgProfitLossAdd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    if (CKeyBoardOldDlg* spirit = ListSpirit()) switch (pMsg->wParam) {
        case VK_UP: spirit->MoveSelection(TRUE); return TRUE;
        case VK_DOWN: spirit->MoveSelection(FALSE); return TRUE;
        case VK_RETURN: return spirit->PreTranslateMessage(pMsg);
        case VK_ESCAPE: spirit->SendMessage(WM_CLOSE); return TRUE;
        default: break;
      }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgProfitLossAdd::OnKeySpiritResult(WPARAM wParam) {
  std::unique_ptr<CHotKey> entry(reinterpret_cast<CHotKey*>(wParam));
  CMainFrame* frame = CMainFrame::GetInstance();
  if (frame && frame->GetKeySpiritTargetWnd() == this) frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  if (!entry || entry->m_eHotKeyType != EHKTMerch) return 0;  // not a merch: dropped
  const CString code = entry->m_StrKey;
  m_iMarketId = entry->m_iParam1;
  entry.reset();
  ReadControls();
  CMerch* merch = m_iMarketId < 0 ? nullptr : FindByCode(code, m_iMarketId);
  if (!merch) return 0;
  // the chosen merch's text first: the price request reads its code from it
  m_StrMerch = MerchTextOf(*merch);
  if (merch->m_pRealtimePrice && merch->m_pRealtimePrice->m_fPriceNew > 0)
    m_In.price = merch->m_pRealtimePrice->m_fPriceNew;
  else
    RequestRealtimePrice();
  ShowValues();
  return 0;
}

void CDlgProfitLossAdd::RequestRealtimePrice() {
  const CString code = ProductCodePart(m_StrMerch, true);
  CAbsCenterManager* center = Center();
  if (code.IsEmpty() || !center) return;
  CMmiReqRealtimePrice req;
  req.m_iMarketId = m_iMarketId;
  req.m_StrMerchCode = code;
  center->RequestData(&req, -1, 0);
  if (CMerch* merch = FindByCode(code, m_iMarketId)) {
    CArray<CMerch*, CMerch*> one;
    one.Add(merch);
    SetAttachMerchs(one);
  }
  m_bPriceWanted = true;
}

void CDlgProfitLossAdd::ApplyRealtimePrice() {
  const CString code = ProductCodePart(m_StrMerch, true);
  if (m_iMarketId < 0 || code.IsEmpty() || !m_bPriceWanted) return;
  CMerch* merch = FindByCode(code, m_iMarketId);
  if (!merch || !merch->m_pRealtimePrice || merch->m_pRealtimePrice->m_fPriceNew <= 0) return;
  ReadControls();
  m_In.price = merch->m_pRealtimePrice->m_fPriceNew;
  m_StrMerch = MerchTextOf(*merch);
  m_bPriceWanted = false;
  ShowValues();
}

bool CDlgProfitLossAdd::OnRealtimePriceUpdate(CMerch* pMerch) {
  if (::IsWindow(m_hWnd)) ApplyRealtimePrice();
  return true;
}

LRESULT CDlgProfitLossAdd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgKeySpiritResult: return OnKeySpiritResult(wParam);
    case WM_MOVING: {
      const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
      if (CMainFrame* frame = CMainFrame::GetInstance()) frame->CloseOldKeySpirit();
      return r;
    }
    case WM_DESTROY:
      if (CMainFrame* frame = CMainFrame::GetInstance()) frame->CloseOldKeySpirit();
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

CString CDlgProfitLossAdd::DateText() const {
  CTime t;
  if (::IsWindow(m_Date.m_hWnd) && m_Date.GetTime(t) == GDT_VALID) return t.Format(u"%Y-%m-%d");
  return m_StrDate;
}

BOOL CDlgProfitLossAdd::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"811");
  m_Date.SubclassDlgItem(813, this);
  // the market's day (zone +8): the data centre's server time, without one the machine's clock moved there
  CAbsCenterManager* center = Center();
  const CGmtTime market = center ? center->GetServerTime() : CGmtTime(static_cast<int64_t>(std::time(nullptr)) + 8 * 3600);
  const CTime now(market.GetYear(), market.GetMonth(), market.GetDay(), 0, 0, 0);
  m_Date.SetTime(&now);
  m_StrDate = DateText();
  bool byRate = true;
  if (CModleTransaction* r = m_pRecord) {
    if (!r->StrDateTime.IsEmpty()) {
      const int y = Int(r->StrDateTime.Left(4));
      const int d1 = r->StrDateTime.Find(u'-'), d2 = r->StrDateTime.Find(u'-', d1 + 1);
      const int m = d1 >= 0 ? Int(r->StrDateTime.Mid(d1 + 1)) : 0;
      const int d = d2 >= 0 ? Int(r->StrDateTime.Mid(d2 + 1)) : 0;
      if (y > 1970 && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
        const CTime t(y, m, d, 0, 0, 0);
        m_Date.SetTime(&t);
      }
      m_StrDate = r->StrDateTime;
    }
    m_StrMerch = r->ProductCode;
    m_In.perLot = r->FeeMode;
    byRate = !r->FeeMode;
    if (r->FeeMode) {
      m_In.feePerLot = r->FeePerLot;
      m_fExchangeRate = r->ExchangeRate;
    } else {
      m_In.rate = r->HandLV;
      m_In.minFee = r->MinFee;
      m_In.stampTax = r->StampTaxRate;
    }
    m_In.quantity = r->StickNums;
    m_StrNote = r->DesText;
    m_Out.fee = r->HandValue;
    m_In.price = r->BuyValue;
    m_In.sell = r->BuyOrSell;
    m_Out.total = r->BuyOrSell ? r->GetValue : r->PayValue;
    GetDlgItem(817)->EnableWindow(FALSE);
  }
  EnableFeeControls(byRate);
  m_bChanged = false;
  ShowValues();
  if (m_pRecord) {
    CString s;
    s.Format(u"%.2f", m_In.price);
    SetDlgItemText(819, s);
    s.Format(u"%.2f", m_Out.total);
    SetDlgItemText(826, s);
  }
  return TRUE;
}

void CDlgProfitLossAdd::EnableFeeControls(bool bByRate) {
  for (UINT id : {829u, 833u, 834u}) GetDlgItem(id)->EnableWindow(bByRate);
  for (UINT id : {838u, 839u}) GetDlgItem(id)->EnableWindow(!bByRate);
}

void CDlgProfitLossAdd::ReadControls() {
  CString s;
  GetDlgItemText(817, m_StrMerch);
  GetDlgItemText(828, m_StrNote);
  GetDlgItemText(815, s);
  m_In.quantity = (int)Number(s);
  GetDlgItemText(819, s);
  if (!s.IsEmpty()) m_In.price = Number(s);
  auto num = [&](UINT id, double& v) {
    CString t;
    GetDlgItemText(id, t);
    v = Number(t);
  };
  num(829, m_In.rate);
  num(833, m_In.minFee);
  num(834, m_In.stampTax);
  num(838, m_In.feePerLot);
  num(839, m_fExchangeRate);
  m_In.sell = IsDlgButtonChecked(822) == BST_CHECKED;
  m_In.perLot = IsDlgButtonChecked(836) == BST_CHECKED;
  m_StrDate = DateText();
}

void CDlgProfitLossAdd::ShowValues() {
  CMerch* merch = FindByCode(ProductCodePart(m_StrMerch, true));
  CString f, s;
  f.Format(u"%%.%df", merch ? merch->m_iSaveDec : 2);
  auto put = [&](UINT id, const CString& fmt, double v) {
    CString t;
    t.Format(fmt, v);
    SetDlgItemText(id, t);
  };
  m_bFilling = true;
  SetDlgItemText(817, m_StrMerch);
  m_bFilling = false;
  SetDlgItemText(828, m_StrNote);
  s.Format(u"%d", m_In.quantity);
  SetDlgItemText(815, s);
  put(819, f, m_In.price);
  put(826, f, m_Out.total);
  put(824, u"%.3f", m_Out.fee);
  put(829, u"%.3f", m_In.rate);
  put(833, u"%g", m_In.minFee);
  put(834, u"%g", m_In.stampTax);
  put(838, u"%g", m_In.feePerLot);
  put(839, u"%g", m_fExchangeRate);
  CheckRadioButton(821, 822, m_In.sell ? 822 : 821);
  CheckRadioButton(835, 836, m_In.perLot ? 836 : 835);
}

void CDlgProfitLossAdd::Recalc() {
  ReadControls();
  m_Out = RecalcFeeAndTotal(m_In);
  ShowValues();
}

void CDlgProfitLossAdd::OnPriceButton() {
  ReadControls();
  CMerch* merch = FindByCode(ProductCodePart(m_StrMerch, true));
  if (!merch) return;
  if (!merch->m_pRealtimePrice || merch->m_pRealtimePrice->m_fPriceNew <= 0) {
    if (m_iMarketId < 0) m_iMarketId = merch->m_iMarketId;
    RequestRealtimePrice();
    return;
  }
  m_In.price = std::trunc((merch->m_pRealtimePrice->m_fPriceNew + 0.0005) * 1000) / 1000;
  m_Out = RecalcFeeAndTotal(m_In);
  ShowValues();
}

BOOL CDlgProfitLossAdd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 817 && code == EN_CHANGE) {
    OnMerchEditChange();
    return TRUE;
  }
  if (id == 817 && code == EN_KILLFOCUS) {
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SendMessage(WM_CLOSE);
    return TRUE;
  }
  if (code == EN_KILLFOCUS && (id == 829 || id == 833 || id == 834 || id == 838 || id == 815 || id == 819)) {
    Recalc();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case 821:
      case 822: Recalc(); return TRUE;
      case 835:
      case 836:
        CheckRadioButton(835, 836, id);
        EnableFeeControls(id == 835);
        Recalc();
        return TRUE;
      case 820: OnPriceButton(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgProfitLossAdd::CheckChanged() {
  const CModleTransaction* r = m_pRecord;
  if (!r) return;
  const double total = r->BuyOrSell ? r->GetValue : r->PayValue;
  if (DateText().CompareNoCase(r->StrDateTime) || m_StrMerch.CompareNoCase(r->ProductCode) ||
      m_In.quantity != r->StickNums || m_StrNote.CompareNoCase(r->DesText) || m_In.rate != r->HandLV ||
      m_Out.fee != r->HandValue || m_In.price != r->BuyValue || m_fExchangeRate != r->ExchangeRate ||
      m_In.minFee != r->MinFee || m_In.stampTax != r->StampTaxRate || m_In.feePerLot != r->FeePerLot ||
      m_In.perLot != r->FeeMode || m_In.sell != r->BuyOrSell || m_Out.total != total)
    m_bChanged = true;
}

void CDlgProfitLossAdd::OnOK() {
  Recalc();
  const char16_t* key = nullptr;
  const char16_t* text = nullptr;
  if (m_StrMerch.IsEmpty()) {
    key = u"DlgProfitLossAdd_186_0";
    text = u"尚未选择商品，请选择商品!";
  } else if (m_In.quantity <= 0) {
    key = u"DlgProfitLossAdd_193_0";
    text = u"交易股数尚未填写，请填写交易股数!";
  } else if (m_In.price <= 0) {
    key = u"DlgProfitLossAdd_200_0";
    text = u"商品价格不能为0!";
  }
  if (key) {
    LgMessageBox(LgTranslateText(key, text), AfxGetAppName(), MB_ICONEXCLAMATION);
    return;
  }
  CheckChanged();
  m_StrDate = DateText();
  if (m_bChanged && m_pRecord) FillTransaction(m_pRecord);
  EndDialog(IDOK);
}

void CDlgProfitLossAdd::FillTransaction(CModleTransaction* r) const {
  if (!r) return;
  r->StrDateTime = m_StrDate;
  r->ProductCode = m_StrMerch;
  r->StickNums = m_In.quantity;
  r->DesText = m_StrNote;
  r->HandLV = m_In.rate;
  r->HandValue = m_Out.fee;
  r->BuyValue = m_In.price;
  r->ExchangeRate = m_fExchangeRate;
  r->FeePerLot = m_In.feePerLot;
  r->MinFee = m_In.minFee;
  r->StampTaxRate = m_In.stampTax;
  r->FeeMode = m_In.perLot;
  r->BuyOrSell = m_In.sell;
  (m_In.sell ? r->GetValue : r->PayValue) = m_Out.total;
}
