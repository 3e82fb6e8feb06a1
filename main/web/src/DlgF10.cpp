/*
 * Runs a window that shows news text for one merch, with tabs for the items on offer. A request
 * for index 2 fetches the item tree; its answer makes OnF10Answer request the first item, whose
 * answer fills the edit control. ParseF10Text decodes both, and DrawContent repaints from m_aTree
 * and m_Content and records the rectangles that Click tests. m_iForce gates repeat requests: it
 * drops to 0 when one is sent and returns to 1 on an answer, a timeout or a change of connection.
 * The window must be made with new, since it deletes itself when destroyed.
 */
#include "DlgF10.h"

#include "AbsCenterManager.h"
#include "HotKey.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiNewsBase.h"
#include "NewMenu.h"
#include "QintorDoc.h"

namespace {

constexpr char16_t kSep = 0x0001;

// An empty string passes, so callers test for it themselves; a sign does not, so "-5" is no number
// here.
bool AllDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

// The value of a digit string, no more than `cap` (a server may send any
// number of digits).
long long DigitsValue(const CString& s, long long cap) {
  long long v = 0;
  for (int i = 0; i < s.GetLength(); ++i) {
    // Checking after each digit keeps v small enough for the next multiplication: with cap 100,
    // "2507" goes 2, 25, 250 and returns 100 without reading the 7.
    v = v * 10 + (s[i] - u'0');
    if (v >= cap) return cap;
  }
  return v;
}

// An integer field: digits only (empty reads 0); anything else leaves it.
void IntField(int32_t& field, const CString& v) {
  if (v.IsEmpty()) {
    field = 0;
  } else if (AllDigits(v)) {
    field = static_cast<int32_t>(DigitsValue(v, INT32_MAX));
  }
}

// False means an unknown name; a known name with an unusable value still returns true.
// IsNormalName relies on this to test a name against a throwaway node.
bool SetNormal(T_NewsNode& n, const CString& name, const CString& v) {
  if (name == u"InfoIndex") IntField(n.m_iInfoIndex, v);
  else if (name == u"DataType") IntField(n.m_iDataType, v);
  else if (name == u"InfoType") IntField(n.m_iInfoType, v);
  else if (name == u"ChildDataType") IntField(n.m_iChildDataType, v);
  else if (name == u"Content") n.m_StrContent = v;
  else if (name == u"UpdateTime") n.m_StrUpdateTime = v;
  else if (name == u"CRC32") n.m_StrCRC32 = v;
  else return false;
  return true;
}

bool IsSpecialName(const CString& n) {
  // These names must match the branches of SetSpecial, which silently skips any other.
  return n == u"InfoIndex" || n == u"BeginPos" || n == u"TotalCount" || n == u"Market" || n == u"Code";
}

bool IsNormalName(const CString& n) {
  T_NewsNode probe;
  return SetNormal(probe, n, CString());
}

void SetSpecial(T_F10Head& h, const CString& name, const CString& v) {
  // The m_bHas flags record which fields the answer carried, so OnF10Answer compares only those.
  if (name == u"InfoIndex") IntField(h.m_iInfoIndex, v), h.m_bHasIndex = true;
  else if (name == u"BeginPos") IntField(h.m_iBeginPos, v);
  else if (name == u"TotalCount") IntField(h.m_iTotalCount, v);
  else if (name == u"Market") IntField(h.m_iMarket, v), h.m_bHasMarket = true;
  else if (name == u"Code") h.m_StrCode = v, h.m_bHasCode = true;
}

}  // namespace

