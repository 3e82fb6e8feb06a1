#include "ImageEx.h"

#include "Sync.h"

#include <cstring>

ImageEx::ImageEx(LPCTSTR sResourceName, LPCTSTR sResourceType) {
  Initialize();
  if (Load(sResourceName, sResourceType)) {
    m_bIsInitialized = true;
    TestForAnimatedGIF();
  }
}

ImageEx::ImageEx(const WCHAR* filename, BOOL useEmbeddedColorManagement)
    : Gdiplus::Image(filename, useEmbeddedColorManagement) {
  Initialize();
  m_bIsInitialized = TestForAnimatedGIF();
}

ImageEx::~ImageEx() { Destroy(); }

void ImageEx::Initialize() {
  m_hInst = AfxGetResourceHandle();
  m_hPause = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
  m_hExitEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_nFramePosition = 0;
  m_hWnd = nullptr;
  m_pDC = nullptr;
  m_nFrameCount = 0;
  m_bIsInitialized = false;
  m_bPause = false;
  m_pt = CPoint(0, 0);
  m_clrText = 0;
  m_pFontFamily = std::make_unique<Gdiplus::FontFamily>(u"宋体");
  m_fFontSize = 12.0f;
  m_pStringFormat = std::make_unique<Gdiplus::StringFormat>();
  m_pStringFormat->SetAlignment(Gdiplus::StringAlignmentCenter);
}

bool ImageEx::GetResource(LPCTSTR lpName, LPCTSTR lpType, void* pResource, int& nBufSize) {
  HRSRC hRes = ::FindResourceW(m_hInst, lpName, lpType);
  if (!hRes) return false;
  const DWORD size = ::SizeofResource(m_hInst, hRes);
  if (!pResource) {
    nBufSize = static_cast<int>(size);
    return size > 0;
  }
  if (nBufSize < static_cast<int>(size)) return false;
  HGLOBAL hData = ::LoadResource(m_hInst, hRes);
  const void* p = hData ? ::LockResource(hData) : nullptr;
  if (!p) return false;
  std::memcpy(pResource, p, static_cast<size_t>(nBufSize));
  return true;
}

bool ImageEx::Load(LPCTSTR sResourceName, LPCTSTR sResourceType) {
  int size = 0;
  if (!GetResource(sResourceName, sResourceType, nullptr, size) || size <= 0) return false;
  std::vector<BYTE> buf(static_cast<size_t>(size));
  if (!GetResource(sResourceName, sResourceType, buf.data(), size)) return false;
  return LoadFromBuffer(buf.data(), size);
}

bool ImageEx::LoadFromBuffer(const BYTE* pBuff, int nSize) {
  if (!pBuff || nSize <= 0) return false;
  std::unique_ptr<Gdiplus::Image> img(Gdiplus::Image::FromMemory(pBuff, static_cast<size_t>(nSize)));
  if (!img || img->GetLastStatus() != Gdiplus::Ok) return false;
  d_ = img->d_;
  lastResult_ = Gdiplus::Ok;
  return true;
}

bool ImageEx::TestForAnimatedGIF() {
  m_delays.clear();
  const UINT count = GetFrameDimensionsCount();
  m_nFrameCount = 0;
  if (count > 0) {
    std::vector<GUID> dims(count);
    GetFrameDimensionsList(dims.data(), count);
    m_nFrameCount = static_cast<int>(GetFrameCount(&dims[0]));
  }
  const UINT size = GetPropertyItemSize(PropertyTagFrameDelay);
  if (size >= sizeof(Gdiplus::PropertyItem)) {
    std::vector<BYTE> buf(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buf.data());
    if (GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok && item->value) {
      const size_t n = item->length / sizeof(LONG);
      const LONG* v = static_cast<const LONG*>(item->value);
      m_delays.assign(v, v + n);
    }
  }
  return m_nFrameCount > 1;
}

bool ImageEx::StartThread() {
  if (!m_bIsInitialized || m_nFrameCount <= 1 || m_thread.joinable()) return false;
  try {
    m_thread = std::thread([this] { ThreadAnimation(); });
  } catch (...) {
    return true;
  }
  return false;
}

bool ImageEx::InitAnimation(HWND hWnd, CPoint pt) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_hWnd = hWnd;
    m_pDC = nullptr;
    m_pt = pt;
  }
  return StartThread();
}

bool ImageEx::InitAnimation(CDC* pDC, CPoint pt) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_pDC = pDC;
    m_pt = pt;
  }
  return StartThread();
}

void ImageEx::SetPause(bool bPause) {
  if (!IsAnimatedGIF() || !m_hPause) return;
  if (bPause && !m_bPause) ::ResetEvent(m_hPause);
  if (!bPause && m_bPause) ::SetEvent(m_hPause);
  m_bPause = bPause;
}

