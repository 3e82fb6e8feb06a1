#include "OptionButton.h"

#include <algorithm>

CString COptionButton::m_srcPath;
std::map<COptionButton*, COptionButton*> COptionButton::m_BtnMessage;

COptionButton::COptionButton() { m_BtnMessage[this] = this; }

COptionButton::COptionButton(const COptionButton& other)
    : CRect(other), m_info(other.m_info), m_pParent(other.m_pParent), m_bFromResource(other.m_bFromResource),
      m_bHover(other.m_bHover), m_bSelected(other.m_bSelected) {}

COptionButton& COptionButton::operator=(const COptionButton& other) {
  CRect::operator=(other);
  m_info = other.m_info;
  m_pParent = other.m_pParent;
  m_bFromResource = other.m_bFromResource;
  m_bHover = other.m_bHover;
  m_bSelected = other.m_bSelected;
  return *this;
}

COptionButton::~COptionButton() { m_BtnMessage.erase(this); }

BOOL COptionButton::Create(const BTN_Info* pInfo, CWnd* pParent, const CRect& rect, BOOL bFromResource) {
  if (!pInfo || !pParent) return 0;
  if (!m_pParent) m_pParent = pParent;
  SetBtnInfo(*pInfo);
  CopyRect(&rect);
  m_bFromResource = bFromResource;
  return 1;
}

void COptionButton::SetSel() { SetSel(this); }

void COptionButton::SetSel(COptionButton* pButton) {
  if (!pButton) return;
  for (auto& [key, other] : m_BtnMessage) {
    if (other == pButton || other->m_pParent != pButton->m_pParent || other->m_info.group != pButton->m_info.group ||
        !other->m_bSelected)
      continue;
    other->m_bSelected = FALSE;
    other->Repaint();
    break;
  }
  pButton->m_bSelected = TRUE;
  pButton->Repaint();
}

void COptionButton::HandleMessage(CWnd* pParent, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!pParent) return;
  std::vector<COptionButton*> mine;
  for (auto& [key, button] : m_BtnMessage)
    if (button->m_pParent == pParent) mine.push_back(button);
  for (COptionButton* button : mine)
    if (m_BtnMessage.count(button)) button->WindowProc(message, wParam, lParam);
}

void COptionButton::WindowProc(UINT message, WPARAM, LPARAM lParam) {
  const CPoint pt(LOWORD(lParam), HIWORD(lParam));
  switch (message) {
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
      m_bHover = FALSE;
      Repaint();
      break;
    case WM_PAINT:
      Repaint();
      break;
    case WM_MOUSEMOVE:
      if (PtInRect(pt) && !m_bHover) {
        m_bHover = TRUE;
        Repaint();
      } else if (!PtInRect(pt) && m_bHover) {
        m_bHover = FALSE;
        Repaint();
      }
      break;
    case WM_LBUTTONUP:
      if (!PtInRect(pt)) break;
      SetSel(this);
      if (m_pParent && ::IsWindow(m_pParent->m_hWnd))
        m_pParent->PostMessage(kMsgSelected, m_info.id, reinterpret_cast<LPARAM>(this));
      break;
    default:
      break;
  }
}

void COptionButton::OnPaint() {
  if (!m_pParent || !::IsWindow(m_pParent->m_hWnd) || IsRectEmpty()) return;
  CClientDC dc(m_pParent);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&dc, Width(), Height());
  CBitmap* old = mem.SelectObject(&bm);
  mem.BitBlt(0, 0, Width(), Height(), &dc, left, top, SRCCOPY);
  OnDraw(&mem, CRect(0, 0, Width(), Height()));
  dc.BitBlt(left, top, Width(), Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void COptionButton::OnDraw(CDC* pDC, const CRect& rc) {
  if (rc.IsRectEmpty()) return;
  HBITMAP image = nullptr;
  if (m_bFromResource && !m_info.image.IsEmpty()) {
    const UINT id = static_cast<UINT>(m_info.image[0]);
    image = ::LoadBitmapW(AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP), MAKEINTRESOURCEW(id));
  } else if (!m_info.image.IsEmpty()) {
    const CString file = m_srcPath + m_info.image;
    image = static_cast<HBITMAP>(::LoadImageW(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  if (image) {
    BITMAP info{};
    ::GetObjectW(image, sizeof(info), &info);
    const int count = std::max(1, m_info.frameCount);
    const int frame = std::min(m_bSelected ? 2 : 0, count - 1);
    CDC src;
    src.CreateCompatibleDC(pDC);
    HGDIOBJ old = ::SelectObject(src.GetSafeHdc(), image);
    if (m_info.orientation == 1) {
      const int fw = info.bmWidth / count;
      pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &src, frame * fw, 0, fw, info.bmHeight, SRCCOPY);
    } else {
      const int fh = info.bmHeight / count;
      pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &src, 0, frame * fh, info.bmWidth, fh, SRCCOPY);
    }
    ::SelectObject(src.GetSafeHdc(), old);
    ::DeleteObject(image);
  }
  CFont font;
  font.CreateFontIndirect(&m_info.font);
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bSelected ? m_info.selectColor : m_bHover ? m_info.hoverColor : m_info.normalColor);
  CRect text = rc;
  pDC->DrawText(m_info.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SelectObject(oldFont);
}
