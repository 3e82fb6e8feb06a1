// The pieces the Hong Kong views share.
#include "HKViewParts.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "CaptionImageEdit.h"
#include "FaceScheme.h"
#include "GridCtrl.h"
#include "KeySpiritLink.h"
#include "HotKey.h"
#include "IoViewBase.h"
#include "Language.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "XScrollBar.h"

namespace hkview {

// The caller owns the returned image and has to delete it. FromFile can return an object even when
// loading failed, so the status is tested and a failed image is turned into null.
Gdiplus::Image* LoadImageFile(const CString& StrPath) {
  if (StrPath.IsEmpty()) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromFile(StrPath, FALSE);
  if (p && p->GetLastStatus() != Gdiplus::Ok) {
    delete p;
    p = nullptr;
  }
  return p;
}

// Keeps the pointer and the key that identifies it in step; pMerch must not be null.
void TakeMerch(CIoViewBase& View, CMerch* pMerch) {
  View.m_pMerchXml = pMerch;
  View.m_iMarketIdXml = pMerch->m_iMarketId;
  View.m_StrMerchCodeXml = pMerch->m_StrMerchCode;
}

void AttendOnly(CIoViewBase& View, CMerch* pMerch, UINT uiDataKinds) {
  // Clearing first leaves the view attending this one merch instead of adding it to the earlier
  // ones.
  View.ClearAttendMerchs();
  CSmartAttendMerch attend;
  attend.m_pMerch = pMerch;
  attend.m_uiDataKinds = uiDataKinds;
  View.AddAttendMerch(attend);
}

bool IsOwnElement(CIoViewBase& View, TiXmlElement* pElement, bool bTypeRequired) {
  if (!pElement || std::string(pElement->Value()) != CIoViewBase::GetXmlElementValue()) return false;
  const char* type = pElement->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
  // An element without a type is accepted unless the caller insists on one; a type that is present
  // must match in either case.
  if (!type) return !bTypeRequired;
  return CString(_Utf8ToUnicode(type).c_str()) == View.GetXmlTypeName();
}

CString DefaultXml(CIoViewBase& View) {
  TiXmlElement e(CIoViewBase::GetXmlElementValue());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), _UnicodeToUtf8(View.GetXmlTypeName().GetString()).c_str());
  // The empty code and market -1 are the same values MerchFromXml falls back to when the
  // attributes are missing, so a default element reads back as having no merch chosen.
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter printer;
  e.Accept(&printer);
  return CString(_Utf8ToUnicode(printer.CStr()).c_str());
}

void MerchFromXml(CIoViewBase& View, TiXmlElement* pElement) {
  const char* market = pElement->Attribute(CIoViewBase::GetXmlElmAttrMarketId());
  const char* code = pElement->Attribute(CIoViewBase::GetXmlElmAttrMerchCode());
  const int iMarket = market ? std::atoi(market) : -1;
  const CString StrCode = code ? CString(_Utf8ToUnicode(code).c_str()) : CString();
  CMerch* merch = nullptr;
  if (CAbsCenterManager* c = View.GetCenterManager()) c->GetMerchManager().FindMerch(StrCode, iMarket, merch);
  // Called even when the lookup found nothing. The view then gets a null merch but still receives
  // the market and code from the element.
  View.OnVDataMerchChanged(iMarket, StrCode, merch);
}

void CreateSearchBox(CSpecialCEdit& Edit, CWnd* pParent, DWORD dwStyle, UINT nId, Gdiplus::Image* pImage,
                     UINT uClickMessage) {
  // The box starts with an empty rectangle and gets its size from PlaceSearchBox.
  Edit.Create(dwStyle, CRect(0, 0, 0, 0), pParent, nId);
  Edit.SetImage(pImage);
  Edit.SetButtonClickedMessageId(uClickMessage);
  Edit.SetOwner(pParent);
  Edit.SetTipText(CLanguage::GetInistance().TranslateText(u"Search_Edit", u"股票名称/代码/首字母"));
  Edit.SetTipColor(RGB(137, 142, 148));
  unsigned long edit = 0;
  CSkinManager::Ins().GetOneColor(47, edit);
  Edit.SetBkColorref(edit);
}

CRect SearchBoxRect(const CRect& Client) {
  CRect s;
  // Centres a box of 200 by 26. A client width of 1000 gives left 400 and right 600, and a top of
  // 0 gives 15 to 41. Client.left is not added, so the rectangle is expected to start at 0; a
  // width below 200 gives a negative left.
  s.left = (Client.Width() - 200) / 2;
  s.top = Client.top + 15;
  s.right = s.left + 200;
  s.bottom = s.top + 26;
  return s;
}

void PlaceSearchBox(CSpecialCEdit& Edit, const CRect& Rect) {
  if (!Edit.GetSafeHwnd()) return;
  Edit.SetEditArea(30, 0, 15, 0, Rect.Width() - 2, Rect.Height() - 2);
  Edit.MoveWindow(&Rect, TRUE);
}

