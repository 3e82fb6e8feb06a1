// The comprehensive ranking view: its nine boards, layout, title and block menu.
#include "IoViewMultiRank.h"

#include <cstring>

#include "BlockConfig.h"
#include "FaceScheme.h"
#include "IoViewTypes.h"
#include "NewMenu.h"

// Shows nine ranking boards of one block in a three-by-three grid under a title strip that names
// the block. The boards are made once, by an accepted XML element or by the first non-empty size,
// whichever comes first, and take m_iBlockId as they are made. RecalcLayout places them and
// OnPaint draws separators into the one-pixel gaps it leaves, so the arithmetic of the two has to
// agree. A choice in the context menu goes through SelectBlock, which hands the new block to each
// existing board.
IMPLEMENT_DYNCREATE(CIoViewMultiRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMultiRank, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {
const bool s_bMultiRankRegistered = SetIoViewTypeClass(33378, RUNTIME_CLASS(CIoViewMultiRank));
}  // namespace

CIoViewMultiRank::CIoViewMultiRank() {
  m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
}

CIoViewMultiRank::~CIoViewMultiRank() {
  // The windows are destroyed while their C++ objects still exist; clear() then frees the objects.
  // A null slot stands for a board whose window could not be made.
  for (auto& b : m_aBoards)
    if (b && b->m_hWnd) b->DestroyWindow();
  m_aBoards.clear();
}

int CIoViewMultiRank::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  return 0;
}

void CIoViewMultiRank::CreateBoards() {
  // made once: a second element does not add nine boards that nothing places
  if (!m_aBoards.empty()) return;
  // An id that resolves to no block is replaced here, before the loop hands it to the boards.
  if (!CBlockConfig::Instance()->FindBlock(m_iBlockId))
    m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketClassBlockId();
  const CRect empty(0, 0, 0, 0);
  for (int b = 0; b < kBoards; ++b) {
    auto board = std::make_unique<CIoViewReportRank>();
    board->SetCenterManager(m_pCenterManager);
    if (!board->Create(0x50000100 | WS_CLIPCHILDREN, this, &empty, static_cast<UINT>(1000 + b))) {
      // The null slot keeps later boards at their own index, from which RecalcLayout derives row
      // and column; without it one failed board would shift the rest by a place.
      m_aBoards.push_back(nullptr);
      continue;
    }
    board->LoadFaceFromScheme(board.get());
    board->SetShowBlockName(false);
    board->SetBlock(m_iBlockId);
    board->SetHeaderByIndex(kOrder[b]);
    m_aBoards.push_back(std::move(board));
  }
  if (m_aBoards[0]) m_aBoards[0]->OnIoViewActive();
  RecalcLayout();
}

bool CIoViewMultiRank::FromXml(TiXmlElement* e) {
  // Element name and view type must both match, and a refused element changes nothing. The literal
  // type that ToXml writes therefore has to equal GetXmlTypeName(), or a saved view would not load
  // again.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  CreateBoards();
  FontsFromXml(e);
  ColorsFromXml(e);
  if (!m_aBoards.empty()) {
    RecalcLayout();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  return true;
}

CString CIoViewMultiRank::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewMultiRank");
  return FinishXml(e) + u"\n";
}

void CIoViewMultiRank::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // a view made by a command reads no element: its boards come with its first size
  if (m_aBoards.empty() && cx > 0 && cy > 0) CreateBoards();
  RecalcLayout();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewMultiRank::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFaceScheme* scheme = CFaceScheme::Instance();
  CFont* font = scheme ? scheme->GetSysFontObject(ESFNormal) : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int th = dc.GetTextExtent(CString(u"测试高度")).cy;
  if (old) dc.SelectObject(old);
  m_RectTitle = rc;
  m_RectTitle.bottom = rc.top + th + 6;
  if (m_aBoards.empty()) return;
  const int top = m_RectTitle.bottom + 1;
  const int A = rc.bottom - top, W = rc.Width();
  // Gaps of one pixel come off first and the last column takes the remainder: 304 pixels give
  // widths of 100, 100 and 102 at x 0, 101 and 202. Rows work alike.
  const int w = (W - 2) / 3, h = (A - 1) / 3;
  for (int b = 0; b < static_cast<int>(m_aBoards.size()); ++b) {
    CIoViewReportRank* board = m_aBoards[static_cast<size_t>(b)].get();
    if (!board) continue;
    const int i = b / 3, j = b % 3;
    const int x = rc.left + j * (w + 1), y = top + i * (h + 1);
    const int bw = j == 2 ? W - 2 * (w + 1) : w;
    const int bh = i == 2 ? A - 2 * (h + 1) : h;
    board->MoveWindow(x, y, bw, bh, TRUE);
  }
}