// Every token ends with kSep, the last one too. The order is the counts S, R and N, then S special
// names, N normal names, S special values and R rows of N values. Written with | for kSep,
// "1|2|1|Code|Content|X1|A|B|" gives Code X1 and two rows, A and B. Returns 1, or 0 with StrError
// set; the outputs may then be partly filled.
int ParseF10Text(const CString& StrText, int iCurrentIndex, T_F10Head& Head, CArray<T_NewsNode, T_NewsNode&>& aTree,
                 T_NewsNode& Content, CString& StrError) {
  StrError.Empty();
  if (StrText.IsEmpty()) {
    StrError = u"传入字符串长度错误";
    return 0;
  }
  int pos = 0;
  const int len = StrText.GetLength();
  // the next token (dynamic: any length); false when no separator ends it
  auto next = [&](CString& out) {
    const int end = StrText.Find(kSep, pos);
    if (end < 0) return false;
    out = StrText.Mid(pos, end - pos);
    pos = end + 1;
    return true;
  };
  auto rest = [&] { return StrText.Mid(pos); };
  long long counts[3] = {0, 0, 0};
  for (int i = 0; i < 3 && pos < len; ++i) {
    CString t;
    if (!next(t)) {
      StrError.Format(u"在当前字符串 %s 中找不到分隔符", rest().GetString());
      return 0;
    }
    if (t.IsEmpty() || !AllDigits(t)) {
      StrError.Format(u"字符串 %s 应该是纯数字字符串", t.GetString());
      return 0;
    }
    counts[i] = DigitsValue(t, len);  // no more fields than units
  }
  const int S = int(counts[0]), R = int(counts[1]), N = int(counts[2]);
  std::map<long, CString> special, normal;
  for (int i = 0; i < S; ++i) {
    CString t;
    if (!next(t)) {
      StrError.Format(u"解析特殊字段名: 在当前字符串 %s 中找不到分隔符", rest().GetString());
      return 0;
    }
    if (!IsSpecialName(t)) {
      StrError.Format(u"非法的特殊字段名: %s", t.GetString());
      return 0;
    }
    special[i] = t;
  }
  for (int i = 0; i < N; ++i) {
    CString t;
    if (!next(t)) {
      StrError.Format(u"解析普通字段名: 在当前字符串 %s 中找不到分隔符", rest().GetString());
      return 0;
    }
    if (!IsNormalName(t)) {
      StrError.Format(u"非法的普通字段名: %s", t.GetString());
      return 0;
    }
    normal[i] = t;
  }
  for (int i = 0; i < S; ++i) {
    CString t;
    if (!next(t)) {
      StrError.Format(u"解析特殊字段值: 在当前字符串 %s 中找不到分隔符", rest().GetString());
      return 0;
    }
    SetSpecial(Head, special[i], t);
  }
  // Index 2 is the item tree, where a row becomes a node of its own. For any other index the rows
  // write into the same Content, so a later row overwrites an earlier one.
  const bool tree = iCurrentIndex == 2;
  if (tree) aTree.RemoveAll();
  for (int r = 0; r < R; ++r) {
    T_NewsNode fresh;
    T_NewsNode& node = tree ? fresh : Content;
    for (int k = 0; k < N; ++k) {
      CString t;
      if (!next(t)) {
        StrError.Format(u"解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列", rest().GetString(), r, k);
        return 0;
      }
      SetNormal(node, normal[k], t);
    }
    if (tree) aTree.Add(fresh);
  }
  return 1;
}

BEGIN_MESSAGE_MAP(CDlgF10, CDialogEx)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(0x600, OnKeySpiritResult)
END_MESSAGE_MAP()

CDlgF10::CDlgF10(CIoViewBase* pOwner, CMerch* pMerch, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_pOwnerView(pOwner) {
  CQintorDoc* doc = GetAppDocument();
  m_pCenter = doc ? doc->m_pAbsCenterManager : nullptr;
}

CDlgF10::~CDlgF10() {
  if (m_bListening && m_pCenter) m_pCenter->RemoveViewNewsListner(this);
}

BOOL CDlgF10::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  m_wndEdit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, rc, this,
                   kEditId);
  LOGFONTW lf{};
  lf.lfHeight = -14;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  lf.lfOutPrecision = 1;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 1;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  m_font.CreateFontIndirect(&lf);
  m_wndEdit.SetFont(&m_font);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = 0x00C0C0;
  m_wndEdit.SetDefaultCharFormat(cf);
  m_wndEdit.SendMessage(EM_SETBKGNDCOLOR, 0, 0);
  // The constructor has already stored this merch, so without the force RequestF10 could take the
  // first request for a repeat and refuse it.
  if (m_pOwnerView && m_pMerch) SetMerch(m_pMerch, true);
  FitToMainFrame();
  if (m_pCenter) {
    m_pCenter->AddViewNewsListner(this);
    m_bListening = true;
  }
  CenterWindow();
  return TRUE;
}

