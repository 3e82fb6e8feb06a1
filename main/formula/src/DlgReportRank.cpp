/*
 * Shows one block's rankings in a three-by-three grid of CIoViewReportRank boards inside a single
 * modeless window. ShowForBlock creates or reuses that window and passes the block on through
 * SetRankBlock to the boards, which OnInitDialog has made. Layout places the boards and OnPaint
 * draws the title and the lines between them, so both must divide the client area alike. Arrow
 * keys come in through PreTranslateMessage and move the focus from board to board, while the
 * context menu switches the block.
 */
#include "DlgReportRank.h"

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "FaceScheme.h"
#include "IoViewReportRank.h"
#include "Menu.h"
#include "NewMenu.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CDlgReportRank, CDialogEx)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_GETMINMAXINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

CDlgReportRank*& TheReportRank() {
  static CDlgReportRank* s_p = nullptr;
  return s_p;
}

CFont* SkinFont0() {
  CFaceScheme* scheme = CFaceScheme::Instance();
  return scheme ? scheme->GetSysFontObject(ESFNormal) : nullptr;
}

}  // namespace

CDlgReportRank::CDlgReportRank() : CDialogEx(IDD, nullptr) {
  CBlockConfig* config = CBlockConfig::Instance();
  // The pseudo id stands in until the configured default proves to be a known block.
  m_iBlockId = config->GetDefaultMarketlClassBlockPseudoId();
  if (const int id = config->GetDefaultMarketClassBlockId(); config->FindBlock(id)) m_iBlockId = id;
}

CDlgReportRank::~CDlgReportRank() {
  if (TheReportRank() == this) TheReportRank() = nullptr;
}

CDlgReportRank* CDlgReportRank::GetReportRank() { return TheReportRank(); }

// The returned id is the block now shown: an unknown iBlockId leaves the former one in place. If
// the window cannot be created, the pseudo id is returned.
long CDlgReportRank::ShowForBlock(long iBlockId) {
  CDlgReportRank*& dlg = TheReportRank();
  if (!dlg) {
    auto* made = new CDlgReportRank();
    if (!made->Create(IDD, AfxGetMainWnd())) {
      delete made;
      return CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
    }
    dlg = made;
    dlg->CenterWindow();
  }
  // Applied on every call, so a window the user has moved or resized goes back to this place and
  // size.
  dlg->MoveWindow(275, 100, 800, 600);
  dlg->ShowWindow(SW_SHOW);
  dlg->SetRankBlock(iBlockId);
  return dlg->m_iBlockId;
}

long CDlgReportRank::ShowForBlockName(const CString& StrBlockName) {
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(StrBlockName);
  return ShowForBlock(block ? block->m_blockInfo.m_iBlockId
                            : CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId());
}

// Returns 0 and changes nothing for an unknown block. The repaint is for the title, which carries
// the block name.
int CDlgReportRank::SetRankBlock(long iBlockId) {
  if (!CBlockConfig::Instance()->FindBlock(static_cast<int>(iBlockId))) return 0;
  m_iBlockId = iBlockId;
  for (auto& b : m_aBoards)
    if (b) b->SetBlock(static_cast<int>(iBlockId));
  if (m_hWnd) Invalidate();
  return 1;
}

BOOL CDlgReportRank::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(u"综合排名");
  CQintorDoc* doc = GetAppDocument();
  const CRect empty(0, 0, 0, 0);
  for (int k = 0; k < kBoards; ++k) {
    auto board = std::make_unique<CIoViewReportRank>();
    if (doc) board->SetCenterManager(doc->m_pAbsCenterManager);
    if (!board->Create(0x50000100, this, &empty, static_cast<UINT>(1000 + k))) {
      // A null entry keeps index k equal to the grid cell; the other methods test for it.
      m_aBoards.push_back(nullptr);
      continue;
    }
    board->LoadFaceFromScheme(board.get());
    board->SetShowBlockName(false);
    board->Invalidate();
    board->SetHeaderByIndex(kOrder[k]);
    board->SetBlock(static_cast<int>(m_iBlockId));
    m_aBoards.push_back(std::move(board));
  }
  if (!m_aBoards.empty() && m_aBoards[0]) m_aBoards[0]->OnIoViewActive();
  Layout();
  return TRUE;
}