CString CIoViewMultiRank::GetTitleText() const {
  if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(m_iBlockId)) {
    CString t;
    t.Format(u"综合排名 - %s", b->m_blockInfo.m_StrBlockName.GetString());
    return t;
  }
  return u"综合排名";
}

void CIoViewMultiRank::OnPaint() {
  CPaintDC dc(this);
  const int saved = dc.SaveDC();
  dc.FillSolidRect(&m_RectTitle, RGB(42, 43, 45));
  dc.SetTextColor(RGB(255, 212, 79));
  dc.SetBkMode(TRANSPARENT);
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (CFont* f = scheme ? scheme->GetSysFontObject(ESFNormal) : nullptr) dc.SelectObject(f);
  CRect t = m_RectTitle;
  dc.DrawText(GetTitleText(), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect rc;
  GetClientRect(&rc);
  CPen pen(PS_SOLID, 1, RGB(83, 83, 83));
  dc.SelectObject(&pen);
  const int T = m_RectTitle.bottom;
  // Repeats RecalcLayout's figures: with the title ending at 20 and the client bottom at 322, hh
  // is 100 and the lines fall at 20, 121 and 222, one pixel above the boards at 21, 122 and 223.
  const int hh = (rc.bottom - T - 2) / 3, ww = (rc.Width() - 2) / 3;
  dc.MoveTo(m_RectTitle.left, T);
  dc.LineTo(m_RectTitle.right, T);
  for (int k = 0; k < 3; ++k) {
    dc.MoveTo(0, T + k * (hh + 1));
    dc.LineTo(rc.right, T + k * (hh + 1));
  }
  for (int x : {0, ww, 2 * ww + 1}) {
    dc.MoveTo(x, T);
    dc.LineTo(x, rc.bottom);
  }
  // Takes the local pen out of the device context before the pen is destroyed.
  dc.RestoreDC(saved);
}

// Leaves out null entries and the block already shown, so the menu's command ids count places in
// this list, not in the configuration's.
void CIoViewMultiRank::GetOfferedBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const {
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> all;
  CBlockConfig::Instance()->GetMarketClassBlocks(all);
  aBlocks.RemoveAll();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (all[i] && all[i]->m_blockInfo.m_iBlockId != m_iBlockId) aBlocks.Add(all[i]);
}

bool CIoViewMultiRank::SelectBlock(int iBlockId) {
  // An unknown id is refused before anything changes, so title and boards keep showing the same
  // block.
  if (!CBlockConfig::Instance()->FindBlock(iBlockId)) return false;
  m_iBlockId = iBlockId;
  for (auto& b : m_aBoards)
    if (b) {
      b->SetBlock(iBlockId);
      if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
  return true;
}

void CIoViewMultiRank::OnContextMenu(CWnd*, CPoint pt) {
  CRect wr;
  GetWindowRect(&wr);
  // A menu opened from the keyboard arrives with the point (-1, -1); it then opens at the view's
  // corner.
  if (!wr.PtInRect(pt)) pt = wr.TopLeft();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  GetOfferedBlocks(blocks);
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(10 + i), blocks[i]->m_blockInfo.m_StrBlockName);
  AppendLayoutItems(menu);
  CWnd* owner = AfxGetMainWnd();
  // TPM_RETURNCMD hands the choice back here instead of sending a command message. With five
  // blocks offered, ids 10 to 14 pick a block, 0 means nothing was chosen, and other positive ids
  // go to the layout commands.
  const int cmd = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, owner ? owner : this));
  if (cmd >= 10 && cmd <= 999 && cmd - 10 < blocks.GetSize())
    SelectBlock(blocks[cmd - 10]->m_blockInfo.m_iBlockId);
  else if (cmd > 0)
    PostLayoutCommand(static_cast<UINT>(cmd));
}