int CDlgF10::RequestF10(CMerch* pMerch, int iIndex) {
  if (!pMerch || !m_pCenter || m_bDisconnected) return 0;
  // Without m_iForce a request for the merch already held is refused, whatever the index. This
  // blocks a second pick while an answer is awaited, though another merch still gets through.
  if (!m_iForce && pMerch == m_pMerch) return 0;
  m_iForce = 0;
  m_iCurrentIndex = iIndex;
  m_pAskedMerch = pMerch;
  CMmiNewsReqF10 req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_iInfoIndex = iIndex;
  req.m_iBeginPos = 0;
  req.m_iCount = iIndex == 2 ? 100 : 100000;
  m_pCenter->RequestNews(&req, -1);
  // an answer that never comes must not block every later pick
  if (m_hWnd) SetTimer(kAnswerTimerId, kAnswerTimeout, nullptr);
  return 1;
}

void CDlgF10::SetMerch(CMerch* pMerch, bool bForced) {
  if (!pMerch || (!bForced && pMerch == m_pMerch)) return;
  m_Content.Reset();
  if (bForced) m_iForce = 1;
  if (!RequestF10(pMerch, 2)) return;
  // Stored only after the request: RequestF10 compares with m_pMerch, and a new merch stored
  // earlier would look like a repeat. If the request is refused, the old merch stays.
  m_pMerch = pMerch;
  if (m_pOwnerView && m_pCenter)
    if (CMainFrame* frame = CMainFrame::GetInstance()) frame->OnViewMerchChanged(m_pOwnerView, pMerch, nullptr);
  if (m_hWnd) Invalidate(FALSE);
}

void CDlgF10::SelectNode(int iIndex) {
  for (INT_PTR i = 0; i < m_aTree.GetSize(); ++i)
    if (m_aTree[i].m_iInfoIndex == iIndex && iIndex != m_iCurrentIndex) {
      RequestF10(m_pMerch, iIndex);
      return;
    }
}

void CDlgF10::OnNewsResponse(int, const CMmiNewsBase* pResp, CMerch*) {
  if (pResp && pResp->m_eNewsType == ENTRespF10)
    OnF10Answer(static_cast<const CMmiNewsRespF10*>(pResp)->m_StrContent);
}

void CDlgF10::OnF10Answer(const CString& StrText) {
  // Set before the follow-up request below, which asks for the same merch and would be refused
  // otherwise.
  m_iForce = 1;
  if (m_hWnd) KillTimer(kAnswerTimerId);
  T_F10Head head;
  CArray<T_NewsNode, T_NewsNode&> tree;
  // Parsing works on copies, so an answer that fails the match leaves the tree and the content
  // untouched.
  tree.Copy(m_aTree);
  T_NewsNode content = m_Content;
  CString error;
  const int ok = ParseF10Text(StrText, m_iCurrentIndex, head, tree, content, error);
  // only the answer to the request in flight: a late one of another merch or item is dropped
  const CMerch* asked = m_pAskedMerch ? m_pAskedMerch : m_pMerch;
  // A field the answer did not carry counts as a match. With item 7 requested, an answer marked
  // InfoIndex 2 is dropped.
  const bool matches = asked && (!head.m_bHasMarket || head.m_iMarket == asked->m_iMarketId) &&
                       (!head.m_bHasCode || head.m_StrCode == asked->m_StrMerchCode) &&
                       (!head.m_bHasIndex || head.m_iInfoIndex == m_iCurrentIndex);
  m_StrLastError = error;
  if (!matches) return;
  m_Head = head;
  m_aTree.Copy(tree);
  m_Content = content;
  // The tree is followed at once by its first item. The call moves m_iCurrentIndex to that item,
  // so the next answer is parsed and matched for it.
  if (ok && m_iCurrentIndex == 2 && !m_aTree.IsEmpty()) RequestF10(m_pMerch, m_aTree[0].m_iInfoIndex);
  DrawContent();
}