void ImageEx::StopPlaying() {
  if (!m_hPause) return;
  ::ResetEvent(m_hPause);
  m_bPause = true;
}

void ImageEx::Destroy() {
  if (m_thread.joinable()) {
    ::SetEvent(m_hPause);  // a paused or stopped animation is released first
    m_bPause = false;
    ::SetEvent(m_hExitEvent);
    m_thread.join();
  }
  if (m_hPause) ::CloseHandle(m_hPause);
  if (m_hExitEvent) ::CloseHandle(m_hExitEvent);
  m_hPause = m_hExitEvent = nullptr;
  std::lock_guard<std::mutex> g(m_lock);
  m_pszText.reset();
  m_pFontFamily.reset();
  m_delays.clear();
  m_hWnd = nullptr;
  m_pDC = nullptr;
  m_hInst = nullptr;
}

void ImageEx::SetContentOnGif(const WCHAR* pszText, CRect& rc, Gdiplus::Color& clr) {
  std::lock_guard<std::mutex> g(m_lock);
  if (pszText)
    m_pszText = std::make_unique<std::u16string>(pszText);
  else
    m_pszText.reset();
  m_rcText = (rc.left != 0 || rc.top != 0) ? rc : CRect(0, 0, 0, 0);
  m_clrText = clr.GetValue();
}

void ImageEx::SetContentOnGif(const CString& StrText, CRect& rc, Gdiplus::Color& clr) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!StrText.IsEmpty()) m_pszText = std::make_unique<std::u16string>(StrText.GetString());
  m_rcText = (rc.left != 0 || rc.top != 0) ? rc : CRect(0, 0, 0, 0);
  m_clrText = clr.GetValue();
}

void ImageEx::SetFontEx(LOGFONTW* pLogFont) {
  if (!pLogFont) return;
  std::lock_guard<std::mutex> g(m_lock);
  m_pFontFamily = std::make_unique<Gdiplus::FontFamily>(pLogFont->lfFaceName);
  if (pLogFont->lfHeight > 0) m_fFontSize = static_cast<float>(pLogFont->lfHeight);
}

CSize ImageEx::GetSize() { return CSize(static_cast<int>(GetWidth()), static_cast<int>(GetHeight())); }

void ImageEx::ThreadAnimation() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_nFramePosition = 0;
  }
  while (!DrawFrameGIF()) {
  }
}

bool ImageEx::DrawFrameGIF() {
  ::WaitForSingleObject(m_hPause, INFINITE);
  if (::WaitForSingleObject(m_hExitEvent, 0) == WAIT_OBJECT_0) return true;
  long delay = -1;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // the frame of this step is drawn and then waited for
    const int k = m_nFramePosition;
    SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(k));
    const INT w = static_cast<INT>(GetWidth()), h = static_cast<INT>(GetHeight());
    HDC hdc = nullptr;
    HWND fromWnd = nullptr;
    if (m_pDC)
      hdc = m_pDC->GetSafeHdc();
    else if (m_hWnd && ::IsWindow(m_hWnd))
      hdc = ::GetDC(fromWnd = m_hWnd);
    if (hdc && m_pFontFamily) {
      Gdiplus::Graphics graphics(hdc);
      graphics.DrawImage(this, m_pt.x, m_pt.y, w, h);
      Gdiplus::Font font(m_pFontFamily.get(), m_fFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
      if (m_pszText) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(m_clrText)};
        const Gdiplus::RectF rc(static_cast<Gdiplus::REAL>(m_rcText.left), static_cast<Gdiplus::REAL>(m_rcText.top),
                                static_cast<Gdiplus::REAL>(m_rcText.Width()),
                                static_cast<Gdiplus::REAL>(m_rcText.Height()));
        graphics.DrawString(m_pszText->c_str(), -1, &font, rc, m_pStringFormat.get(), &brush);
      }
      ++m_nFramesDrawn;
    }
    if (fromWnd) ::ReleaseDC(fromWnd, hdc);
    m_nFramePosition = k + 1;
    if (m_nFramePosition >= m_nFrameCount) m_nFramePosition = 0;
    if (k >= 0 && static_cast<size_t>(k) < m_delays.size()) delay = m_delays[static_cast<size_t>(k)];
  }
  if (delay < 0) return true;  // no delays: one frame, then the thread ends
  const DWORD ms = delay >= 0x19999999 ? 0xFFFFFFFEu : static_cast<DWORD>(delay) * 10u;
  return ::WaitForSingleObject(m_hExitEvent, ms) == WAIT_OBJECT_0;
}
