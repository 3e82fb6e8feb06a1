/*
 * Runs the controls at the top of a profile view, a search edit and a settings panel. The view
 * creates them, places them with Layout and reads their lower edge from HeaderBottom. A search
 * opens the key spirit; the chosen entry comes back as a message parameter, which ChooseMerch
 * resolves to a merch and hands to the view's OnVDataMerchChanged. The panel pointer is null after
 * a failed creation or after Detach, so methods test it before use.
 */
#include "ProfileHeader.h"

#include "AbsCenterManager.h"
#include "HotKey.h"
#include "IoViewBase.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "SkinManager.h"
#include "UtilTool.h"

void CProfileHeader::Create(CIoViewBase* pView, CDlgMarketProfileNotify* pNotify, int iMode, int iEditId) {
  if (!m_pPanel) m_pPanel = new CDlgMarketProfile(nullptr);
  if (!m_pPanel->m_hWnd) {
    m_pPanel->SetNotify(pNotify, iMode);
    if (m_pPanel->Create(CDlgMarketProfile::IDD, pView)) {
      m_pPanel->ShowWindow(SW_SHOW);
    } else {
      // never a window: nothing deletes it but us
      delete m_pPanel;
      m_pPanel = nullptr;
    }
  }
  CString path;
  if (CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(79), path, CString()) && !path.IsEmpty()) {
    auto image = std::make_unique<Gdiplus::Image>(path.GetString());
    // The icon is kept only if it decoded and has a width; otherwise the edit goes without one.
    if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0) m_pIcon = std::move(image);
  }
  m_Edit.Create(0x50810004, m_RectEdit, pView, iEditId);
  if (m_pIcon) m_Edit.SetImage(m_pIcon.get());
  m_Edit.SetButtonClickedMessageId(kSearchButton);
  m_Edit.SetTipText(LgTranslateText(u"Search_Edit", u"股票名称/代码/首字母"));
  m_Edit.SetTipColor(RGB(137, 142, 148));
  unsigned long bk = RGB(255, 255, 255);
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(47), bk);
  m_Edit.SetBkColorref(bk);
  RebuildFont(pView);
}

void CProfileHeader::Detach() {
  // The panel is let go here, not deleted. Clearing its notify pointer first keeps it from calling
  // back into a view that is being destroyed.
  if (m_pPanel) m_pPanel->m_pNotify = nullptr;
  m_pPanel = nullptr;
}

void CProfileHeader::RebuildFont(CIoViewBase* pView) {
  const LOGFONT* lf = pView->GetIoViewFont(0);
  if (!lf) return;
  // A CFont holds one handle at a time, so the old font is deleted before a new one is created. If
  // the view has no font, the current one stays.
  m_FontEdit.DeleteObject();
  m_FontEdit.CreateFontIndirect(lf);
  m_Edit.SetTipFont(*lf);
  m_Edit.SetEditFont(*lf);
  if (m_Edit.m_hWnd) m_Edit.SetFont(&m_FontEdit);
}

void CProfileHeader::Layout(const CRect& rcClient) {
  if (m_Edit.m_hWnd) {
    const int left = rcClient.left + (rcClient.Width() - kEditWidth) / 2;
    m_RectEdit = CRect(left, rcClient.top + kEditTop, left + kEditWidth, rcClient.top + kEditTop + kEditHeight);
    m_Edit.SetEditArea(30, 0, 15, 0, m_RectEdit.Width() - 2, m_RectEdit.Height() - 2);
    m_Edit.MoveWindow(&m_RectEdit);
  }
  if (m_pPanel && m_pPanel->m_hWnd) {
    CRect own;
    m_pPanel->GetWindowRect(&own);
    // The panel's rectangle is in screen coordinates, so only its height is used; the position
    // comes from the client area and the edit's height.
    const int top = rcClient.top + m_RectEdit.Height() + 30;
    m_pPanel->MoveWindow(CRect(rcClient.left, top, rcClient.right, top + own.Height()));
  }
}

int CProfileHeader::PanelHeight() const {
  if (!m_pPanel || !m_pPanel->m_hWnd) return 20;
  CRect rc;
  m_pPanel->GetClientRect(&rc);
  return rc.Height();
}

int CProfileHeader::HeaderBottom(const CRect& rcClient) const {
  // Reads the rectangle that Layout stored, so Layout has to run first for the same client area.
  int bottom = m_Edit.m_hWnd ? m_RectEdit.bottom : rcClient.top;
  if (m_pPanel && m_pPanel->m_hWnd) bottom += PanelHeight() + 15;
  return bottom;
}

void CProfileHeader::ShowMerch(CMerch* pMerch, float fStep) {
  const CString name = pMerch ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch) : CString();
  if (m_pPanel) {
    m_pPanel->SetMerchName(name);
    m_pPanel->SetPriceInterval(fStep);
  }
  // Without a merch the edit keeps its former tip, while the panel gets an empty name.
  if (pMerch) m_Edit.SetTipText(name);
  InvalidateEdit();
}

void CProfileHeader::ShowStep(float fStep) {
  if (m_pPanel) m_pPanel->SetPriceInterval(fStep);
}

void CProfileHeader::UpdateTexts(CMerch* pMerch) {
  if (!m_pPanel) return;
  if (pMerch) m_pPanel->SetMerchName(CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch));
  m_pPanel->UpdateTexts();
}

void CProfileHeader::Enable(bool bEnable) {
  if (m_pPanel && m_pPanel->m_hWnd) m_pPanel->EnableWindow(bEnable ? TRUE : FALSE);
}

LRESULT CProfileHeader::OnPanelMessage(WPARAM wParam) {
  m_bEnabled = wParam != 0;
  Enable(m_bEnabled);
  return m_pPanel ? 1 : 0;
}

void CProfileHeader::ShowSettings(float fStep, int iPeriod, int iValueArea) {
  if (!m_pPanel) return;
  if (fStep > 0.f) m_pPanel->SetPriceInterval(fStep);
  if (iPeriod > 0) m_pPanel->SelectPeriod(iPeriod);
  m_pPanel->SetVolumeRangePercent(iValueArea);
}

void CProfileHeader::OnSearch(CIoViewBase* pView) {
  // emptying the edit tells of a change again: that one is ours
  if (m_bClearing) return;
  if (m_Edit.m_hWnd) {
    // The flag covers only notifications that arrive while SetWindowText runs; a change reported
    // later would start a new search.
    m_bClearing = true;
    m_Edit.SetWindowText(u"");
    m_bClearing = false;
  }
  pView->ShowKeySpirit(m_RectEdit);
}

CMerch* CProfileHeader::OnChosen(CIoViewBase* pView, WPARAM wParam) {
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return nullptr;
  // The message parameter carries ownership of a heap entry. It is copied and deleted before the
  // lookup, so a failed lookup leaks nothing, and one message must be handled only once.
  const CHotKey k = *entry;
  delete entry;
  CAbsCenterManager* c = pView->GetCenterManager();
  CMerch* m = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(k.m_StrKey, k.m_iParam1, m)) return nullptr;
  return m;
}

LRESULT CProfileHeader::ChooseMerch(CIoViewBase* pView, WPARAM wParam) {
  CMerch* m = OnChosen(pView, wParam);
  if (!m) return 0;
  pView->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  return 1;
}

void CProfileHeader::OnSpiritClosed(CIoViewBase* pView) { pView->SetKeySpiritOwner(false, 6); }

void CProfileHeader::InvalidateEdit() {
  if (m_Edit.m_hWnd) m_Edit.Invalidate();
}
