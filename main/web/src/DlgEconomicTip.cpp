/*
 * Builds a popup that stacks one panel per economic event and offers it to the chart through an
 * IEconomicTipPort. MakeTip hands out a hidden tip; ShowEvents then creates child panels, gives
 * them text and icons and places them one below the other, while ClearEvents removes them and
 * restarts the stack at the top. A panel keeps its event as strings and images, shows the short
 * fields in seven statics and draws the title, icons and notes in OnPaint.
 */
#include "DlgEconomicTip.h"

#include <cstdlib>

#include "FontFactory.h"

// Colours are COLORREFs, 0x00BBGGRR: red for a value above zero, green for the rest. "0.8%" parses
// as 0.8 and is red; "-0.3", "0" and text that does not start with a number, such as "--", are
// green.
COLORREF EconomicValueColor(const CString& StrValue) {
  // the sign of the number ("0.8" is above zero), not its leading integer
  const std::string text = qtstr::ToUtf8(StrValue);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end != text.c_str() && v > 0 ? 0x0000FF : 0x528E27;
}

namespace {
CString Text936(const std::string& s) { return qtstr::FromUtf8(s); }

void MakeNoteFont(CFont& f) {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  const CString face = gFontFactory.GetExistFontName(u"Arial");
  // At most 31 characters are copied, so the zeroed lf keeps a terminator in the last of the 32
  // slots of lfFaceName.
  std::char_traits<char16_t>::copy(lf.lfFaceName, face.GetString(), std::min<size_t>(31, face.GetLength()));
  f.CreateFontIndirect(&lf);
}

Gdiplus::Image* LoadIcon(const CString& StrPath) {
  if (StrPath.IsEmpty()) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromFile(StrPath.GetString(), FALSE);
  // GDI+ returns an object even when the file can't be read, so the status has to be asked before
  // the image is used.
  if (p && p->GetLastStatus() != Gdiplus::Ok) {
    delete p;
    p = nullptr;
  }
  return p;
}

// Same order as the rows of place in OnInitDialog and as m_aStatics: index i means the same
// control in all three, so they must change together.
const UINT kStaticIds[7] = {1661, 1671, 1665, 1672, 1666, 1673, 1667};
}  // namespace

// ---- one event's panel ----

BEGIN_MESSAGE_MAP(CDlgEconomicData, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgEconomicData::CDlgEconomicData() : CDialog(IDD, nullptr) { m_brPanel.CreateSolidBrush(kPanelColor); }

CDlgEconomicData::~CDlgEconomicData() {
  delete m_pFlag;
  delete m_pImportance;
}

BOOL CDlgEconomicData::OnInitDialog() {
  CDialog::OnInitDialog();
  // the template's places in pixels (dialog units of the 8-point face: 6 x 13 per 4 x 8)
  const int place[7][4] = {{11, 3, 30, 11},  {47, 33, 20, 8},  {68, 30, 26, 13}, {100, 33, 20, 8},
                           {120, 30, 26, 13}, {150, 33, 20, 8}, {170, 30, 26, 13}};
  for (int i = 0; i < 7; ++i) {
    m_aStatics[i].SubclassDlgItem(kStaticIds[i], this);
    const int* d = place[i];
    // Multiplying before the integer division loses the least: {47, 33, 20, 8} becomes x 282 / 4 =
    // 70, y 429 / 8 = 53, width 30 and height 13.
    m_aStatics[i].MoveWindow(d[0] * 6 / 4, d[1] * 13 / 8, d[2] * 6 / 4, d[3] * 13 / 8);
    m_aStatics[i].SetBkColor(kPanelColor);
    m_aStatics[i].SetTitleColor1(RGB(0, 0, 0));
  }
  return TRUE;
}

// An unknown id gets the first static, so the reference is valid for any id.
CStaticEx& CDlgEconomicData::GetStatic(UINT nId) {
  for (int i = 0; i < 7; ++i)
    if (kStaticIds[i] == nId) return m_aStatics[i];
  return m_aStatics[0];
}

void CDlgEconomicData::SetEvent(const T_EconomicEvent& e) {
  auto set = [this](UINT id, const CString& text, COLORREF clr) {
    CStaticEx& s = GetStatic(id);
    s.SetTitleColor1(clr);
    s.SetTitleText1(text);
    if (s.m_hWnd) s.SetWindowText(text);
  };
  set(kTimeId, Text936(e.m_StrTime), RGB(0, 0, 0));
  m_StrTitle = Text936(e.m_StrContent);
  set(kPrevLabelId, u"前值: ", RGB(0, 0, 0));
  set(kExpectLabelId, u"预期: ", RGB(0, 0, 0));
  set(kActualLabelId, u"实际: ", RGB(0, 0, 0));
  const CString prev = Text936(e.m_StrLastValue), expect = Text936(e.m_StrPredictValue),
                actual = Text936(e.m_StrPublishValue);
  set(kPrevId, prev, EconomicValueColor(prev));
  set(kExpectId, expect, EconomicValueColor(expect));
  set(kActualId, actual, EconomicValueColor(actual));
  m_bBoth = e.m_bBoth;
  const CString bull = Text936(e.m_StrBullish), bear = Text936(e.m_StrBearish);
  // The first two characters become the coloured label and the rest the text beside it. OnPaint
  // draws no note for an empty label.
  if (!bull.IsEmpty()) m_StrBullishLabel = bull.Left(2), m_StrBullish = bull.Mid(2);
  if (!bear.IsEmpty()) m_StrBearishLabel = bear.Left(2), m_StrBearish = bear.Mid(2);
  m_StrOther = Text936(e.m_StrOther);
  if (m_hWnd) Invalidate();
}

void CDlgEconomicData::SetFlagImage(const CString& StrPath) {
  delete m_pFlag;
  m_pFlag = LoadIcon(StrPath);
}

void CDlgEconomicData::SetImportanceImage(const CString& StrPath) {
  delete m_pImportance;
  m_pImportance = LoadIcon(StrPath);
}

HBRUSH CDlgEconomicData::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  pDC->SetBkColor(kPanelColor);
  pDC->SetTextColor(RGB(0, 0, 0));
  return static_cast<HBRUSH>(m_brPanel.GetSafeHandle());
}