void CDlgReportRank::Layout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFont* font = SkinFont0();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int th = dc.GetTextExtent(CString(u"测试高度")).cy + 6;
  if (old) dc.SelectObject(old);
  m_RectTitle = rc;
  m_RectTitle.bottom = rc.top + th;
  const int top = m_RectTitle.bottom + 1;
  const int aw = rc.Width(), ah = rc.bottom - top;
  // Two pixels are left for the gaps and the last column and row take the remainder: with a width
  // of 801, w is 266, the columns start at 0, 267 and 534, and the last is 267 wide.
  const int w = (aw - 2) / 3, h = (ah - 2) / 3;
  for (int k = 0; k < static_cast<int>(m_aBoards.size()); ++k) {
    CIoViewReportRank* b = m_aBoards[size_t(k)].get();
    if (!b) continue;
    const int r = k / 3, c = k % 3;
    const int x = rc.left + c * (w + 1), y = top + r * (h + 1);
    b->MoveWindow(x, y, c == 2 ? aw - 2 * (w + 1) : w, r == 2 ? ah - 2 * (h + 1) : h, TRUE);
  }
}

void CDlgReportRank::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  Invalidate();
}

void CDlgReportRank::OnPaint() {
  CPaintDC dc(this);
  dc.FillSolidRect(&m_RectTitle, 0);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0x00FFFF);
  CFont* font = SkinFont0();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CString title = u"综合排名";
  if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(m_iBlockId)))
    title.Format(u"综合排名 - %s", b->m_blockInfo.m_StrBlockName.GetString());
  CRect t = m_RectTitle;
  dc.DrawText(title, &t, 37);
  if (old) dc.SelectObject(old);
  CFaceScheme* scheme = CFaceScheme::Instance();
  CPen pen(PS_SOLID, 0, scheme ? scheme->GetSysColor(static_cast<E_SysColor>(2)) : RGB(83, 83, 83));
  CPen* op = dc.SelectObject(&pen);
  CRect rc;
  GetClientRect(&rc);
  dc.MoveTo(m_RectTitle.left, m_RectTitle.bottom);
  dc.LineTo(m_RectTitle.right, m_RectTitle.bottom);
  const int top = m_RectTitle.bottom + 1;
  const int w = (rc.Width() - 2) / 3, h = (rc.bottom - top - 2) / 3;
  for (int r = 0; r < 3; ++r) {
    // Falls into the one-pixel gap that Layout leaves above row r; for r = 0 it meets the line
    // under the title.
    dc.MoveTo(rc.left, top + r * h + r - 1);
    dc.LineTo(rc.right, top + r * h + r - 1);
  }
  for (int c = 0; c < 3; ++c) {
    dc.MoveTo(rc.left + c * w + c - 1, top);
    dc.LineTo(rc.left + c * w + c - 1, rc.bottom);
  }
  dc.SelectObject(op);
}

void CDlgReportRank::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  CDialogEx::OnGetMinMaxInfo(pInfo);
  if (pInfo) {
    pInfo->ptMinTrackSize.x = 640;
    pInfo->ptMinTrackSize.y = 480;
  }
}

void CDlgReportRank::GetOfferedBlocks(CArray<int>& aBlockIds) const {
  aBlockIds.RemoveAll();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> all;
  CBlockConfig::Instance()->GetMarketClassBlocks(all);
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (all[i] && all[i]->m_blockInfo.m_iBlockId != m_iBlockId) aBlockIds.Add(all[i]->m_blockInfo.m_iBlockId);
}

void CDlgReportRank::OnContextMenu(CWnd*, CPoint pt) {
  CRect rw;
  GetWindowRect(&rw);
  // The keyboard menu key sends the point (-1, -1), which would put the menu off the window.
  if (!rw.PtInRect(pt)) pt = rw.TopLeft();
  CArray<int> ids;
  GetOfferedBlocks(ids);
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // The command id is 10 plus the index in ids, even if a block is skipped, so picking 12 leads
  // back to ids[2]. A dismissed menu returns 0 and falls outside the range check.
  for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(ids[i]))
      menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(10 + i), b->m_blockInfo.m_StrBlockName);
  const int cmd = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, AfxGetMainWnd());
  if (cmd >= 1 && cmd <= 999 && cmd - 10 >= 0 && cmd - 10 < ids.GetSize()) SetRankBlock(ids[cmd - 10]);
}