void CDlgF10::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kAnswerTimerId) {
    KillTimer(kAnswerTimerId);
    m_iForce = 1;  // the lost answer frees the merch
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

void CDlgF10::OnNewsServerDisconnected() {
  m_bDisconnected = 1;
  m_iForce = 1;
  // The text must go, because DrawContent would prefer it to the connection notice.
  m_Content.Reset();
  DrawContent();
}

void CDlgF10::OnNewsServerReconnected() {
  // The flag is cleared and the gate opened before the call, which would otherwise return without
  // sending.
  m_bDisconnected = 0;
  m_iForce = 1;
  RequestF10(m_pMerch, m_iCurrentIndex);
}

void CDlgF10::GetPrevNextMerch(CMerch*& pPrev, CMerch*& pNext) {
  pPrev = pNext = nullptr;
  if (!m_pMerch || !m_pOwnerView || !m_pCenter) return;
  m_pCenter->GetMerchManager().FindPrevMerch(m_pMerch, pPrev);
  m_pCenter->GetMerchManager().FindNextMerch(m_pMerch, pNext);
}

void CDlgF10::FitToMainFrame() {
  if (!m_bFitToFrame || !m_hWnd) return;
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !frame->m_hWnd) return;
  CRect rc;
  frame->GetWindowRect(&rc);
  MoveWindow(&rc);
  Invalidate();
}

