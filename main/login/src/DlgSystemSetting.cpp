/*
 * The appearance settings: a tabbed frame holding one page that edits the colours and fonts of a
 * view. The page works on its own copies, m_aColors and m_aFonts, and its preview is drawn from
 * them. Colours reach the shared face scheme when the frame's OK calls Apply, whereas font changes
 * and restores go there at once. After each such write a message carrying the view pointer is
 * posted to the main frame. The page needs m_pIoView set before its window is created, or it stays
 * unfilled.
 */
#include "DlgSystemSetting.h"

#include "CommonDialogs.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "QintorApp.h"
#include "WinApp.h"

namespace {
constexpr UINT kRadioFirst = 1260, kRadioLast = 1264;

// Hands the scheme a local array of ESCCount values, so the page's own array is not passed out for
// writing.
void SetNowUseColors(CFaceScheme* pScheme, const COLORREF* pColors) {
  unsigned long colors[ESCCount];
  std::copy(pColors, pColors + ESCCount, colors);
  pScheme->SetNowUseColors(colors);
}

CString AppName() {
  CQintorApp* app = GetQintorApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}
}  // namespace

// clang-format off
const UINT CDlgSystemFace::kSwatchIds[kSwatches] = {
    1073, 1063, 1088, 1081, 1085, 1076, 1077, 1083, 1069, 1079,
    1075, 1078, 1066, 1080, 1055, 1071, 1086, 1087, 1089, 1082};
// Parallel to kSwatchIds: entry i is the colour of the control with id i, so both tables must be
// reordered together.
const COLORREF CDlgSystemFace::kSwatchColors[kSwatches] = {
    RGB(96, 96, 96),    RGB(255, 255, 0), RGB(135, 206, 255), RGB(173, 255, 47), RGB(255, 192, 203),
    RGB(170, 170, 170), RGB(16, 208, 208), RGB(30, 144, 255), RGB(80, 80, 208),  RGB(255, 0, 255),
    RGB(208, 208, 208), RGB(208, 208, 16), RGB(0, 0, 255),    RGB(95, 158, 160), RGB(208, 16, 16),
    RGB(0, 0, 0),       RGB(123, 14, 2),  RGB(0, 0, 128),     RGB(16, 208, 16),  RGB(104, 34, 139)};
// clang-format on

BEGIN_MESSAGE_MAP(CDlgSystemFace, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_LBN_SELCHANGE(1048, OnSelchangeColorList)
ON_CBN_SELCHANGE(1047, OnSelchangeStyle)
ON_MESSAGE(CStaticSetColor::kColorPicked, OnColorPicked)
ON_BN_CLICKED(1054, OnOtherColor)
ON_BN_CLICKED(1050, OnFont0)
ON_BN_CLICKED(1052, OnFont1)
ON_BN_CLICKED(1094, OnFont2)
ON_BN_CLICKED(1053, OnFontRestore)
ON_BN_CLICKED(1093, OnApply)
END_MESSAGE_MAP()

CDlgSystemFace::CDlgSystemFace() : CDialog(IDD_SYSTEM_FACE, nullptr) {}

BOOL CDlgSystemFace::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"154");
  if (CWnd* apply = GetDlgItem(1093)) apply->ShowWindow(SW_HIDE);  // hidden and disabled, as laid out
  m_ListColors.SubclassDlgItem(1048, this);
  m_ComboStyles.SubclassDlgItem(1047, this);
  for (int i = 0; i < kSwatches; ++i) m_aSwatches[i].SubclassDlgItem(kSwatchIds[i], this);
  CFaceScheme* scheme = CFaceScheme::Instance();
  // Without a view or a scheme the page still opens, with its controls attached but its lists
  // empty. The preview rectangle stays empty too, and OnPaint then skips the preview.
  if (!m_pIoView || !scheme) return TRUE;

  // The row number doubles as the index into m_aColors. InsertString keeps the given place even in
  // a sorted list box, where AddString would not.
  for (int i = 0; i < CFaceScheme::GetSysColorObjectCount(); ++i)
    if (const T_SysColorObject* o = CFaceScheme::GetSysColorObject(i))
      m_ListColors.InsertString(i, LgConvertTS(o->m_StrName));
  const auto& styles = scheme->GetStyleDataArray();
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) m_ComboStyles.AddString(LgConvertTS(styles[i].m_StrName));
  m_ComboStyles.SetCurSel(0);
  m_ListColors.SetCurSel(0);

  for (int i = 0; i < kSwatches; ++i) {
    m_aSwatches[i].SetColor(kSwatchColors[i]);
  }
  ClearMarks();
  for (int i = 0; i < ESCCount; ++i) m_aColors[i] = m_pIoView->GetIoViewColor(i);
  // This snapshot is what style row 0 brings back later.
  std::copy(std::begin(m_aColors), std::end(m_aColors), m_aOpeningColors);
  for (int i = 0; i < ESFCount; ++i) m_aFonts[i].SetFont(m_pIoView->GetIoViewFont(i));

  if (CWnd* group = GetDlgItem(1090)) {
    group->GetWindowRect(&m_rcPreview);
    ScreenToClient(&m_rcPreview);
    // Moves the top down 10 pixels so the preview leaves the group box's caption free.
    m_rcPreview.top += 10;
  }
  MarkSwatchesOf(m_aColors[0], true);
  WriteScope(scheme->m_iFaceEffectRange);
  return TRUE;
}

