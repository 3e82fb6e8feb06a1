/*
 * Paints a spin button from two skin pictures, one for the upper and one for the lower half, while
 * the base class keeps handling the clicks. The constructor loads the pictures, which the object
 * owns and the destructor frees. The mouse handlers record which half is pressed, and OnPaint
 * picks the matching part of each picture. The halves are recomputed from the client area before
 * each use, so resizing needs no handler.
 */
#include "NewSpinButtonCtrl.h"

#include "GdiPlus.h"
#include "ImageHelper.h"
#include "MemDC.h"
#include "SkinManager.h"
#include "ControlPictures.h"

IMPLEMENT_DYNAMIC(CNewSpinButtonCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CNewSpinButtonCtrl, CSpinButtonCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
constexpr E_SkinImgID kUpImage = 12;
constexpr E_SkinImgID kDownImage = 13;

Gdiplus::Image* LoadSkinPng(E_SkinImgID id) {
  int resId = 0;
  if (!CSkinManager::Ins().GetImageID(id, resId) || resId <= 0) return nullptr;
  Gdiplus::Image* image = nullptr;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(resId), u"PNG");
  if (!ImageFromIDResource(module, static_cast<UINT>(resId), u"PNG", image)) return nullptr;
  return image;
}
}  // namespace

CNewSpinButtonCtrl::CNewSpinButtonCtrl() { InitImageRes(); }

CNewSpinButtonCtrl::~CNewSpinButtonCtrl() { ReleaseImages(); }

void CNewSpinButtonCtrl::ReleaseImages() {
  delete m_pImageUp;
  delete m_pImageDown;
  m_pImageUp = m_pImageDown = nullptr;
}

void CNewSpinButtonCtrl::InitImageRes() {
  ReleaseImages();
  RegisterSkinPictures();
  m_pImageUp = LoadSkinPng(kUpImage);
  m_pImageDown = LoadSkinPng(kDownImage);
}

void CNewSpinButtonCtrl::CalculateRect() {
  CRect rc;
  GetClientRect(&rc);
  // For a height of 21 the upper half covers rows 0 to 9 and the lower 10 to 20; PtInRect excludes
  // the bottom edge, so row 10 belongs to the lower half alone.
  m_rcUp.SetRect(rc.left, rc.top, rc.right, rc.Height() / 2);
  m_rcDown.SetRect(rc.left, rc.Height() / 2, rc.right, rc.bottom);
}

// TRUE reports the background as erased, which avoids flicker before OnPaint.
BOOL CNewSpinButtonCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewSpinButtonCtrl::OnPaint() {
  CPaintDC paint(this);
  CalculateRect();
  CRect rc;
  GetClientRect(&rc);
  CMemDC dc(&paint, rc);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  const bool disabled = !IsWindowEnabled();
  auto draw = [&](Gdiplus::Image* image, const CRect& half, bool pressed) {
    // A picture that failed to load leaves its half without an image.
    if (!image) return;
    const int h = half.Height();
    const int state = disabled ? 2 : pressed ? 1 : 0;
    // The states lie one below the other in the picture: normal, pressed, disabled. With a half 10
    // high, the pressed state is read from row 10.
    g.DrawImage(image, Gdiplus::Rect(half.left, half.top, half.Width(), h), 0, state * h,
                static_cast<INT>(image->GetWidth()), h, Gdiplus::UnitPixel);
  };
  draw(m_pImageUp, m_rcUp, m_bUpPressed);
  draw(m_pImageDown, m_rcDown, m_bDownPressed);
}

void CNewSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CalculateRect();
  m_bUpPressed = m_rcUp.PtInRect(point);
  m_bDownPressed = !m_bUpPressed && m_rcDown.PtInRect(point);
  CSpinButtonCtrl::OnLButtonDown(nFlags, point);
}

void CNewSpinButtonCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bUpPressed = m_bDownPressed = FALSE;
  CSpinButtonCtrl::OnLButtonUp(nFlags, point);
}