void CDlgF10::DrawContent() {
  if (!m_hWnd || !m_wndEdit.m_hWnd) return;
  if (!m_pMerch) {
    m_wndEdit.SetWindowText(u"请选择商品.");
    return;
  }
  CString text;
  // Later lines win: item text beats the connection notice, which beats the no-data notice.
  if (m_aTree.IsEmpty()) text = u"暂无资料.";
  if (m_bDisconnected) text = u"与资讯服务器连接中断, 重连中...";
  if (!m_Content.m_StrContent.IsEmpty()) text = m_Content.m_StrContent;
  CString now;
  m_wndEdit.GetWindowText(now);
  // Setting the same text again would reset the edit's scroll position at each repaint.
  if (now != text) m_wndEdit.SetWindowText(text);

  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* oldFont = mem.SelectObject(GetFont());
  mem.FillSolidRect(&client, RGB(0, 0, 0));
  mem.SetBkMode(TRANSPARENT);
  const CSize probe = mem.GetTextExtent(CString(u"一二三四↑"));
  const int W = probe.cx + 5, H = probe.cy + 20;
  m_iTabWidth = W;
  const CRect row1(client.left, client.top + 3, client.right, client.top + 3 + H);
  const CRect row2(client.left, client.top + H + 6, client.right, client.top + H + 6 + H);
  CPen border(PS_SOLID, 1, RGB(192, 0, 0));
  CPen* oldPen = mem.SelectObject(&border);
  CGdiObject* oldBrush = mem.SelectStockObject(NULL_BRUSH);
  auto box = [&](const CRect& r, const CString& s, UINT fmt, COLORREF clr) {
    mem.Rectangle(&r);
    mem.SetTextColor(clr);
    CRect t = r;
    mem.DrawText(s, &t, fmt);
  };
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE, right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  const CString name = m_pMerch->m_StrMerchName, code = m_pMerch->m_StrMerchCode;
  CRect rName(client.left + 3, row1.top, client.left + 3 + mem.GetTextExtent(name).cx + 5, row1.bottom);
  CRect rCode(client.left + 3, row2.top, client.left + 3 + mem.GetTextExtent(code).cx + 5, row2.bottom);
  box(rName, name, centred, 0xC0C0C0);
  box(rCode, code, centred, 0xC0C0C0);
  CMerch *prev = nullptr, *next = nullptr;
  GetPrevNextMerch(prev, next);
  const CString sPrev = prev ? prev->m_StrMerchName + u"↑" : CString();
  const CString sNext = next ? next->m_StrMerchName + u"↓" : CString();
  m_rcPrev.SetRect(client.right - 3 - mem.GetTextExtent(sPrev).cx - 5, row1.top, client.right - 3, row1.bottom);
  m_rcNext.SetRect(client.right - 3 - mem.GetTextExtent(sNext).cx - 5, row2.top, client.right - 3, row2.bottom);
  box(m_rcPrev, sPrev, right, 0xC0C0C0);
  box(m_rcNext, sNext, right, 0xC0C0C0);
  const int count = static_cast<int>(m_aTree.GetSize());
  // A is the width left for tabs and P, below, how many fit in one row. With W = 70 and a client
  // width of 712, A is 560 and P is 8. Five items all fit: U = 3 go in the upper row, 2 in the
  // lower, and M = 175 centres them. Twenty do not: items 0 to 14 are drawn and the 16th slot
  // holds the menu tab.
  const int A = client.Width() - 12 - 2 * W;
  m_bMoreShown = 0;
  for (INT_PTR i = 0; i < m_aTree.GetSize(); ++i) m_aTree[i].m_rect.SetRect(-1, -1, -1, -1);  // none stale
  if (count > 0 && A >= W) {
    const int P = A / W;
    const bool all = 2 * P >= count;
    const int U = all ? (count + 1) / 2 : P;
    const int M = (A - U * W) / 2;
    const int x0 = rName.right + M + 3;
    if (!all) {
      m_bMoreShown = 1;
      m_Anchor.Reset();
    }
    const int shownSlots = all ? count : 2 * P - 1;
    bool currentShown = false;
    for (int i = 0; i < shownSlots; ++i) {
      const CRect& row = i < U ? row1 : row2;
      const int col = i < U ? i : i - U;
      CRect r(x0 + col * W, row.top, x0 + (col + 1) * W, row.bottom);
      T_NewsNode& n = m_aTree[i];
      n.m_rect = r;
      const bool cur = n.m_iInfoIndex == m_iCurrentIndex;
      currentShown |= cur;
      box(r, n.m_StrContent, centred, cur ? 0xFFFF54 : 0xC0C0C0);
    }
    if (!all) {
      const int col = 2 * P - 1 - U;
      m_rcMore.SetRect(x0 + col * W, row2.top, x0 + (col + 1) * W, row2.bottom);
      box(m_rcMore, u"更多...", centred, currentShown ? 0xC0C0C0 : 0xFFFF54);
      // The first item without a tab; OverflowEntries finds it again by value and starts the menu
      // there.
      m_Anchor = m_aTree[2 * P - 1];
    }
  }
  mem.SelectObject(oldBrush);
  mem.SelectObject(oldPen);
  if (oldFont) mem.SelectObject(oldFont);
  CRect edit(client.left, m_rcNext.bottom + 3, client.right, client.bottom);
  m_wndEdit.MoveWindow(&edit);
  m_wndEdit.Invalidate();
  // Only the strip above the edit is copied, so the control is not painted over. The bitmap has to
  // stay selected in mem until this is done.
  dc.BitBlt(0, 0, client.Width(), edit.top, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBmp);
}

std::vector<CDlgF10::T_MenuEntry> CDlgF10::OverflowEntries() const {
  std::vector<T_MenuEntry> out;
  INT_PTR from = -1;
  for (INT_PTR i = 0; i < m_aTree.GetSize(); ++i)
    if (m_aTree[i] == m_Anchor) {
      from = i;
      break;
    }
  if (from < 0) return out;
  // The command id carries the tree index, which OnCommand gets back by subtracting kFirstNodeCmd;
  // items past kLastNodeCmd get no entry.
  for (INT_PTR i = from; i < m_aTree.GetSize() && kFirstNodeCmd + i <= kLastNodeCmd; ++i)
    out.push_back({static_cast<UINT>(kFirstNodeCmd + i), m_aTree[i].m_StrContent,
                   m_aTree[i].m_iInfoIndex == m_iCurrentIndex});
  return out;
}