void OpenSearchSpirit(CIoViewBase& View, CSpecialCEdit& Edit, const CRect& Rect) {
  if (Edit.GetSafeHwnd()) Edit.SetWindowText(u"");
  // The view becomes the owner only if the spirit window was really shown.
  if (View.ShowKeySpirit(Rect)) View.SetKeySpiritOwner(true, 0);
}

// The message carries a CHotKey from the heap. It is deleted here, except when it is passed on to
// the main window, where the pointer travels with the message and must not be touched afterwards.
// The result is 1 when the view took the merch, and otherwise 0 or the main window's answer.
LRESULT TakeSpiritChoice(CIoViewBase& View, WPARAM wParam) {
  auto* key = reinterpret_cast<CHotKey*>(wParam);
  if (!key) return 0;
  CMerch* merch = nullptr;
  // an entry of another kind (a short cut, a block, an indicator) names no merch of the view
  const bool other = key->m_eHotKeyType > EHKTMerch && key->m_eHotKeyType < EHKTCount;
  if (CAbsCenterManager* c = View.GetCenterManager(); !other && c &&
                                                      c->GetMerchManager().FindMerch(key->m_StrKey, key->m_iParam1, merch) &&
                                                      merch) {
    View.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
    delete key;
    return 1;
  }
  // a short cut, a block or an indicator is the frame's, as typed anywhere else
  CWnd* main = AfxGetMainWnd();
  // The comparison with the view keeps the message from being sent back to the window that is
  // handling it.
  if (other && main && main->m_hWnd && main != &View) return main->SendMessage(WM_KEYSPIRIT_CHOSEN, wParam, 0);
  delete key;
  return 0;
}

// The caller may paint only on true. While held, the redraw is locked, and the first call that is
// not held unlocks it; a hidden view returns before either, so its lock state stays as it was.
bool PaintGate(CIoViewBase& View, bool bHeld) {
  if (!View.IsWindowVisible()) return false;
  if (bHeld) {
    View.LockRedraw();
    return false;
  }
  View.UnlockRedraw();
  return true;
}

CBackBuffer::CBackBuffer(CDC& Target, const CRect& Rect) {
  m_Mem.CreateCompatibleDC(&Target);
  // The bitmap is made from the target, because a fresh memory DC holds a monochrome bitmap and
  // would give another one. The minimum of 1 keeps an empty rectangle from asking for a bitmap
  // without size.
  m_Bitmap.CreateCompatibleBitmap(&Target, std::max(1, Rect.Width()), std::max(1, Rect.Height()));
  m_pOld = m_Mem.SelectObject(&m_Bitmap);
}

// A bitmap cannot be deleted while it is selected into a DC, so the old one goes back before the
// members are destroyed. Nothing is copied to the target here; the caller has to do that first.
CBackBuffer::~CBackBuffer() { m_Mem.SelectObject(m_pOld); }

void PlainGridDefaults(CGridCtrl& Grid, UINT nFormat, const LOGFONT* pFont) {
  for (BOOL f : {FALSE, TRUE}) {
    Grid.GetDefaultCell(f, FALSE)->SetTextClr(CLR_DEFAULT);
    Grid.GetDefaultCell(f, FALSE)->SetBackClr(CLR_DEFAULT);
  }
  Grid.SetGridBkColor(CLR_DEFAULT);
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE}) {
      Grid.GetDefaultCell(r, c)->SetFormat(nFormat);
      Grid.GetDefaultCell(r, c)->SetFont(pFont);
    }
}

void SetupFixedGrid(CGridCtrl& Grid, int iRows, int iCols, COLORREF clrBack, COLORREF clrText, UINT nFormat,
                    const LOGFONT* pFont) {
  CGridDefaultCell* d = Grid.GetDefaultCell(FALSE, FALSE);
  // Colours and format go only to the default for scrolling cells, while the font below goes to
  // all four defaults.
  d->SetBackClr(clrBack);
  d->SetTextClr(clrText);
  d->SetFormat(nFormat);
  Grid.SetColumnCount(iCols);
  Grid.SetRowCount(iRows);
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE}) Grid.GetDefaultCell(r, c)->SetFont(pFont);
  Grid.EnableSelection(FALSE);
  Grid.ShowGridLines(FALSE);
  Grid.SetColumnResize(FALSE);
  Grid.SetRowResize(FALSE);
}

void AttachScrollBars(CGridCtrl& Grid, CXScrollBar& Vert, CXScrollBar& Horz, COLORREF clrFace) {
  for (CXScrollBar* b : {&Vert, &Horz}) {
    b->SetScrollRange(0, 10);
    b->SetOwner(&Grid);
    b->SetFaceChemeColor(clrFace);
  }
  // SetXScrollBars takes the horizontal bar first, the reverse of this function's own order.
  Grid.SetXScrollBars(&Horz, &Vert);
}