BOOL CDlgSystemFace::PreTranslateMessage(MSG* pMsg) {
  // Swallowed so that Return does not trigger a default button while the page is in use.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

// The base is not called, since its EndDialog would hide the page inside a frame that is still
// open.
void CDlgSystemFace::OnCancel() {
  // Escape goes to the settings frame, which closes as Cancel
  if (CWnd* top = GetTopLevelParent(); top && top != this) top->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

HBRUSH CDlgSystemFace::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Windows sends this code for radio buttons and group boxes as well as static text, so the
  // colour request reaches those too.
  if (nCtlColor == CTLCOLOR_STATIC) pDC->SetTextColor(RGB(0, 0, 255));
  return hbr;
}

// The scope is the checked radio's offset from the first one: 1262 gives 2. With none checked it
// is 0.
void CDlgSystemFace::ReadScope() {
  m_iScope = 0;
  for (UINT id = kRadioFirst; id <= kRadioLast; ++id)
    if (IsDlgButtonChecked(id)) m_iScope = static_cast<int>(id - kRadioFirst);
}

void CDlgSystemFace::WriteScope(int iScope) {
  // Values outside 0 to 4 become 0, so the id computed below always names one of the five radios.
  m_iScope = iScope >= 0 && iScope <= 4 ? iScope : 0;
  CheckRadioButton(kRadioFirst, kRadioLast, kRadioFirst + m_iScope);
}

// The message is posted, so it is handled after the caller has returned; the view behind the
// pointer must still exist by then.
void CDlgSystemFace::PostToMainFrame(UINT uMsg, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  if (main && ::IsWindow(main->GetSafeHwnd())) main->PostMessage(uMsg, reinterpret_cast<WPARAM>(m_pIoView), lParam);
}

void CDlgSystemFace::ClearMarks() {
  for (int i = 0; i < kSwatches; ++i) {
    m_aSwatches[i].SetDefaultText();
    m_abMarked[i] = false;
  }
}

// Marks the swatches whose colour equals clr; a colour outside the palette marks none. The twenty
// palette colours all differ, so bFirstOnly changes the result only if a duplicate is added.
void CDlgSystemFace::MarkSwatchesOf(COLORREF clr, bool bFirstOnly) {
  for (int i = 0; i < kSwatches; ++i)
    if (kSwatchColors[i] == clr) {
      m_aSwatches[i].SetText(kSwatchColors[i]);
      m_abMarked[i] = true;
      if (bFirstOnly) return;
    }
}

void CDlgSystemFace::OnSelchangeColorList() {
  ClearMarks();
  const int sel = m_ListColors.GetCurSel();
  if (sel >= 0 && sel < ESCCount) MarkSwatchesOf(m_aColors[sel], false);
}

// Changes just the page's copy of the selected entry; with no row selected the colour is dropped.
// The marks are cleared and stay off until a list row or style is chosen.
void CDlgSystemFace::PickColor(COLORREF clr) {
  ClearMarks();
  const int sel = m_ListColors.GetCurSel();
  if (sel >= 0 && sel < ESCCount) m_aColors[sel] = clr;
  RepaintPreview();
}

LRESULT CDlgSystemFace::OnColorPicked(WPARAM wParam, LPARAM) {
  // The swatch sends its colour in WPARAM.
  PickColor(static_cast<COLORREF>(wParam));
  return 1;
}

void CDlgSystemFace::OnOtherColor() {
  CColorDialog dlg(0, 0, this);
  if (dlg.DoModal() == IDOK) PickColor(dlg.GetColor());
}

void CDlgSystemFace::OnSelchangeStyle() {
  m_ListColors.SetCurSel(0);
  const int style = m_ComboStyles.GetCurSel();
  // Row 0 stands for the colours the page opened with, whatever the scheme's first style contains.
  // Other rows load from the scheme, and a failed lookup leaves the colours as they were.
  if (style == 0) {
    std::copy(std::begin(m_aOpeningColors), std::end(m_aOpeningColors), m_aColors);
  } else if (CFaceScheme* scheme = CFaceScheme::Instance()) {
    CFaceScheme::T_StyleData data;
    if (style > 0 && scheme->GetStyleData(style, data))
      std::copy(std::begin(data.m_aColors), std::end(data.m_aColors), m_aColors);
  }
  RepaintPreview();
  // Called by hand because SetCurSel sends no selection notice, and the marks must follow the new
  // colours.
  OnSelchangeColorList();
}

// An accepted font is written to the scheme and announced immediately, so cancelling the settings
// frame later does not undo it. iFont indexes m_aFonts and must lie below ESFCount.
void CDlgSystemFace::ChangeFont(int iFont) {
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (!m_pIoView || !scheme) return;
  LOGFONTW lf = m_aFonts[iFont].m_stLogfont;
  CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  if (dlg.DoModal() == IDOK) {
    // The radios are read at this moment, so the font is applied with the scope now on screen.
    ReadScope();
    dlg.GetCurrentFont(&lf);
    m_aFonts[iFont].SetFont(&lf);
    scheme->SetNowUseFonts(m_aFonts);
    scheme->m_iFaceEffectRange = scheme->m_iFaceEffectRangeSave = m_iScope;
    PostToMainFrame(UM_FaceFontsChanged, 0);
  }
  RepaintPreview();
}

void CDlgSystemFace::OnFontRestore() {
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (!m_pIoView || !scheme) return;
  if (LgMessageBox(LgConvertTS(u"是否恢复默认字体?"), AppName(), MB_YESNO) != IDYES) return;
  // Must come before the loop, which reads the fonts back from the scheme.
  scheme->InitFontsAsDefault();
  for (int i = 0; i < ESFCount; ++i) m_aFonts[i].SetFont(scheme->GetSysFont(E_SysFont(i)));
  scheme->SetNowUseFonts(m_aFonts);
  scheme->m_iFaceEffectRange = scheme->m_iFaceEffectRangeSave = m_iScope;
  PostToMainFrame(UM_FaceFontsChanged, 0);
  RepaintPreview();
}

// Does nothing after an accepted Restore, which has already written to the scheme and told the
// main frame.
void CDlgSystemFace::Apply() {
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (m_bRestored || !m_pIoView || !scheme) return;
  ReadScope();
  SetNowUseColors(scheme, m_aColors);
  scheme->m_iFaceEffectRange = scheme->m_iFaceEffectRangeSave = m_iScope;
  PostToMainFrame(UM_FaceColorsApplied, 0);
}

// Returns 1 when the user agreed and 0 otherwise. bAll selects the question and travels as LPARAM;
// the fonts, colours and scope 0 stored in the scheme are the same either way.
int CDlgSystemFace::Restore(bool bAll) {
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (!m_pIoView || !scheme) return 0;
  const char16_t* question = bAll ? u"是否要恢复全部视图为默认设置?" : u"是否要恢复当前视图为默认设置?";
  if (LgMessageBox(LgConvertTS(question), AppName(), MB_YESNO) != IDYES) {
    // A refusal also clears the mark of an earlier restore, so a later Apply takes effect again.
    m_bRestored = false;
    return 0;
  }
  for (int i = 0; i < ESFCount; ++i) m_aFonts[i].SetFont(scheme->GetSysFont(E_SysFont(i)));
  for (int i = 0; i < ESCCount; ++i) m_aColors[i] = scheme->GetSysColor(E_SysColor(i));
  scheme->SetNowUseFonts(m_aFonts);
  SetNowUseColors(scheme, m_aColors);
  scheme->m_iFaceEffectRange = scheme->m_iFaceEffectRangeSave = 0;
  PostToMainFrame(UM_FaceRestored, bAll ? 1 : 0);
  RepaintPreview();
  m_bRestored = true;
  return 1;
}

void CDlgSystemFace::RepaintPreview() {
  if (!::IsWindow(m_hWnd)) return;
  // Just the preview area is invalidated, and UpdateWindow paints it at once instead of waiting
  // for the queue to empty.
  InvalidateRect(&m_rcPreview, TRUE);
  UpdateWindow();
}

void CDlgSystemFace::OnPaint() {
  CPaintDC dc(this);
  if (m_pIoView && !m_rcPreview.IsRectEmpty()) DrawPreview(dc);
}

// Draws a miniature chart and quote table from the page's unsaved colours and fonts. Offsets are
// fixed pixels: the last table line lies at 4 + 116 + 4 * 23 = 212 below the top of the rectangle,
// so a lower group box would be overdrawn.
void CDlgSystemFace::DrawPreview(CDC& dc) {
  const CRect& r = m_rcPreview;
  auto color = [this](int i) { return m_aColors[i]; };
  dc.FillSolidRect(&r, color(ESCBackground));
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  auto line = [&dc](COLORREF clr, int x1, int y1, int x2, int y2) {
    // Pen and font are locals of these helpers, so the previous object is selected back before
    // they are destroyed.
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
  };
  auto text = [&dc, this](const CString& s, int iFont, COLORREF clr, CRect rc, UINT fmt) {
    CFont font;
    font.CreateFontIndirect(&m_aFonts[iFont].m_stLogfont);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(clr);
    dc.DrawText(s, &rc, fmt | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
  };
  const int left = r.left + 6, top = r.top + 4;
  // the axis frame and the price label
  line(color(ESCChartAxisLine), left + 30, top, left + 30, top + 40);
  for (int k = 0; k < 3; ++k) line(color(ESCChartAxisLine), left + 30, top + 2 + k * 18, r.right - 4, top + 2 + k * 18);
  text(u"88.88", 1, color(ESCText), CRect(left - 4, top, left + 30, top + 14), DT_LEFT | DT_TOP);
  // four rising candles, four falling ones below and between them, the keep line across
  auto candle = [&](COLORREF clr, int x, int y, int h) {
    // The wick runs through the middle of the 7-pixel body, x + 3, and reaches 3 pixels beyond it
    // at both ends.
    line(clr, x + 3, y - 3, x + 3, y + h + 3);
    dc.FillSolidRect(x, y, 7, h, clr);
  };
  // Rising candles start at left + 36, 60, 84 and 108, falling ones at left + 48, 72, 96 and 120,
  // so they alternate.
  for (int k = 0; k < 4; ++k) candle(color(ESCKLineRise), left + 36 + k * 24, top + 6 + k * 2, 12);
  for (int k = 0; k < 4; ++k) candle(color(ESCKLineFall), left + 48 + k * 24, top + 24 + k * 2, 10);
  line(color(ESCKLineKeep), left + 32, top + 22, r.right - 6, top + 22);
  // the sixteen indicator lines, stacked 4 pixels apart
  for (int k = 0; k < 16; ++k) {
    const int y = top + 48 + k * 4;
    // Relies on sixteen consecutive colour indices from ESCGuideLine1 on. The last line lies at
    // top + 48 + 15 * 4 = top + 108, 8 above the table.
    CPen pen(PS_SOLID, 1, color(ESCGuideLine1 + k));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(left + 32, y);
    // Toggling up makes a zigzag: the first step ends 3 pixels higher, the next returns to y.
    for (int x = left + 32, up = 0; x < r.right - 10; x += 8, up ^= 1) dc.LineTo(x + 8, y - (up ? 0 : 3));
    dc.SelectObject(old);
  }
  // the small table
  const int tableTop = top + 116, step = 23;
  for (int k = 0; k < 5; ++k) line(color(ESCGridLine), left, tableTop + k * step, r.right - 6, tableTop + k * step);
  // Three equal columns between 6-pixel margins. A rectangle 312 wide gives 100 each, so c1 is
  // left + 100 and c2 is left + 200.
  const int c1 = left + (r.Width() - 12) / 3, c2 = left + 2 * (r.Width() - 12) / 3;
  // The uprights start one row down, leaving the first row as a single cell for the title.
  for (int x : {left, c1, c2, r.right - 6}) line(color(ESCGridLine), x, tableTop + step, x, tableTop + 4 * step);
  text(u"0000 TEST", 2, color(ESCVolume), CRect(left + 2, tableTop, r.right - 6, tableTop + step),
       DT_LEFT | DT_VCENTER);
  struct Row {
    const char16_t *key, *word, *price, *percent;
    int color;
  };
  const Row rows[] = {{u"DlgSetupSysFaceCheme_608_0", u"上涨字", u"99.99", u"99.99%", ESCRise},
                      {u"DlgSetupSysFaceCheme_615_0", u"平盘字", u"66.66", u"66.66%", ESCKeep},
                      {u"DlgSetupSysFaceCheme_622_0", u"下跌字", u"33.33", u"33.33%", ESCFall}};
  for (int k = 0; k < 3; ++k) {
    const int y = tableTop + (k + 1) * step;
    const COLORREF clr = color(rows[k].color);
    text(LgTranslateText(rows[k].key, rows[k].word), 0, clr, CRect(left + 2, y, c1, y + step), DT_LEFT | DT_VCENTER);
    text(rows[k].price, 0, clr, CRect(c1 + 2, y, c2, y + step), DT_LEFT | DT_VCENTER);
    text(rows[k].percent, 0, clr, CRect(c2 + 2, y, r.right - 6, y + step), DT_LEFT | DT_VCENTER);
  }
  dc.SetBkMode(oldMode);
}

// ---- the settings frame ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSystemSetting, CDialogEx)
ON_BN_CLICKED(1682, OnRestoreCurrentView)
ON_BN_CLICKED(1683, OnRestoreAllViews)
END_MESSAGE_MAP()

CDlgSystemSetting::CDlgSystemSetting(CWnd* pParent) : CDialogEx(IDD_SYSTEM_SETTING, pParent) {}

void CDlgSystemSetting::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, 1000, m_TabSheet); }

