// The suggested-position gauge ("建议仓位"): the position the formula "建议仓位"
// advises for the current merch over its day bars, shown as a 30 %, 50 % or
// 80 % gauge picture; nothing while the formula gives no value. Reserved to
// users with right 6.
//
// Threads: UI thread only.
#pragma once

#include "GdiPlus.h"
#include "IoViewBase.h"

struct T_IndexOutArray;

class CIoViewSuggestPosition : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewSuggestPosition)

 public:
  static constexpr int kRight = 6;
  // the day bars asked for: the formula looks back 20 days
  static constexpr int kDayBars = 120;
  enum E_Picture { EPNone = -1, EP30 = 0, EP50 = 1, EP80 = 2 };

  CIoViewSuggestPosition();
  ~CIoViewSuggestPosition() override;

  // The last valid "仓位" value of a result (0 when none).
  static float LastPosition(const T_IndexOutArray& Result);
  // The picture of a value: none for no value (0 or less).
  static E_Picture PictureFor(float fValue);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  bool IsAttendMerchData(CMerch*, DWORD uiDataKinds) override { return (uiDataKinds & 2u) != 0; }
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void RequestViewData() override;
  bool WantsPlugInResp() override { return true; }

  // ---- for tests ----
  void SetPicture(E_Picture e);
  E_Picture GetPicture() const { return m_eCurrent; }
  const CRect& GetPictureRect() const { return m_RectPicture; }
  void RecalcLayout();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  Gdiplus::Image* LoadPicture(const char16_t* pszFile, int iPercent);

  Gdiplus::Image* m_apPictures[3] = {};
  E_Picture m_eCurrent = EPNone;
  CRect m_RectPicture;
};