void CDlgF10::Click(CPoint pt) {
  if (m_bMoreShown && m_rcMore.PtInRect(pt)) {
    const std::vector<T_MenuEntry> entries = OverflowEntries();
    if (entries.empty()) return;
    CNewMenu menu;
    if (!menu.LoadMenu(kMenuId)) return;
    auto* sub = DYNAMIC_DOWNCAST(CNewMenu, menu.GetSubMenu(0));
    if (!sub) return;
    for (const T_MenuEntry& e : entries) sub->AppendMenu(MF_STRING | (e.bChecked ? MF_CHECKED : 0), e.nId, e.StrText);
    sub->RemoveMenu(0, MF_BYPOSITION);
    // The menu needs screen coordinates, hence the cursor position instead of pt; the choice comes
    // back through OnCommand.
    CPoint at;
    ::GetCursorPos(&at);
    sub->TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
    return;
  }
  CMerch *prev = nullptr, *next = nullptr;
  GetPrevNextMerch(prev, next);
  if (m_rcPrev.PtInRect(pt) && prev) {
    SetMerch(prev, false);
    return;
  }
  if (m_rcNext.PtInRect(pt) && next) {
    SetMerch(next, false);
    return;
  }
  for (INT_PTR i = 0; i < m_aTree.GetSize(); ++i)
    if (m_aTree[i].m_rect.PtInRect(pt)) {
      SelectNode(m_aTree[i].m_iInfoIndex);
      return;
    }
}

void CDlgF10::OnLButtonUp(UINT nFlags, CPoint pt) {
  Click(pt);
  CDialogEx::OnLButtonUp(nFlags, pt);
}

BOOL CDlgF10::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= kFirstNodeCmd && id <= kLastNodeCmd) {
    const INT_PTR i = id - kFirstNodeCmd;
    // The tree may have been replaced while the menu was open, so the index is checked again.
    if (i < m_aTree.GetSize()) SelectNode(m_aTree[i].m_iInfoIndex);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CDlgF10::OnKeySpiritResult(WPARAM wParam, LPARAM) {
  auto* key = reinterpret_cast<CHotKey*>(wParam);
  if (!key) return 0;
  // The sender gives up ownership of the object: it is copied and freed here for every key type,
  // before the type is looked at.
  const CHotKey entry = *key;
  delete key;
  if (static_cast<int>(entry.m_eHotKeyType) == 0 && m_pCenter) {
    CMerch* merch = nullptr;
    m_pCenter->GetMerchManager().FindMerch(entry.m_StrKey, entry.m_iParam1, merch);
    SetMerch(merch, false);
  }
  return 0;
}

BOOL CDlgF10::PreTranslateMessage(MSG* pMsg) {
  // Key presses stop here and reach neither the edit nor the dialog's own Escape and Enter
  // handling, which would end the dialog without WM_CLOSE. Closing is posted, so the window isn't
  // destroyed during this call.
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)
      PostMessage(WM_CLOSE);
    else if (CMainFrame* frame = CMainFrame::GetInstance())
      frame->ProcessKeySpiritKey(pMsg);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgF10::OnPaint() {
  // CPaintDC marks the window as painted even though DrawContent uses its own client DC; without
  // it WM_PAINT would keep coming.
  CPaintDC dc(this);
  DrawContent();
}

void CDlgF10::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  DrawContent();
}

void CDlgF10::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  CDialogEx::OnGetMinMaxInfo(pMMI);
  pMMI->ptMinTrackSize = CPoint(300, 300);
}

void CDlgF10::OnNcLButtonDblClk(UINT, CPoint) {
  m_bFitToFrame = 1;
  FitToMainFrame();
}

void CDlgF10::OnClose() {
  if (m_bListening && m_pCenter) m_pCenter->RemoveViewNewsListner(this);
  // Clearing the flag keeps the destructor from unregistering a second time. Nothing may follow
  // DestroyWindow, because PostNcDestroy deletes this object.
  m_bListening = false;
  DestroyWindow();
}

void CDlgF10::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  delete this;
}