BOOL CDlgSystemSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"153");
  if (CWinApp* app = AfxGetApp()) {
    HICON icon = app->LoadIcon(128);
    if (icon) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  static CString s_title;
  // Static, so the text outlives this call should the tab sheet hold on to its pointer.
  s_title = LgConvertTS(u"外观");
  m_TabSheet.AddPage(s_title, &m_DlgSystemFace, IDD_SYSTEM_FACE);
  m_TabSheet.Show();
  return TRUE;
}

CDlgSystemFace* CDlgSystemSetting::SelectedPage() {
  int sel = m_TabSheet.GetCurSel();
  // With no tab selected the first page is taken. The cast gives null for a page of another type,
  // which callers test for.
  return dynamic_cast<CDlgSystemFace*>(m_TabSheet.GetPage(sel < 0 ? 0 : sel));
}

void CDlgSystemSetting::OnOK() {
  // Runs before the base ends the dialog, because Apply reads the scope from the page's radio
  // buttons.
  if (CDlgSystemFace* page = SelectedPage()) page->Apply();
  CDialogEx::OnOK();
}

void CDlgSystemSetting::OnRestoreCurrentView() {
  if (CDlgSystemFace* page = SelectedPage()) page->RestoreCurrentView();
}

void CDlgSystemSetting::OnRestoreAllViews() {
  if (CDlgSystemFace* page = SelectedPage()) page->RestoreAllViews();
}
