// The market radar's settings (dialog 533, "市场雷达设置") with its two
// pages: the watched conditions and their thresholds, the sound and the
// pop-up (dialog 531), and the watched merchs (dialog 532). The custom merch
// list is edited on a copy: additions, deletions and "清空" take effect on
// OK only. UI thread; one modal run.
#pragma once

#include <set>

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "MarketRadarCalc.h"
#include "TabCtrl.h"

// The pages are plain child dialogs (no skinned frame of their own).
class CDlgMarketRadarOption : public CDialog {
 public:
  enum : UINT { IDD = 531 };
  struct T_Bit {
    UINT nId;
    uint32_t uiBit;
  };
  static const T_Bit kBits[12];

  explicit CDlgMarketRadarOption(CWnd* pParent = nullptr);
  void SetParameter(const T_MarketRadarParameter& Param);
  // The controls into the parameters; false when an edit holds no number.
  bool TakeControls();
  void ShowControls();
  void ResetDefaults();
  T_MarketRadarParameter m_Param;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void EnableDependents();
};

class CDlgMarketRadarEtc : public CDialog {
 public:
  enum : UINT { IDD = 532, kIdList = 1048, kIdAdd = 1129, kIdDelete = 1130, kIdClear = 1131 };

  explicit CDlgMarketRadarEtc(CWnd* pParent = nullptr);
  void SetParameter(const T_MarketRadarCalcParam& Param);
  bool TakeControls();
  // The working copy of the custom merchs.
  const CArray<CMerch*, CMerch*>& GetMerchs() const { return m_aMerchs; }
  void AddMerchs(const std::vector<CMerch*>& aMerchs);
  void DeleteSelected();
  void Clear();
  // What OK commits: the custom list, and "MerchRange.dat" when it was emptied.
  void Commit();
  T_MarketRadarCalcParam m_Param;

  // The program's custom list (kept between openings).
  static CArray<CMerch*, CMerch*>& Shared();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void ShowList();
  void EnableList();
  CListCtrl m_List;
  CImageList m_Images;
  CArray<CMerch*, CMerch*> m_aMerchs;
  bool m_bCleared = false;
};

class CDlgMarketRadarSetting : public CDialogEx {
 public:
  enum : UINT { IDD = 533, kIdTabs = 1000 };

  explicit CDlgMarketRadarSetting(CWnd* pParent = nullptr);
  void SetParameter(const T_MarketRadarCalcParam& Param);
  CDlgMarketRadarOption& GetOption() { return m_Option; }
  CDlgMarketRadarEtc& GetEtc() { return m_Etc; }
  T_MarketRadarCalcParam m_Param;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CTabCtrl m_Tabs;
  CDlgMarketRadarOption m_Option;
  CDlgMarketRadarEtc m_Etc;
  bool m_bParamSet = false;
};
