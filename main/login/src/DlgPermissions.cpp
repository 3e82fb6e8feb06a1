/*
 * Shows the logged-in user's number, expiry date and granted rights in a read-only style tree
 * built once at start-up. The centre manager leads to the service store, which supplies both the
 * user record and the rights table, while the expiry date comes from the login frame. Any link in
 * that chain may be null, and the dialog then opens with the parts it could fill.
 */
#include "DlgPermissions.h"

#include "Language.h"
#include "LoginFrameLink.h"
#include "LoginPictures.h"
#include "QintorDoc.h"
#include "RightsTable.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgPermissions, CDialogEx)
  ON_NOTIFY(TVN_SELCHANGINGW, 1903, OnSelChange)
  ON_NOTIFY(TVN_SELCHANGEDW, 1903, OnSelChange)
END_MESSAGE_MAP()
// clang-format on

CDlgPermissions::CDlgPermissions(CWnd* pParent, CAbsCenterManager* pCenter)
    : CDialogEx(IDD_PERMISSIONS, pParent), m_pCenter(pCenter) {
  // A caller may pass no manager; the application document's one is used then, and it can be null
  // as well.
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
}

void CDlgPermissions::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, 1903, m_Tree);
  DDX_Text(pDX, 1900, m_StrUserNo);
  DDX_Text(pDX, 1902, m_StrExpiry);
}

BOOL CDlgPermissions::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"893");
  if (auth::iServiceDispose* store = m_pCenter ? m_pCenter->GetServiceDispose() : nullptr)
    if (const T_LoginUserInfo* user = store->GetUserInfo()) {
      // Works from a copy of the record instead of the store's pointer.
      const T_LoginUserInfo copy = *user;
      m_StrExpiry.Empty();
      m_StrUserNo = copy.loginName.c_str();
    }
  RegisterLoginPictures();
  m_Images.Create(764, 16, 1, RGB(255, 255, 255));
  // The images are attached before FillTree, whose items refer to them by index 0 and 3.
  m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
  if (m_pCenter) FillTree();
  UpdateData(FALSE);
  return TRUE;
}

// Sets the expiry date first, so it appears even when there is no rights table and the tree stays
// empty.
void CDlgPermissions::FillTree() {
  if (CLoginFrameLink* frame = GetLoginFrameLink()) {
    T_LoginUserInfo user;
    if (frame->GetLoginUserInfo(user)) {
      m_StrExpiry = user.expiryDate.c_str();
      UpdateData(FALSE);
    }
  }
  auth::iServiceDispose* store = m_pCenter ? m_pCenter->GetServiceDispose() : nullptr;
  auth::IRightsTable* rights = store ? store->GetRightsTable() : nullptr;
  if (!rights) return;
  CLanguage& lang = CLanguage::GetInistance();
  const HTREEITEM root = m_Tree.InsertItem(LgConvertTS(u"权限总览"), 0, 0, TVI_ROOT, TVI_LAST);
  // clang-format off
  const std::pair<const char16_t*, void (auth::IRightsTable::*)(std::vector<auth::T_RightItem>&)> groups[] = {
    {u"市场权限", &auth::IRightsTable::GetMarketRightList},
    {u"板块权限", &auth::IRightsTable::GetOtherMarketRightList},
    {u"功能权限", &auth::IRightsTable::GetFunRightList},
    {u"新闻权限", &auth::IRightsTable::GetZxRightList},
  };
  // clang-format on
  for (const auto& [text, list] : groups) {
    // The group node goes in before its list is read, so a group without allowed rights still
    // shows as an empty heading.
    const HTREEITEM group = m_Tree.InsertItem(LgConvertTS(text), 0, 0, root, TVI_LAST);
    std::vector<auth::T_RightItem> items;
    (rights->*list)(items);
    for (const auth::T_RightItem& item : items) {
      if (!item.allowed) continue;
      const CString name(item.name.c_str());
      // The right's name serves as both lookup key and text for the translation.
      const HTREEITEM entry = m_Tree.InsertItem(LgConvertTS(lang.TranslateText(name, name)), 3, 3, group, TVI_LAST);
      m_Tree.SetItemData(entry, 0);
    }
  }
  // Expanding comes last because a tree item without children cannot be expanded.
  m_Tree.Expand(root, TVE_EXPAND);
}
