// A GDI+ image that plays an animated GIF by itself: one worker thread per
// playing image draws frame after frame into a window or a device context,
// waits each frame's delay and may write a line of text over every frame.
//
// Thread contract: the owner's thread constructs, starts, pauses, stops and
// destroys (Destroy must not run on the animation thread); the animation
// thread only runs DrawFrameGIF. m_lock guards the target, the position, the
// overlay text, its rectangle, colour and font, the current frame and the
// drawing itself.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ImageEx : public Gdiplus::Image {
 public:
  // From a resource of the class library's resource module.
  ImageEx(LPCTSTR sResourceName, LPCTSTR sResourceType);
  ImageEx(const WCHAR* filename, BOOL useEmbeddedColorManagement);
  ~ImageEx() override;

  // false when the animation runs (or cannot run: a still picture, one frame,
  // a thread already playing); true only when the thread could not start.
  bool InitAnimation(HWND hWnd, CPoint pt);
  bool InitAnimation(CDC* pDC, CPoint pt);
  void SetPause(bool bPause);
  bool IsPaused() const { return m_bPause; }
  // Halts the animation where it is (through the pause event); Destroy still
  // ends it.
  void StopPlaying();
  void Destroy();

  void SetContentOnGif(const WCHAR* pszText, CRect& rc, Gdiplus::Color& clr);
  void SetContentOnGif(const CString& StrText, CRect& rc, Gdiplus::Color& clr);
  void SetFontEx(LOGFONTW* pLogFont);
  CSize GetSize();
  bool IsAnimatedGIF() const { return m_nFrameCount > 1; }
  bool IsPlaying() const { return m_thread.joinable(); }
  // Frames the animation thread has drawn so far.
  unsigned GetFramesDrawn() const { return m_nFramesDrawn.load(); }

 protected:
  void Initialize();
  bool Load(LPCTSTR sResourceName, LPCTSTR sResourceType);
  bool GetResource(LPCTSTR lpName, LPCTSTR lpType, void* pResource, int& nBufSize);
  bool LoadFromBuffer(const BYTE* pBuff, int nSize);
  bool TestForAnimatedGIF();
  void ThreadAnimation();
  // One frame step; true ends the animation.
  bool DrawFrameGIF();

 private:
  bool StartThread();

  HINSTANCE m_hInst = nullptr;
  HANDLE m_hPause = nullptr;
  HANDLE m_hExitEvent = nullptr;
  std::thread m_thread;
  std::mutex m_lock;
  int m_nFramePosition = 0;
  HWND m_hWnd = nullptr;
  CDC* m_pDC = nullptr;
  int m_nFrameCount = 0;
  bool m_bIsInitialized = false;
  bool m_bPause = false;
  std::vector<long> m_delays;  // hundredths of a second per frame
  CPoint m_pt;
  std::unique_ptr<std::u16string> m_pszText;
  CRect m_rcText;
  Gdiplus::ARGB m_clrText = 0;
  std::unique_ptr<Gdiplus::FontFamily> m_pFontFamily;
  float m_fFontSize = 12.0f;
  std::unique_ptr<Gdiplus::StringFormat> m_pStringFormat;
  std::atomic<unsigned> m_nFramesDrawn{0};
};
