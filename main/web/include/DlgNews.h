// The news text reader: a modal dialog whose reader view lays out one item
// (header band, title, time, a rule, the body with a first-line indent, a
// second rule and the configured disclaimer) and scrolls it. UI thread only.
#pragma once

#include "DialogEx.h"
#include "GdiPlus.h"
#include "NewTextLable.h"
#include "ScrollView.h"

class CNewsShowView : public CScrollView {
  DECLARE_DYNCREATE(CNewsShowView)

 public:
  static constexpr UINT kIconId = 467;
  CNewsShowView();
  ~CNewsShowView() override;
  void OnInitialUpdate() override;
  void SetNews(const CString& StrTitle, const CString& StrTime, const CString& StrContent);
  int GetHeaderHeight() const { return m_iHeaderHeight; }
  CNewTextLable& GetLabel() { return m_Label; }
  CString m_StrHeader = u"资讯中心";
  // A PNG of the program's resources; null when there is none.
  static Gdiplus::Image* ImageFromResource(UINT nId);

 protected:
  void OnDraw(CDC* pDC) override;
  void PostNcDestroy() override { delete this; }
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnMouseWheel(UINT fFlags, short zDelta, CPoint pt);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  CNewTextLable m_Label;
  Gdiplus::Image* m_pIcon = nullptr;
  int m_iHeaderHeight = 0;
};

class CDlgNews : public CDialogEx {
 public:
  enum { IDD = 568, kEditId = 1536, kStaticId = 1537 };
  static constexpr UINT_PTR kFocusTimerId = 10001;
  explicit CDlgNews(CWnd* pParent = nullptr);
  void SetTitle(const CString& Str) { m_StrTitle = Str; }
  void SetContent(const CString& Str) { m_StrContent = Str; }
  void SetTime(const CString& Str) { m_StrTime = Str; }
  CNewsShowView* GetReader() const { return m_pView; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint() { ValidateRect(nullptr); }
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  CString m_StrTitle, m_StrTime, m_StrContent;
  CNewsShowView* m_pView = nullptr;
  UINT_PTR m_nFocusTimer = 0;
};
