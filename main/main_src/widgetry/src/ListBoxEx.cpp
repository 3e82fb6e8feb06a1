#include "ListBoxEx.h"

#include "ControlPictures.h"
#include "ImageHelper.h"

BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CListBoxEx::CListBoxEx() {
  RegisterControlPictures();
  for (int i = 0; i < kPictureCount; ++i) {
    const UINT id = kFirstPictureId + static_cast<UINT>(i);
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), u"PNG");
    if (!ImageFromIDResource(module, id, u"PNG", m_pPictures[i])) m_pPictures[i] = nullptr;
  }
}

CListBoxEx::~CListBoxEx() {
  if (::IsWindow(m_hWnd)) FreeRecords();
  for (auto*& picture : m_pPictures) {
    delete picture;
    picture = nullptr;
  }
}

void CListBoxEx::Attach(int nIndex, T_ItemColor* pRecord) {
  if (!::IsWindow(m_hWnd) || nIndex < 0 || nIndex >= GetCount()) {
    delete pRecord;
    return;
  }
  auto* old = static_cast<T_ItemColor*>(GetItemDataPtr(nIndex));
  if (old == reinterpret_cast<T_ItemColor*>(LB_ERR)) old = nullptr;
  if (SetItemDataPtr(nIndex, pRecord) == LB_ERR) {
    delete pRecord;
    return;
  }
  delete old;
  Invalidate(FALSE);
}

void CListBoxEx::SetItemColor(int nIndex, COLORREF clrText, COLORREF clrBk, E_HotKeyType eKind) {
  Attach(nIndex, new T_ItemColor{clrText, clrBk, static_cast<int>(eKind), -1});
}

void CListBoxEx::SetItemColor(int nIndex, COLORREF clrText, COLORREF clrBk, int iMarker) {
  Attach(nIndex, new T_ItemColor{clrText, clrBk, -1, iMarker});
}

const CListBoxEx::T_ItemColor* CListBoxEx::GetItemColor(int nIndex) const {
  if (!::IsWindow(m_hWnd) || nIndex < 0 || nIndex >= GetCount()) return nullptr;
  auto* record = static_cast<T_ItemColor*>(GetItemDataPtr(nIndex));
  return record == reinterpret_cast<T_ItemColor*>(LB_ERR) ? nullptr : record;
}

void CListBoxEx::FreeRecords() {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    auto* record = static_cast<T_ItemColor*>(GetItemDataPtr(i));
    if (record == reinterpret_cast<T_ItemColor*>(LB_ERR)) continue;
    SetItemDataPtr(i, nullptr);
    delete record;
  }
}

void CListBoxEx::DeleteItem(LPDELETEITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  delete reinterpret_cast<T_ItemColor*>(lpDIS->itemData);
}

void CListBoxEx::OnDestroy() {
  FreeRecords();
  CListBox::OnDestroy();
}

Gdiplus::Image* CListBoxEx::KindPicture(int iKind) const {
  switch (iKind) {
    case EHKTMerch: return m_pPictures[0];
    case EHKTBlock:
    case EHKTLogicBlock: return m_pPictures[1];
    case EHKTIndex: return m_pPictures[2];
    case EHKTShortCut: return m_pPictures[3];
    default: return nullptr;
  }
}

Gdiplus::Image* CListBoxEx::MarkerPicture(int iMarker) const {
  return iMarker >= 10 && iMarker <= 12 ? m_pPictures[4 + iMarker - 10] : nullptr;
}

BOOL CListBoxEx::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, kBkColor);
  return TRUE;
}

void CListBoxEx::OnPaint() {
  if (GetCount() > 0) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kBkColor);
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item = lpDIS->rcItem;
  const CRect picture(item.left, item.top, kPictureRight, item.bottom);
  const CRect text(kTextLeft, item.top, item.right, item.bottom);
  if (static_cast<int>(lpDIS->itemID) == -1) {
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, kBkColor);
    return;
  }
  CString str;
  GetText(static_cast<int>(lpDIS->itemID), str);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  dc->SetBkMode(TRANSPARENT);
  CRect textRect = text;
  if (auto* record = reinterpret_cast<const T_ItemColor*>(lpDIS->itemData)) {
    const UINT place = m_bBand ? DT_LEFT | DT_VCENTER | DT_SINGLELINE : DT_LEFT | DT_TOP;
    dc->FillSolidRect(&item, selected && m_bBand ? m_clrBand : kBkColor);  // the picture column too
    dc->SetTextColor(record->clrText);
    if (!selected) dc->DrawText(str, &textRect, place);
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const Gdiplus::Rect dest(picture.left, picture.top, picture.Width(), picture.Height());
    if (Gdiplus::Image* kind = KindPicture(record->iKind)) DrawImage(g, kind, dest, 1, 0, 1);
    if (Gdiplus::Image* marker = MarkerPicture(record->iMarker)) DrawImage(g, marker, dest, 1, 0, 1);
    if (selected) {
      if (!m_bBand) dc->DrawText(str, &textRect, place);
      dc->SetTextColor(RGB(255, 0, 0));
      dc->DrawText(str, &textRect, place);
    }
    return;
  }
  dc->SetTextColor(RGB(0, 0, 200));
  dc->DrawText(str, &textRect, DT_LEFT | DT_TOP);
  dc->FillSolidRect(&picture, RGB(150, 150, 150));
  dc->SetTextColor(RGB(255, 0, 0));
  CRect mark = picture;
  dc->DrawText(u"D", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (!selected) return;
  CWnd* frame = AfxGetMainWnd();
  HFONT hFont = frame ? reinterpret_cast<HFONT>(frame->SendMessage(kMsgGetFont, 0, 0)) : nullptr;
  HGDIOBJ oldFont = hFont && ::GetObjectType(hFont) == OBJ_FONT ? ::SelectObject(dc->GetSafeHdc(), hFont) : nullptr;
  dc->FillSolidRect(&text, RGB(0, 0, 0));
  dc->SetTextColor(RGB(255, 255, 0));
  dc->DrawText(str, &textRect, DT_LEFT | DT_TOP);
  if (oldFont) ::SelectObject(dc->GetSafeHdc(), oldFont);
}