int CDlgReportRank::RowsOf(int k) const {
  if (k < 0 || k >= static_cast<int>(m_aBoards.size()) || !m_aBoards[size_t(k)]) return 0;
  int rows = 0, cols = 0;
  return m_aBoards[size_t(k)]->GetVisibleRowCols(rows, cols) ? rows : 0;
}

// The focus may be on the board or on a direct child of it. With the focus elsewhere board 0 is
// assumed, and -1 means there are no boards.
int CDlgReportRank::FocusedBoard() const {
  HWND focus = ::GetFocus();
  for (int k = 0; k < static_cast<int>(m_aBoards.size()); ++k) {
    const CIoViewReportRank* b = m_aBoards[size_t(k)].get();
    if (b && b->m_hWnd && focus && (::GetParent(focus) == b->m_hWnd || focus == b->m_hWnd)) return k;
  }
  return m_aBoards.empty() ? -1 : 0;
}

// Searches for the next board with visible rows. Up and down run on into the neighbouring column,
// so from board 7 down leads to 2 and from 8 to 0; left and right stay in the row and wrap.
// Returning to the start gives -1.
int CDlgReportRank::WalkTo(int k, int dr, int dc) const {
  int r = k / 3, c = k % 3;
  for (int step = 0; step < kBoards; ++step) {
    if (dr != 0) {
      r += dr;
      if (r > 2) {
        r = 0;
        c = (c + 1) % 3;
      } else if (r < 0) {
        r = 2;
        c = (c + 2) % 3;
      }
    } else {
      c = (c + dc + 3) % 3;
    }
    const int n = r * 3 + c;
    if (n == k) return -1;
    if (RowsOf(n) > 0) return n;
  }
  return -1;
}

// A false result hands the key on to the normal message handling.
bool CDlgReportRank::OnNavigationKey(UINT nKey) {
  const int k = FocusedBoard();
  if (k < 0 || !m_aBoards[size_t(k)]) return false;
  CIoViewReportRank* board = m_aBoards[size_t(k)].get();
  if (nKey == VK_RETURN) {
    board->OpenSelectedMerch();
    BringWindowToTop();
    return true;
  }
  int rows = 0, cols = 0;
  if (!board->GetVisibleRowCols(rows, cols)) return false;
  int row = 0, col = 0;
  if (!board->GetFocusCell(row, col)) row = col = 0;
  int to = -1, toRow = 0;
  switch (nKey) {
    case VK_DOWN:
      // Inside the board the key is left to the board itself; just the last row leads on to
      // another board.
      if (row + 1 < rows) return false;
      to = WalkTo(k, 1, 0);
      toRow = 0;
      break;
    case VK_UP:
      if (row - 1 >= 0) return false;
      to = WalkTo(k, -1, 0);
      toRow = RowsOf(to) - 1;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      to = WalkTo(k, 0, nKey == VK_LEFT ? -1 : 1);
      // Keeps the row if the target is long enough: from row 7 to a board with 5 rows gives row 4.
      toRow = std::min(row, RowsOf(to) - 1);
      break;
    default: return false;
  }
  if (to < 0 || !m_aBoards[size_t(to)]) return false;
  return m_aBoards[size_t(to)]->SelectRow(toRow, col, true);
}

BOOL CDlgReportRank::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN || pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT ||
       pMsg->wParam == VK_RETURN) &&
      OnNavigationKey(static_cast<UINT>(pMsg->wParam)))
    return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

// The window is already gone here, so the boards are released and the object deletes itself; it
// must come from new.
void CDlgReportRank::PostNcDestroy() {
  if (TheReportRank() == this) TheReportRank() = nullptr;
  for (auto& b : m_aBoards)
    if (b && b->m_hWnd) b->DestroyWindow();
  m_aBoards.clear();
  CDialogEx::PostNcDestroy();
  delete this;
}
