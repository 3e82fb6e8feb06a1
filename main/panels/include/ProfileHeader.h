// The header that the market profile and the hour glass share: a search edit
// (type-ahead merch search through the keyboard spirit) centred at the top,
// and under it the parameter strip (template 335) in the view's mode. The
// view owns the header; the strip deletes itself with its window and tells
// the view through its callback. UI thread only.
#pragma once

#include <memory>

#include "CaptionImageEdit.h"
#include "DlgMarketProfile.h"
#include "GdiPlus.h"

class CIoViewBase;
class CMerch;

class CProfileHeader {
 public:
  static constexpr UINT kSearchButton = CSpecialCEdit::kDefaultClickMessage;  // 0x658
  static constexpr int kEditWidth = 200, kEditHeight = 26, kEditTop = 15;

  CProfileHeader() = default;
  CProfileHeader(const CProfileHeader&) = delete;
  CProfileHeader& operator=(const CProfileHeader&) = delete;

  // The strip in mode 0 (ticks) or 1 (minute bars) and the edit of that id.
  void Create(CIoViewBase* pView, CDlgMarketProfileNotify* pNotify, int iMode, int iEditId);
  // Before the view's window goes: the strip no longer calls the view.
  void Detach();
  void OnPanelDestroyed() { m_pPanel = nullptr; }
  // WM_SIZE: the edit centred at the top, the strip under it, full width.
  void Layout(const CRect& rcClient);
  // The strip's client height, 20 without one.
  int PanelHeight() const;
  // Where the header ends: under the edit, plus the strip and 15 pixels.
  int HeaderBottom(const CRect& rcClient) const;
  // The merch's name in the strip and as the edit's cue, and the step shown.
  void ShowMerch(CMerch* pMerch, float fStep);
  void ShowStep(float fStep);
  // The language changed: the strip's captions and the merch's name again.
  void UpdateTexts(CMerch* pMerch);
  void RebuildFont(CIoViewBase* pView);
  void Enable(bool bEnable);
  // The view's panel message (kMsgPanel): the strip enabled (wParam) or not
  // while a pass runs; 1 when there is a strip.
  LRESULT OnPanelMessage(WPARAM wParam);
  bool IsEnabled() const { return m_bEnabled; }
  // The settings read from the view's element, shown in the strip.
  void ShowSettings(float fStep, int iPeriod, int iValueArea);
  // The edit's text changed or its button was clicked: the keyboard spirit
  // opens at the edit.
  void OnSearch(CIoViewBase* pView);
  // The keyboard spirit's choice (0x600): the merch, null when unknown.
  CMerch* OnChosen(CIoViewBase* pView, WPARAM wParam);
  // That merch shown in the view: 1 when there was one.
  LRESULT ChooseMerch(CIoViewBase* pView, WPARAM wParam);
  // The keyboard spirit closed (0x601): the view no longer owns it.
  static void OnSpiritClosed(CIoViewBase* pView);
  void InvalidateEdit();

  CDlgMarketProfile* m_pPanel = nullptr;
  CSpecialCEdit m_Edit;
  CRect m_RectEdit;

 private:
  CFont m_FontEdit;
  std::unique_ptr<Gdiplus::Image> m_pIcon;
  bool m_bClearing = false;
  bool m_bEnabled = true;
};