// The bars stop short of each other and leave the corner free. For an area of 300 by 200 and a bar
// of 10, the grid gets 290 by 190, the horizontal bar is 290 wide, the vertical one 190 high, and
// a 10 by 10 corner stays uncovered.
void PlaceGridWithBars(CWnd& Grid, CXScrollBar& Horz, CXScrollBar& Vert, const CRect& Area, int iBar) {
  CRect hb(Area.left, Area.bottom - iBar, Area.right - iBar, Area.bottom);
  CRect vb(Area.right - iBar, Area.top, Area.right, Area.bottom - iBar);
  CRect g(Area.left, Area.top, Area.right - iBar, Area.bottom - iBar);
  if (Grid.GetSafeHwnd()) Grid.MoveWindow(&g);
  if (Horz.GetSafeHwnd()) Horz.SetSBRect(&hb, TRUE);
  if (Vert.GetSafeHwnd()) Vert.SetSBRect(&vb, TRUE);
}

void PlaceTwinGrids(CGridCtrl& Left, CGridCtrl& Right, const CRect& rcLeft, const CRect& rcRight) {
  Left.MoveWindow(&rcLeft);
  Right.MoveWindow(&rcRight);
  // AutoSize comes first so that the virtual size below reflects the contents. Only the left grid
  // is measured and both follow its result, which keeps the pair alike; a grid larger than its
  // rectangle is not stretched.
  Left.AutoSize(0);
  Right.AutoSize(0);
  if (rcLeft.Width() >= Left.GetVirtualWidth()) {
    Left.ExpandColumnsToFit(TRUE);
    Right.ExpandColumnsToFit(TRUE);
  }
  if (rcLeft.Height() >= Left.GetVirtualHeight()) {
    Left.ExpandRowsToFit(TRUE);
    Right.ExpandRowsToFit(TRUE);
  }
}

void RequestDayBars(CIoViewBase& View, const CMerch& Merch, bool bForced) {
  CAbsCenterManager* c = View.GetCenterManager();
  if (!c) return;
  CMmiReqMerchKLine bars;
  bars.m_iMarketId = Merch.m_iMarketId;
  bars.m_StrMerchCode = Merch.m_StrMerchCode;
  bars.m_eKLineType = EKTBDay;
  bars.m_eReqTimeType = ERTYCountBefore;
  bars.m_TimeSpecify = c->GetServerTime();
  // Week52HighLow builds its weeks from day bars: 52 weeks of five trading days are 260 bars, so
  // 400 covers them with room to spare.
  bars.m_iCount = 400;
  View.DoRequestViewData(&bars, bForced, true);
}

// Returns false, with both outputs untouched, until day bars have arrived and can be combined into
// at least one week.
bool Week52HighLow(CMerch& Merch, float& fHigh, float& fLow) {
  long index = -1;
  CMerchKLineNode* day = nullptr;
  if (!Merch.FindMerchKLineNode(EKTBDay, index, day) || !day) return false;
  CArray<CKLine> weeks;
  if (!CMerchKLineNode::CombinWeek(day->m_KLines, weeks) || weeks.GetSize() == 0) return false;
  const int n = static_cast<int>(weeks.GetSize());
  fHigh = FLT_MIN;
  fLow = FLT_MAX;
  // Walks back from the newest week. With 60 weeks it visits 59 down to 8, which is 52 of them;
  // with 10 weeks it visits all 10.
  for (int i = n - 1; i >= std::max(0, n - 52); --i) {
    fHigh = std::max(fHigh, weeks[i].m_fPriceHigh);
    fLow = std::min(fLow, weeks[i].m_fPriceLow);
  }
  return true;
}

void SetSummaryLink(CGridCellBase* pLink, int iColumn, const CString& StrSummary, bool bShortened, COLORREF clr,
                    UINT nLinkFormat, UINT nBlankFormat) {
  if (!pLink) return;
  // The text fits, so no link is needed. Text and tip are both overwritten, otherwise a cell used
  // earlier for a longer summary would keep its old link.
  if (!bShortened) {
    pLink->SetTextClr(clr);
    pLink->SetFormat(nBlankFormat);
    pLink->SetText(u" ");
    pLink->SetTipText(u"");
    return;
  }
  CString tip = StrSummary;
  // The position also counts the inserted line breaks, so the first line has 80 characters and
  // later full ones 78: a summary of 200 characters is split into 80, 78 and 42.
  for (int pos = 80; pos < tip.GetLength(); pos += 80) tip.Insert(pos, u"\r\n");
  // a copy of the scheme's small font: the scheme's own stays as it is
  LOGFONT lf{};
  if (CFaceScheme::Instance())
    if (const LOGFONT* small = CFaceScheme::Instance()->GetSysFont(ESFSmall)) lf = *small;
  lf.lfHeight = -12;
  pLink->SetFont(&lf);
  pLink->SetTextClr(clr);
  pLink->SetFormat(nLinkFormat);
  pLink->SetText(LgTranslateText(u"IoViewSingleReport_2467_1", u"[详细]"));
  pLink->SetTipText(tip);
  pLink->SetCoords(iColumn, 0);
}

}  // namespace hkview
