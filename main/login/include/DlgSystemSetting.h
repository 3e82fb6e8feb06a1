// The style settings: a frame (template 153) with a tab control holding the
// face page (template 154), where the colours and fonts of a view are edited
// on working copies. Fonts and restores reach the face scheme at once, the
// colours on OK; each change posts 0x606, 0x607 or 0x608 (wParam the view)
// to the main frame, which applies the scheme to the views of the scope. UI
// thread; one modal run.
#pragma once

#include "AfxDialog.h"
#include "AfxCtrl.h"
#include "DialogEx.h"
#include "FaceScheme.h"
#include "StaticSetColor.h"
#include "TabSheet.h"

class CIoViewBase;

enum : UINT { IDD_SYSTEM_SETTING = 153, IDD_SYSTEM_FACE = 154 };
enum : UINT {
  UM_FaceFontsChanged = 0x606,   // lParam 0
  UM_FaceColorsApplied = 0x607,  // lParam 0
  UM_FaceRestored = 0x608,       // lParam 0 the view, 1 all views
};

class CDlgSystemFace : public CDialog {
 public:
  static constexpr int kSwatches = 20;
  // The swatches in label order ("1" to "20") and their colours.
  static const UINT kSwatchIds[kSwatches];
  static const COLORREF kSwatchColors[kSwatches];

  CDlgSystemFace();
  void SetIoView(CIoViewBase* pIoView) { m_pIoView = pIoView; }
  void Apply();
  int RestoreCurrentView() { return Restore(false); }
  int RestoreAllViews() { return Restore(true); }

  const COLORREF* GetColors() const { return m_aColors; }
  const CFontNode* GetFonts() const { return m_aFonts; }
  int GetScope() const { return m_iScope; }
  bool IsRestored() const { return m_bRestored; }
  const CRect& GetPreviewRect() const { return m_rcPreview; }
  // Whether the swatch in label position i shows its mark.
  bool IsSwatchMarked(int i) const { return m_abMarked[i]; }
  CStaticSetColor& Swatch(int i) { return m_aSwatches[i]; }

  // The handlers, named after what they answer.
  afx_msg void OnSelchangeColorList();
  afx_msg void OnSelchangeStyle();
  afx_msg LRESULT OnColorPicked(WPARAM wParam, LPARAM lParam);
  afx_msg void OnOtherColor();
  afx_msg void OnFont0() { ChangeFont(0); }
  afx_msg void OnFont1() { ChangeFont(1); }
  afx_msg void OnFont2() { ChangeFont(2); }
  afx_msg void OnFontRestore();
  afx_msg void OnApply() { Apply(); }

  CListBox m_ListColors;
  CComboBox m_ComboStyles;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int Restore(bool bAll);
  void ChangeFont(int iFont);
  void ReadScope();
  void WriteScope(int iScope);
  void PostToMainFrame(UINT uMsg, LPARAM lParam);
  void PickColor(COLORREF clr);
  void ClearMarks();
  void MarkSwatchesOf(COLORREF clr, bool bFirstOnly);
  void RepaintPreview();
  void DrawPreview(CDC& dc);

  CIoViewBase* m_pIoView = nullptr;
  int m_iScope = 0;
  COLORREF m_aColors[ESCCount] = {};
  COLORREF m_aOpeningColors[ESCCount] = {};
  CFontNode m_aFonts[ESFCount];
  bool m_bRestored = false;
  CRect m_rcPreview;
  CStaticSetColor m_aSwatches[kSwatches];
  bool m_abMarked[kSwatches] = {};
};

class CDlgSystemSetting : public CDialogEx {
 public:
  explicit CDlgSystemSetting(CWnd* pParent = nullptr);
  CDlgSystemFace m_DlgSystemFace;
  CTabSheet m_TabSheet;

  afx_msg void OnRestoreCurrentView();
  afx_msg void OnRestoreAllViews();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  CDlgSystemFace* SelectedPage();
};