void CDlgEconomicData::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kPanelColor);
  {
    // The GDI+ object lives in its own block so that it is gone before plain GDI draws on the same
    // device context.
    Gdiplus::Graphics g(dc.GetSafeHdc());
    if (m_pFlag) g.DrawImage(m_pFlag, Gdiplus::Rect(10, 25, 50, 50));
    if (m_pImportance) g.DrawImage(m_pImportance, Gdiplus::Rect(15, 80, 42, 12));
  }
  CFont font;
  MakeNoteFont(font);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  if (!m_StrTitle.IsEmpty()) {
    dc.SetTextColor(RGB(0, 0, 0));
    const CSize ext = dc.GetTextExtent(m_StrTitle);
    // The title starts at x = 73 and wraps when it is wider than what is left of the panel. A line
    // height of 14 puts the wrapped block at y 22 to 50, room for two lines, and a single line at
    // 31 to 45.
    m_bTitleWrapped = ext.cx > rc.Width() - 73;
    if (m_bTitleWrapped) {
      CRect r(73, 50 - 2 * ext.cy, 73 + 270, 50);
      dc.DrawText(m_StrTitle, &r, DT_WORDBREAK | DT_VCENTER);
    } else {
      dc.TextOut(73, 45 - ext.cy, m_StrTitle);
    }
  }
  auto note = [&](const CString& label, const CString& text, int y, COLORREF fill, CRect& out) {
    const int lw = dc.GetTextExtent(label).cx, tw = dc.GetTextExtent(text).cx;
    out.SetRect(70, y, 70 + lw + 20, y + 22);
    dc.FillSolidRect(&out, fill);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect l = out;
    dc.DrawText(label, &l, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect t(lw + 90, y, lw + 90 + tw + 20, y + 22);
    dc.FillSolidRect(&t, RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  m_rcBullishLabel.SetRectEmpty();
  m_rcBearishLabel.SetRectEmpty();
  // With both notes the rows cover y 72 to 94 and 98 to 120, inside the 125 pixels ShowEvents
  // gives such a panel; a single note sits at 80 to 102 in 120 pixels.
  if (!m_StrBullishLabel.IsEmpty()) note(m_StrBullishLabel, m_StrBullish, m_bBoth ? 72 : 80, 0x0000FF, m_rcBullishLabel);
  if (!m_StrBearishLabel.IsEmpty())
    note(m_StrBearishLabel, m_StrBearish, m_bBoth ? 98 : 80, RGB(39, 142, 82), m_rcBearishLabel);
  if (!m_StrOther.IsEmpty()) {
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(70, 80, m_StrOther);
  }
  dc.SelectObject(old);
}

// ---- the tip ----

BEGIN_MESSAGE_MAP(CDlgEconomicTip, CDialog)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CDlgEconomicTip::CDlgEconomicTip() : CDialog(IDD, nullptr) {
  for (int i = 1; i <= 22; ++i) {
    CString key;
    key.Format(u"gbtb%02d", i);
    m_mapFlags[key] = u"./image/economic_icon/" + key + u".png";
  }
  for (const char16_t* k : {u"low", u"middle", u"high"})
    m_mapImportance[k] = CString(u"./image/economic_icon/") + k + u".png";
  m_aPanels.reserve(5);
}

CDlgEconomicTip::~CDlgEconomicTip() { ClearEvents(); }

void CDlgEconomicTip::ClearEvents() {
  for (CDlgEconomicData* p : m_aPanels)
    if (p->m_hWnd)
      p->DestroyWindow();  // the panel deletes itself with its window
    else
      delete p;
  m_aPanels.clear();
  m_iNextTop = 0;
}

void CDlgEconomicTip::ShowEvents(int iCount, const std::vector<T_EconomicEvent>& aEvents) {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int n = static_cast<int>(aEvents.size());
  // Takes the last iCount events, the last one on top: 5 events with iCount 3 give indexes 4, 3,
  // 2. A larger iCount stops at index 0.
  for (int i = n - 1; i >= 0 && i >= n - iCount; --i) {
    const T_EconomicEvent& e = aEvents[static_cast<size_t>(i)];
    auto* panel = new CDlgEconomicData;
    if (!panel->Create(CDlgEconomicData::IDD, this)) {
      delete panel;
      continue;
    }
    panel->SetEvent(e);
    const int h = e.m_bBoth ? 125 : 120;
    panel->MoveWindow(0, m_iNextTop, rc.Width(), h);
    // Advances only for a created panel, so a failed Create leaves no gap. Heights 125 and 120 put
    // the third panel at 245.
    m_iNextTop += h;
    // An unknown key yields an empty path, which LoadIcon turns into null, so the panel appears
    // without that icon.
    auto find = [](const std::map<CString, CString>& m, const std::string& key) {
      auto it = m.find(qtstr::FromUtf8(key));
      return it == m.end() ? CString() : it->second;
    };
    panel->SetFlagImage(find(m_mapFlags, e.m_StrCountry));
    panel->SetImportanceImage(find(m_mapImportance, e.m_StrImportance));
    panel->ShowWindow(SW_SHOW);
    m_aPanels.push_back(panel);
  }
}

void CDlgEconomicTip::OnMouseMove(UINT nFlags, CPoint pt) {
  if (!m_bTracking) {
    // Tracking is one-shot, so m_bTracking keeps it armed once per visit, until OnMouseLeave
    // clears the flag. The hover time is 1 millisecond. If arming fails, the flag stays 0 and the
    // next move tries again.
    TRACKMOUSEEVENT t{sizeof(t), TME_HOVER | TME_LEAVE, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&t) ? 1 : 0;
  }
  CDialog::OnMouseMove(nFlags, pt);
}

void CDlgEconomicTip::OnMouseHover(UINT nFlags, CPoint pt) {
  m_bHovering = 1;
  CDialog::OnMouseHover(nFlags, pt);
}

void CDlgEconomicTip::OnMouseLeave() {
  ShowWindow(SW_HIDE);
  m_bHovering = 0;
  m_bTracking = 0;
  CDialog::OnMouseLeave();
}

void CDlgEconomicTip::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // A tip without this flag belongs to its creator. This must remain the last statement, as the
  // object is gone afterwards.
  if (m_bOwnedByWindow) delete this;
}

namespace {
class CTrendTipPort : public IEconomicTipPort {
 public:
  // On success the tip belongs to its window, so the caller must not delete it; null means the
  // dialog could not be created.
  CWnd* MakeTip(CWnd* pChart) override {
    auto* tip = new CDlgEconomicTip;
    tip->MarkOwnedByWindow();
    if (!tip->Create(CDlgEconomicTip::IDD, pChart)) {
      delete tip;
      return nullptr;
    }
    tip->ShowWindow(SW_HIDE);
    return tip;
  }
  void ShowEvents(CWnd* pTip, int iCount, const std::vector<T_EconomicEvent>& aEvents) override {
    // A null pointer or a window of another type fails the cast and is ignored.
    if (auto* t = dynamic_cast<CDlgEconomicTip*>(pTip)) t->ShowEvents(iCount, aEvents);
  }
  void ClearEvents(CWnd* pTip) override {
    if (auto* t = dynamic_cast<CDlgEconomicTip*>(pTip)) t->ClearEvents();
  }
};
CTrendTipPort g_tipPort;
}  // namespace

void CDlgEconomicTip::InstallTrendPort() { SetEconomicTipPort(&g_tipPort); }
