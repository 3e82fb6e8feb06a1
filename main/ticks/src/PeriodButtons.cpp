/*
 * Builds, colours, hit-tests and draws a strip of four period buttons and a label that the calling
 * view owns. The buttons live in a map keyed by command id, with consecutive ids from the first
 * one, and the other functions work on that same map. CreatePeriodButtons therefore has to run
 * before colouring, clicks or drawing have any effect on the buttons. Two further helpers connect
 * a view to the frame host and do nothing when there is no host.
 */
#include "PeriodButtons.h"

#include "IoViewBase.h"
#include "Language.h"
#include "SkinManager.h"
#include "ViewFrameHost.h"

namespace ticks {

namespace {
// The order has to match kPeriods, because one index picks the caption, the id and the period.
constexpr const char16_t* kPeriodCaptions[] = {u"单日", u"3日", u"5日", u"10日"};
}  // namespace

CString ShownFigure(const CString& text) { return text == u"-" ? CString(u" -") : text; }

void CreatePeriodButtons(CWnd* pOwner, CNCButton& Label, std::map<UINT, CNCButton>& Buttons, UINT nLabelId,
                         UINT nFirstId, int iPeriod) {
  Buttons.clear();
  CRect label(500, 4, 564, 36);
  Label.CreateButton(u"可选周期:", &label, pOwner, nullptr, 1, nLabelId);
  Label.SetCaption(CLanguage::GetInistance().ConvertTS(u"可选周期:", false), FALSE, FALSE);
  for (UINT i = 0; i < 4; ++i) {
    // Each button is 64 wide with a gap of 15 to the next: for i = 2 the rectangle runs from 737
    // to 801, and the next begins at 816.
    CRect rc(579 + 79 * static_cast<int>(i), 4, 643 + 79 * static_cast<int>(i), 36);
    CNCButton& b = Buttons[nFirstId + i];
    b.CreateButton(kPeriodCaptions[i], &rc, pOwner, nullptr, 1, nFirstId + i);
    b.SetCaption(CLanguage::GetInistance().ConvertTS(kPeriodCaptions[i], false), FALSE, FALSE);
  }
  // Index 0 stands unless a period matches. Period 5 gives index 2, so the button nFirstId + 2 is
  // checked; period 7 matches none and checks the first.
  UINT checked = 0;
  for (UINT i = 0; i < 4; ++i)
    if (kPeriods[i] == iPeriod) checked = i;
  for (auto& [id, b] : Buttons) b.SetCheckStatus(id == nFirstId + checked ? TRUE : FALSE, FALSE);
}

void ApplyPeriodButtonColors(CNCButton& Label, std::map<UINT, CNCButton>& Buttons, COLORREF clrViewBack) {
  if (Buttons.empty()) return;
  unsigned long text[3], back[3], frame = 0, bk = 0;
  CSkinManager& s = CSkinManager::Ins();
  s.GetThreeColor(static_cast<E_SkinThreeColor>(3), text[0], text[1], text[2]);
  s.GetThreeColor(static_cast<E_SkinThreeColor>(2), back[0], back[1], back[2]);
  s.GetOneColor(static_cast<E_SkinOneColor>(22), frame);
  s.GetOneColor(static_cast<E_SkinOneColor>(21), bk);
  for (auto& [id, b] : Buttons) {
    b.SetTextColor(text[0], text[1], text[2]);
    b.SetTextBkgColor(back[0], back[1], back[2]);
    b.SetTextFrameColor(frame, frame, frame);
    b.SetBtnBkgColor(bk);
  }
  // The label repeats one colour in all three slots, so it doesn't change its look as a button
  // can.
  Label.SetTextColor(text[0], text[0], text[0]);
  Label.SetTextBkgColor(clrViewBack, clrViewBack, clrViewBack);
  Label.SetTextFrameColor(clrViewBack, clrViewBack, clrViewBack);
  Label.SetBtnBkgColor(clrViewBack);
}

CNCButton* FindButton(std::map<UINT, CNCButton>& Buttons, UINT nId) {
  auto it = Buttons.find(nId);
  return it == Buttons.end() ? nullptr : &it->second;
}

bool PressButtonAt(CWnd& Owner, std::map<UINT, CNCButton>& Buttons, CPoint pt, UINT nUncheckedId) {
  for (auto& [id, b] : Buttons)
    if (b.PtInButton(pt)) {
      b.LButtonDown(FALSE);
      // The checks are rewritten across the whole map, which keeps exactly one button checked.
      if (id != nUncheckedId)
        for (auto& [other, o] : Buttons) o.SetCheckStatus(other == id ? TRUE : FALSE, FALSE);
      Owner.Invalidate();
      return true;
    }
  return false;
}

bool ReleaseButtonAt(CWnd& Owner, std::map<UINT, CNCButton>& Buttons, CPoint pt) {
  for (auto& [id, b] : Buttons)
    if (b.PtInButton(pt)) {
      b.LButtonUp(FALSE);
      Owner.Invalidate();
      return true;
    }
  return false;
}

void DrawPeriodButtons(CDC& Dc, CNCButton& Label, std::map<UINT, CNCButton>& Buttons) {
  Gdiplus::Graphics g(Dc.GetSafeHdc());
  Label.DrawButton(&g);
  for (auto& [id, b] : Buttons) b.DrawButton(&g);
}

void TakeHostCenterManager(CIoViewBase& View) {
  // A data centre that the view already has is never replaced.
  if (View.GetCenterManager()) return;
  if (CViewFrameHost* h = CViewFrameHost::Get()) View.SetCenterManager(h->GetDocCenterManager());
}

void ReleaseKeySpirit(CIoViewBase& View) {
  // The target is cleared only while it is this view, so that one set for another view survives.
  if (CViewFrameHost* h = CViewFrameHost::Get(); h && h->GetKeySpiritTarget() == &View) h->SetKeySpiritTarget(nullptr, 6);
}

}  // namespace ticks
