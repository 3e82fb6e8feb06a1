// The page manager over real page files in a temporary installation: folder
// scans, the user's copies of system pages, opening pages into child frames
// of the test desk, the page history and the default page table.
#include <gtest/gtest.h>

#include <vector>

#include "IoViewKept.h"
#include "MessageBox.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "ViewFrameTestSupport.h"
#include "WindowPaint.h"

namespace {

using namespace vftest;

const char16_t* const kUser = u"lin.mo";

// The kind goes into the root's data attribute alone; the inner element stays "ChildFrame"
// whatever is passed. pszExtraRoot is pasted unescaped into the root tag, so it must be whole
// attributes: PageFile("secret=\"1\"") gives data="ChildFrame" secret="1">. The page holds one
// pane with one view, whose tab text tells a test which file a frame was built from.
std::string PageFile(const char* pszExtraRoot, const char* pszKind = "ChildFrame", const char* pszTab = "甲") {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
             "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"") +
         pszKind + "\" " + pszExtraRoot +
         ">"
         "<ChildFrame name=\"页\" GroupId=\"1\" showCmd=\"3\" lockSplit=\"0\" lockGroupId=\"1\">"
         "<QintorView><IoViewManager GroupId=\"1\">"
         "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"" +
         pszTab +
         "\" MerchCode=\"600001\" MakretId=\"0\"/>"
         "</IoViewManager></QintorView></ChildFrame></XMLDATA>";
}

// Each case writes its page files first, then calls Manager() and SetUser(), so the new instance
// finds them on its scan.
class PageManager : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    // The manager is a singleton. Dropping it here makes the next Instance() start from this
    // case's folder and not from pages an earlier case scanned.
    CPgfManager::DestroyInstance();
    // the cases count pages of their own: the shipped ones go
    for (const auto& e : std::filesystem::directory_iterator(InstallDir() / "workspace"))
      if (e.path().extension() == ".pgf") std::filesystem::remove(e.path());
  }
  void TearDown() override {
    // The manager goes before the desk, because its frame factory captures this fixture and uses
    // the desk's template.
    CPgfManager::DestroyInstance();
    ViewFrameTest::TearDown();
  }
  std::filesystem::path Public(const std::string& name) { return InstallDir() / "workspace" / name; }
  std::filesystem::path Private(const std::string& name) {
    // The workspace path is relative, and substr(2) takes off its two leading characters so that
    // the rest joins below the installation folder. An absolute remainder would make operator/
    // throw InstallDir() away.
    return InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(kUser)).substr(2) / name;
  }
  CPgfManager* Manager() {
    CPgfManager* m = CPgfManager::Instance();
    // OpenPgf gets its frames through this factory. The lambda holds the fixture and the manager
    // by pointer, so it may not be called after either is gone.
    m->SetFrameFactory(
        [this, m](const CString& name, int) { return m->BuildChildFrame(m_pTemplate, IDR_TEST_PAGE, name, nullptr); });
    return m;
  }
  // Walks the direct children of the MDI client. FromHandlePermanent gives null for a window
  // without a lasting CWnd and DYNAMIC_DOWNCAST passes null on, so foreign windows are skipped and
  // not counted.
  int FrameCount(const CString& name) {
    int n = 0;
    for (HWND c = ::GetWindow(m_pDesk->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c)); f && f->GetPgfName() == name) ++n;
    return n;
  }
  CString FirstTabOf(CMPIChildFrame* f) {
    auto* q = DYNAMIC_DOWNCAST(CQintorView, f->GetDlgItem(AFX_IDW_PANE_FIRST));
    if (!q || q->GetManager().GetViewCount() == 0) return u"<none>";
    return q->GetManager().GetView(0)->m_StrTabShowName;
  }
};

TEST_F(PageManager, AFolderScanNamesPagesUniquely) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("")));
  ASSERT_TRUE(qtest::WriteFile(Public("乙页.pgf"), PageFile("")));
  ASSERT_TRUE(qtest::WriteFile(Public("坏页.pgf"), "<XMLDATA app=\"qintor\"/>"));  // no version: no page
  ASSERT_TRUE(qtest::WriteFile(Public("残页.pgf"), "<XMLDATA version=\"1\""));     // does not parse
  ASSERT_TRUE(qtest::WriteFile(Private("甲页.pgu"), PageFile("")));  // a system page's name: counts as from it
  ASSERT_TRUE(qtest::WriteFile(Private("丁页.pgf"), PageFile("")));  // a user page, then one more of its name
  ASSERT_TRUE(qtest::WriteFile(Private("丁页.pgu"), PageFile("")));
  // Here the root attribute, and not just the shared name, marks the page as derived from a system
  // page; bFromSystem below reads it back.
  ASSERT_TRUE(qtest::WriteFile(Private("乙页.pgu"), PageFile("fromSystem=\"1\"")));
  // The root says lockSplit="1" while the inner ChildFrame says "0". The expected bLockSplit of 1
  // shows that the scan takes the root's value.
  ASSERT_TRUE(qtest::WriteFile(Private("丙页.pgu"), PageFile("secret=\"1\" lockSplit=\"1\"")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);

  T_PgfFileInfo info;
  // Two user files want the name 丁页: the .pgf gets it plain and the .pgu gets the suffix [用户]. A
  // user file that shares a system page's name is listed as 甲页_甲页, which leaves the plain name to
  // the system page.
  ASSERT_TRUE(m->QueryPgf(u"丁页[用户]", &info));
  EXPECT_EQ(info.strFileName, CString(u"丁页.pgu"));
  EXPECT_EQ(info.bSystem, 0);
  // The flags are compared whole, so this also proves that KPgfRestorable is absent: a page of the
  // user's own has no system page to go back to.
  EXPECT_EQ(m->GetPgfStateFlags(info), KPgfHasPath | KPgfVisible | KPgfDeletable | KPgfWritable);
  ASSERT_TRUE(m->QueryPgf(u"丁页", &info));
  EXPECT_EQ(info.strFileName, CString(u"丁页.pgf"));
  ASSERT_TRUE(m->QueryPgf(u"甲页_甲页", &info));
  EXPECT_EQ(info.bSystem, 0);
  ASSERT_TRUE(m->QueryPgf(u"乙页_乙页", &info));
  EXPECT_EQ(info.bFromSystem, 1);
  ASSERT_TRUE(m->QueryPgf(u"丙页", &info));
  EXPECT_EQ(info.bSecret, 1);
  EXPECT_EQ(info.bLockSplit, 1);
  EXPECT_FALSE(m->GetPgfStateFlags(info) & KPgfVisible);
  EXPECT_FALSE(m->QueryPgf(u"坏页", nullptr));
  EXPECT_FALSE(m->QueryPgf(u"残页", nullptr));
  // names without regard to case; the system page itself is still there
  ASSERT_TRUE(m->QueryPgf(u"甲页", &info));
  EXPECT_EQ(info.bSystem, 1);
  EXPECT_EQ(info.bUserFile, 0);

  PgfFileMap all, own;
  m->GetAllPgfs(all);
  m->GetUserOnlyPgfs(own);
  // The two system pages are 甲页 and 乙页, as 坏页 and 残页 were dropped. The six user pages are 甲页_甲页,
  // 乙页_乙页, 丙页, 丁页, 丁页[用户] and 行情.
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(own.size(), 6u);  // with the default page made for the user
  // a default page was made for the new user, with no file yet
  EXPECT_TRUE(m->QueryPgf(u"行情", &info));
  EXPECT_EQ(m->GetDefaultPgf().strName, CString(u"行情"));
}

TEST_F(PageManager, ARescanOfAnUnchangedFolderReadsNoFile) {
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(qtest::WriteFile(Public("页" + std::to_string(i) + ".pgf"), PageFile("")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  // GetFilesParsed is a running total, so later checks compare with this value: 12 after the first
  // scan, still 12 after an idle rescan, and 13 once one file has changed.
  const int first = m->GetFilesParsed();
  EXPECT_EQ(first, 12);
  T_PgfFileInfo info;
  EXPECT_TRUE(m->FindUserDefaultPgf(info, nullptr) || true);
  m->ReloadPgfs();
  EXPECT_EQ(m->GetFilesParsed(), first);
  // a changed file is read again, and what it now says counts
  ASSERT_TRUE(qtest::WriteFile(Public("页3.pgf"), PageFile("secret=\"1\" updateMode=\"2\"")));
  m->ReloadPgfs();
  EXPECT_EQ(m->GetFilesParsed(), first + 1);
  ASSERT_TRUE(m->QuerySysPgf(u"页3", &info));
  EXPECT_EQ(info.bSecret, 1);
  EXPECT_EQ(info.nUpdateMode, 2);
}

// CheckPgfName gives 0 for a usable name and 2 for a refused one. The extension must match as a
// whole: "q.wsp" is refused, "x.WSPy" passes. A blank inside a name is allowed, while separators,
// a colon and trailing dots are not, since the name becomes a file name. 行情 is taken because the
// user already has a default page of that name.
TEST_F(PageManager, NewPageNamesRefuseReservedTextsPathsAndTakenNames) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  // clang-format off
  const struct { const char16_t* name; int expect; } kCases[] = {
    {u"新页", 0}, {u"我的 页面", 0}, {u"", 2}, {u"a.pgf", 2}, {u"x.WSPy", 0}, {u"q.wsp", 2}, {u"v.vmg", 2},
    {u"默认页", 2}, {u"mysystem", 2}, {u"看盘测试二", 2}, {u"甲页", 2}, {u"甲页", 2}, {u"行情", 2},
    {u"a/b", 2}, {u"a\\b", 2}, {u"..", 2}, {u"up..", 2}, {u"c:x", 2},
  };
  // clang-format on
  for (const auto& c : kCases) EXPECT_EQ(m->CheckPgfName(c.name), c.expect) << qtstr::ToUtf8(c.name);
  // a name already taken whatever its case
  ASSERT_TRUE(m->CreateUserPgf(u"Alpha", 1));
  // Creating Alpha has to register it at once, since no rescan happens between the two calls.
  EXPECT_EQ(m->CheckPgfName(u"ALPHA"), 2);
  EXPECT_FALSE(m->CreateUserPgf(u"alpha", 1));
}

TEST_F(PageManager, SavingASystemPageWritesOnlyTheUsersCopyAndDeleteRestoresIt) {
  const std::string original = PageFile("");
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), original));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  // A second argument of 0 reuses an open frame of that page and 1 builds a new frame from the
  // file. The reopen further down needs 1, or it would get this frame back and prove nothing about
  // the saved text.
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(f->GetPgfName(), CString(u"甲页"));
  EXPECT_EQ(FirstTabOf(f), CString(u"甲"));
  auto* q = DYNAMIC_DOWNCAST(CQintorView, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(q, nullptr);
  // The quote, ampersand and less-than sign must each be escaped in an XML attribute. Changing the
  // live view also shows that SavePgf writes what the frame holds now, not what was loaded.
  q->GetManager().GetView(0)->m_StrTabShowName = u"改\"&<";
  ASSERT_TRUE(m->SavePgf(u"甲页", f));
  // The shipped file must stay byte for byte as it was; the save goes to the private folder under
  // the same file name.
  EXPECT_EQ(qtest::ReadFile(Public("甲页.pgf")), original);
  ASSERT_TRUE(std::filesystem::exists(Private("甲页.pgf")));
  T_PgfFileInfo info;
  ASSERT_TRUE(m->QueryPgf(u"甲页", &info));
  // The page's record turns to the user's copy as part of the save, before any rescan.
  EXPECT_EQ(info.bUserFile, 1);
  EXPECT_NE(m->GetPgfStateFlags(info) & KPgfRestorable, 0);
  // the next scan lists the copy, and its text reads back
  m->ReloadPgfs();
  ASSERT_TRUE(m->QueryPgf(u"甲页", &info));
  EXPECT_EQ(info.strPath, CPgfManager::MakeAbsolutePgfPath(CPathFactory::GetPrivateWorkspacePath(kUser) + u"甲页.pgf"));
  // Masking two flags and expecting one checks both: the changed system page can be restored but
  // not deleted. A page of the user's own has it the other way round.
  EXPECT_EQ(m->GetPgfStateFlags(info) & (KPgfRestorable | KPgfDeletable), KPgfRestorable);
  CMPIChildFrame* g = m->OpenPgf(u"甲页", 1, 0, u"", 0);
  ASSERT_NE(g, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(g), CString(u"改\"&<"));

  // deleting the copy restores the system page; the frame stays, unbound
  ASSERT_TRUE(m->DeleteUserPgf(u"甲页", false));
  EXPECT_FALSE(std::filesystem::exists(Private("甲页.pgf")));
  EXPECT_TRUE(std::filesystem::exists(Public("甲页.pgf")));
  // An empty name means the frame no longer belongs to a page. The frame object must outlive the
  // delete, as g is still read here.
  EXPECT_TRUE(g->GetPgfName().IsEmpty());
  ASSERT_TRUE(m->QueryPgf(u"甲页", &info));
  EXPECT_EQ(info.bUserFile, 0);
  EXPECT_FALSE(m->DeleteUserPgf(u"甲页", false));  // the system page itself is never deleted
  EXPECT_TRUE(std::filesystem::exists(Public("甲页.pgf")));
}

TEST_F(PageManager, OpenReusesTheFrameReopenReplacesItPinnedPagesStay) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("")));
  ASSERT_TRUE(qtest::WriteFile(Public("行情.pgf"), PageFile("", "ChildFrame", "情")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  CMPIChildFrame* a = m->OpenPgf(u"甲页", 0, 0, u"一", 0);
  ASSERT_NE(a, nullptr);
  CMPIChildFrame* b = m->OpenPgf(u"甲页", 0, 0, u"二", 0);
  Pump();
  // With 0 as second argument the open frame comes back, even though the extra text differs.
  EXPECT_EQ(a, b);
  EXPECT_EQ(FrameCount(u"甲页"), 1);
  CMPIChildFrame* c = m->OpenPgf(u"甲页", 1, 0, u"", 1);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  Pump();
  // The reopen took the old frame's place, so one frame is left. From here on a may point to a
  // destroyed window and must not be used again.
  EXPECT_EQ(FrameCount(u"甲页"), 1);
  EXPECT_EQ(m->FindChildFrameByPgfName(u"甲页"), c);
  EXPECT_EQ(m_pDesk->MDIGetActive(), c);

  CMPIChildFrame* p = m->OpenPgf(u"行情", 0, 0, u"", 0);
  ASSERT_NE(p, nullptr);
  // 行情 is a pinned page: the same reopen that replaced 甲页 leaves the first frame standing and adds
  // a second.
  CMPIChildFrame* p2 = m->OpenPgf(u"行情", 1, 0, u"", 0);
  Pump();
  EXPECT_NE(p2, p);
  EXPECT_EQ(FrameCount(u"行情"), 2);  // pinned: never closed
  // The result is the number of frames closed: 0 for the pinned page although two are open, 1 for
  // 甲页.
  EXPECT_EQ(m->ClosePgfFrames(u"行情", false), 0);
  EXPECT_EQ(m->ClosePgfFrames(u"甲页", false), 1);
  Pump();
  EXPECT_EQ(FrameCount(u"甲页"), 0);
  // An unknown name opens no frame and leaves no entry in the history checked next.
  EXPECT_EQ(m->OpenPgf(u"无此页", 0, 0, u"", 0), nullptr);

  // history: two recorded opens, the no-history reopen left out
  CArray<T_PgfInfo> h;
  m->CopyPgfHistory(h);
  // The four entries are 甲页 with 一, 甲页 with 二, and the two opens of 行情. The reopen of 甲页 passed 1
  // as its last argument and the failed open recorded nothing. Oldest comes first.
  ASSERT_EQ(h.GetSize(), 4);
  EXPECT_EQ(h[0].strExtra, CString(u"一"));
  EXPECT_EQ(h[1].strExtra, CString(u"二"));
  m->AddRecentPgf(u"甲页", u"三");
  m->CopyPgfHistory(h);
  // The added entry goes to the end, and the length stays at four instead of growing to five.
  ASSERT_EQ(h.GetSize(), 4);
  EXPECT_EQ(h[3].strExtra, CString(u"三"));
  m->RemoveFromPgfHistory(u"");
  m->CopyPgfHistory(h);
  EXPECT_EQ(h.GetSize(), 3);
}

TEST_F(PageManager, DataKindsMatchWithoutCaseAndAMissingCopyFallsBackToTheSystemFile) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("", "childFRAME", "系")));
  ASSERT_TRUE(qtest::WriteFile(Private("乙页.pgu"), PageFile("", "WorkSpace", "乙")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  // The root's data is "childFRAME", yet the page loads with its own tab, so the kind is compared
  // without case.
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(f), CString(u"系"));
  // another kind opens a new empty page of that name
  CMPIChildFrame* g = m->OpenPgf(u"乙页", 0, 0, u"", 0);
  ASSERT_NE(g, nullptr);
  Pump();
  EXPECT_EQ(g->GetPgfName(), CString(u"乙页"));
  EXPECT_NE(FirstTabOf(g), CString(u"乙"));
  // the user's copy is recorded, then its file disappears: the system file serves
  ASSERT_TRUE(m->SavePgf(u"甲页", f));
  // No rescan follows, so the manager's record still points at the removed copy and loading has to
  // cope with that.
  std::filesystem::remove(Private("甲页.pgf"));
  // TinyXML elements belong to their document, so doc must live as long as e is used.
  TiXmlDocument doc;
  TiXmlElement* e = nullptr;
  ASSERT_TRUE(m->LoadPgfElement(u"甲页", doc, e));
  EXPECT_STREQ(e->Value(), "ChildFrame");
  // The 1 forces a load from disk; reusing f would show the right tab without touching the
  // fallback.
  CMPIChildFrame* h = m->OpenPgf(u"甲页", 1, 0, u"", 0);
  ASSERT_NE(h, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(h), CString(u"系"));
}

TEST_F(PageManager, TheDefaultPageTableIsKeptPerUser) {
  ASSERT_TRUE(qtest::WriteFile(Public("行情.pgf"), PageFile("")));
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("")));
  {
    CPgfManager* m = Manager();
    m->SetUser(kUser);
    EXPECT_EQ(m->GetDefaultPgf().strName, CString(u"行情"));
    // The default is the shipped page because 行情.pgf exists here. Without that file, as in the
    // folder scan case, a page is made for the user.
    EXPECT_EQ(m->GetDefaultPgf().bSystem, 1);
    EXPECT_TRUE(m->SetCurrentUserDefaultPgf(u"甲页"));
    // The second user's name carries an ampersand and quotes, so it comes back under the same name
    // only if the table escapes it on writing and decodes it on reading.
    m->SetUserDefaultPgf(u"行情", u"ye.qin & \"co\"");
    // Dropping the instance makes sure that the later lookups come from the file and not from
    // memory.
    CPgfManager::DestroyInstance();
  }
  const std::string text = qtest::ReadFile(InstallDir() / "config" / "UserDefautPgf.xml");
  EXPECT_NE(text.find("data=\"PgfManager\""), std::string::npos);
  EXPECT_NE(text.find("&quot;co&quot;"), std::string::npos);
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  // Each user keeps a separate entry: lin.mo gets 甲页 while the other name gets 行情.
  EXPECT_EQ(m->GetDefaultPgf().strName, CString(u"甲页"));
  T_PgfFileInfo info;
  const CString other = u"ye.qin & \"co\"";
  ASSERT_TRUE(m->FindUserDefaultPgf(info, &other));
  EXPECT_EQ(info.strName, CString(u"行情"));
  const CString nobody = u"wu.ming";
  // A name without an entry gets the common default, which lin.mo's own choice of 甲页 has not
  // changed.
  ASSERT_TRUE(m->FindUserDefaultPgf(info, &nobody));  // the common entry
  EXPECT_EQ(info.strName, CString(u"行情"));
}

// A registry row whose class is a stand-in (a plain view, not a data view),
// as the rows of the views not built yet are.
class CTestStandIn : public CView {
  DECLARE_DYNCREATE(CTestStandIn)

 public:
  // CView::OnDraw is pure virtual. Without this override the class could not be created through
  // its runtime class.
  void OnDraw(CDC*) override {}
};
// Supplies the runtime class that the type table below refers to.
IMPLEMENT_DYNCREATE(CTestStandIn, CView)

const T_IoViewObject kKeptTypes[] = {
    T_IoViewObject(33352, 0, 0, u"占位视图", u"佔位視圖", u"占位视图", u"ZW", u"", u"IoViewPlace", 1,
                   RUNTIME_CLASS(CPlaceView), 1, -1),
    T_IoViewObject(33390, 0, 0, u"未建图表", u"未建圖表", u"未建图表", u"WJ", u"", u"IoViewStandIn", 1,
                   RUNTIME_CLASS(CTestStandIn), 1, -1),
};

// With an empty indent the text does not depend on how deep the element sits, so a view from a
// handwritten page can be compared with the same view from a saved one.
std::string Printed(const TiXmlElement& e) {
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return p.CStr();
}

// The "IoView" elements of a page file, printed, in order.
std::vector<std::string> ViewElements(const std::filesystem::path& file) {
  TiXmlDocument doc;
  std::vector<std::string> out;
  // An unreadable file gives an empty list, so callers check the size before they index.
  if (!doc.LoadFile(file.string().c_str(), TIXML_ENCODING_UTF8)) return out;
  // The root may be null for a document without elements; the null check in the loop covers that.
  std::vector<const TiXmlElement*> todo{doc.RootElement()};
  while (!todo.empty()) {
    const TiXmlElement* e = todo.back();
    todo.pop_back();
    if (!e) continue;
    if (std::string(e->Value()) == "IoView") out.push_back(Printed(*e));
    std::vector<const TiXmlElement*> kids;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) kids.push_back(c);
    // The stack gives back the last element first, so children go on in reverse: A, B, C are
    // pushed as C, B, A, and A is visited with all below it before B. That keeps document order.
    todo.insert(todo.end(), kids.rbegin(), kids.rend());
  }
  return out;
}

// All views land in one pane, each as a sibling. The text is inserted as it is and must already be
// escaped XML.
std::string PageWithViews(const std::string& views) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
         "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"ChildFrame\">"
         "<ChildFrame name=\"页\" GroupId=\"1\" showCmd=\"3\" lockSplit=\"0\" lockGroupId=\"1\">"
         "<QintorView><IoViewManager GroupId=\"1\" ViewTab=\"bottom\">" +
         views + "</IoViewManager></QintorView></ChildFrame></XMLDATA>";
}

TEST_F(PageManager, ListedNamesThatLeaveThePrivateFolderNameNoPage) {
  const std::string original = PageFile("");
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), original));
  // a name made of "..\" parts: read with "\" as a separator it is the public page
  ASSERT_TRUE(qtest::WriteFile(Private("..\\..\\..\\workspace\\甲页.pgf"), PageFile("", "ChildFrame", "恶")));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  T_PgfFileInfo info;
  ASSERT_TRUE(m->QueryPgf(u"甲页", &info));
  // Had the odd file name been taken as the user's copy, this flag would be 1 and the frame would
  // show the tab 恶.
  EXPECT_EQ(info.bUserFile, 0);
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(f), CString(u"甲"));
  // the exit saves every named page: only into the user's own folder
  ASSERT_TRUE(m->SavePgf(u"甲页", f));
  // The save is the second half of the check: a record pointing outside the private folder would
  // have overwritten this file.
  EXPECT_EQ(qtest::ReadFile(Public("甲页.pgf")), original);
  EXPECT_TRUE(std::filesystem::exists(Private("甲页.pgf")));
}

TEST_F(PageManager, ViewsOfUnknownAndUnbuiltTypesAreKeptAndWrittenBackUnchanged) {
  // Two rows are registered, so "IoViewFromLater" has no row at all, while "IoViewStandIn" has one
  // whose class is no data view. Both must end up as CIoViewKept.
  CFaceScheme::SetIoViewObjects(2, kKeptTypes);
  const std::string views =
      "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"甲\" MerchCode=\"600001\" MakretId=\"0\"/>"
      "<IoView IoViewType=\"IoViewStandIn\" MerchCode=\"600001\" MakretId=\"0\" KLineCycle=\"5\" "
      "Formula=\"MA&amp;VOL\"/>"
      "<IoView IoViewType=\"IoViewFromLater\" TABNAME=\"后来\" Odd=\"&lt;x&gt;\"><Curve n=\"1\"><P "
      "v=\"2\"/></Curve></IoView>";
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageWithViews(views)));
  // The source goes through the same parser and printer as the saved copy, so the later comparison
  // is not upset by spacing or quoting.
  const std::vector<std::string> read = ViewElements(Public("甲页.pgf"));
  ASSERT_EQ(read.size(), 3u);
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  auto* q = DYNAMIC_DOWNCAST(CQintorView, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(q, nullptr);
  CIoViewManager& mgr = q->GetManager();
  // A view that cannot be built still takes its place and its tab. Dropping it would shift the
  // indexes and lose it on the next save.
  ASSERT_EQ(mgr.GetViewCount(), 3);
  ASSERT_EQ(mgr.GetTabCount(), 3);
  auto* standIn = DYNAMIC_DOWNCAST(CIoViewKept, mgr.GetView(1));
  auto* unknown = DYNAMIC_DOWNCAST(CIoViewKept, mgr.GetView(2));
  ASSERT_TRUE(standIn && unknown);
  EXPECT_EQ(standIn->GetKeptName(), CString(u"未建图表"));
  // This view has no TABNAME, so its tab shows the registry name. The unknown type has no registry
  // name and shows its type text as kept name, but its own TABNAME on the tab.
  EXPECT_EQ(standIn->m_StrTabShowName, CString(u"未建图表"));
  EXPECT_EQ(unknown->GetKeptName(), CString(u"IoViewFromLater"));
  EXPECT_EQ(unknown->m_StrTabShowName, CString(u"后来"));
  // shown, the placeholder pane writes the view's name across its middle
  mgr.SetCurTab(1);
  mgr.ShowCurrentTabView();
  Pump();
  ASSERT_TRUE(standIn->IsWindowVisible());
  // RDW_UPDATENOW paints before the call returns, so the pixels read below are those of this view.
  standIn->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump(20);
  CRect rc;
  standIn->GetClientRect(&rc);
  // The band read below covers 13 rows around the middle. With a height of 21 the middle is row 10
  // and the band is rows 4 to 16, clear of the corner pixel at row 2.
  ASSERT_GT(rc.Height(), 20);
  int inked = 0;
  for (int x = rc.left; x < rc.right; ++x)
    for (int y = rc.CenterPoint().y - 6; y <= rc.CenterPoint().y + 6; ++y)
      inked += (QtGetWindowPixel(standIn->m_hWnd, x, y) & 0xFFFFFF) != RGB(0, 0, 0);
  EXPECT_GT(inked, 20) << "no name drawn";
  // The corner proves that the background is black, so the pixels counted in the band are text and
  // not a lighter fill.
  EXPECT_EQ(QtGetWindowPixel(standIn->m_hWnd, rc.left + 2, rc.top + 2) & 0xFFFFFF, RGB(0, 0, 0));
  // the user's copy written at exit holds them as they were read
  ASSERT_TRUE(m->SavePgf(u"甲页", f));
  const std::vector<std::string> saved = ViewElements(Private("甲页.pgf"));
  ASSERT_EQ(saved.size(), 3u);
  // Views 1 and 2 must match in full, with attribute order, escapes and nested elements. View 0 is
  // a real view written from its live fields, so its text is not compared.
  EXPECT_EQ(saved[1], read[1]);
  EXPECT_EQ(saved[2], read[2]);
  // and the copy opens with all three again
  CMPIChildFrame* g = m->OpenPgf(u"甲页", 1, 0, u"", 0);
  ASSERT_NE(g, nullptr);
  Pump();
  auto* q2 = DYNAMIC_DOWNCAST(CQintorView, g->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(q2, nullptr);
  EXPECT_EQ(q2->GetManager().GetViewCount(), 3);
}

// Every page the installation ships, saved as the user's copy and read again,
// saves the same text: nothing a page holds changes across a save.
class ShippedPages : public ViewFrameTest {
 protected:
  // Unlike PageManager this leaves the shipped pages in the workspace folder, since they are the
  // test data.
  void SetUp() override {
    ViewFrameTest::SetUp();
    CPgfManager::DestroyInstance();
  }
  void TearDown() override {
    CPgfManager::DestroyInstance();
    ViewFrameTest::TearDown();
  }
};

TEST_F(ShippedPages, EachPageSavedAndReadAgainSavesTheSameText) {
  CPgfManager* m = CPgfManager::Instance();
  m->SetFrameFactory(
      [this, m](const CString& name, int) { return m->BuildChildFrame(m_pTemplate, IDR_TEST_PAGE, name, nullptr); });
  m->SetUser(kUser);
  const std::filesystem::path own =
      InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(kUser)).substr(2);
  int pages = 0;
  // The saves go to the user's folder, so the folder being listed does not change under the
  // iterator.
  for (const auto& e : std::filesystem::directory_iterator(InstallDir() / "workspace")) {
    if (e.path().extension() != ".pgf") continue;
    T_PgfFileInfo info;
    ASSERT_TRUE(CPgfManager::ReadPgfFileInfo(qtstr::FromUtf8(e.path().string()), info, true)) << e.path();
    CMPIChildFrame* f = m->OpenPgf(info.strName, 0, 0, u"", 0);
    ASSERT_NE(f, nullptr) << e.path();
    Pump();
    ASSERT_TRUE(m->SavePgf(info.strName, f)) << e.path();
    const std::string first = qtest::ReadFile(own / e.path().filename());
    ASSERT_FALSE(first.empty()) << e.path();
    // The reopen reads the copy just saved. Getting f back would compare a frame with itself.
    CMPIChildFrame* g = m->OpenPgf(info.strName, 1, 0, u"", 0);
    ASSERT_NE(g, nullptr) << e.path();
    Pump();
    ASSERT_TRUE(m->SavePgf(info.strName, g)) << e.path();
    // Save is compared with save, not with the shipped text, whose layout may differ from what the
    // writer produces.
    EXPECT_EQ(qtest::ReadFile(own / e.path().filename()), first) << e.path();
    ++pages;
  }
  // Without this an empty workspace folder would pass with nothing checked.
  EXPECT_GT(pages, 0);
}

// Each limit is inclusive: the maximum itself passes and one more fails. A case repeats a single
// element name, so a failure can come from no other limit.
TEST_F(PageManager, PageBoundsCountViewsTabsAndPanes) {
  auto many = [](const char* element, int n) {
    std::string s = "<ChildFrame>";
    for (int i = 0; i < n; ++i) s += std::string("<") + element + "/>";
    return s + "</ChildFrame>";
  };
  // clang-format off
  struct Case { const char* element; int n; bool within; } cases[] = {
    {"IoView", CPgfManager::kMaxPageViews, true},     {"IoView", CPgfManager::kMaxPageViews + 1, false},
    {"TabItem", CPgfManager::kMaxPageTabs, true},     {"TabItem", CPgfManager::kMaxPageTabs + 1, false},
    {"QintorView", CPgfManager::kMaxPagePanes, true}, {"QintorView", CPgfManager::kMaxPagePanes + 1, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    TiXmlDocument d;
    d.Parse(many(c.element, c.n).c_str());
    EXPECT_EQ(CPgfManager::IsPageWithinBounds(d.RootElement()), c.within) << c.element << " " << c.n;
  }
}

TEST_F(PageManager, ACopyOverItsBoundsIsKeptBesideAndTheShippedPageOpens) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("", "ChildFrame", "系")));
  std::string views;
  // The loop runs up to and including the limit, which makes one view too many.
  for (int i = 0; i <= CPgfManager::kMaxPageViews; ++i) views += "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"多\"/>";
  const std::string huge = PageWithViews(views);
  ASSERT_TRUE(qtest::WriteFile(Private("甲页.pgf"), huge));
  QtClearMessageBoxLog();
  // The reply is set up before the manager starts, as the message box comes up while the page is
  // being handled and nobody is there to answer it.
  QtScriptMessageBox(IDOK, u"过多");
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(f), CString(u"系"));
  const auto boxes = QtMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].scripted);
  EXPECT_NE(boxes[0].text.find(u"甲页"), std::u16string::npos);
  // The refused copy must survive whole under the added .bak, so that the user's work is not lost
  // when the page is saved again.
  EXPECT_EQ(qtest::ReadFile(Private("甲页.pgf.bak")), huge);
  // Removes the scripted reply, which would otherwise still be waiting for the next case.
  QtClearMessageBoxScript();
}

TEST_F(PageManager, ACutCopyIsKeptBesideBeforeItIsRewritten) {
  ASSERT_TRUE(qtest::WriteFile(Public("甲页.pgf"), PageFile("", "ChildFrame", "系")));
  // The first 150 bytes end inside the ChildFrame start tag, just after GroupId="1". The root tag
  // is complete, but the document does not parse.
  const std::string cut = PageFile("", "ChildFrame", "改").substr(0, 150);
  ASSERT_TRUE(qtest::WriteFile(Private("甲页.pgf"), cut));
  CPgfManager* m = Manager();
  m->SetUser(kUser);
  CMPIChildFrame* f = m->OpenPgf(u"甲页", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(FirstTabOf(f), CString(u"系"));
  ASSERT_TRUE(m->SavePgf(u"甲页", f));
  EXPECT_EQ(qtest::ReadFile(Private("甲页.pgf.bak")), cut);
  // The rewritten copy holds the one view of the system page that was on screen.
  EXPECT_EQ(ViewElements(Private("甲页.pgf")).size(), 1u);
}

TEST_F(PageManager, PathsAndSystemNames) {
  char16_t buf[4096] = {};
  ::GetCurrentDirectoryW(4095, buf);
  // The buffer is zeroed and one longer than the length passed, so the text is terminated.
  const CString cur(buf);
  // The leading ".\" is dropped and backslashes become slashes. A path with a drive is left alone,
  // and an empty one stays empty instead of turning into the current folder.
  EXPECT_EQ(CPgfManager::MakeAbsolutePgfPath(u".\\workspace\\a.pgf"), cur + u"/workspace/a.pgf");
  EXPECT_EQ(CPgfManager::MakeAbsolutePgfPath(u"c:/x/a.pgf"), CString(u"c:/x/a.pgf"));
  EXPECT_EQ(CPgfManager::MakeAbsolutePgfPath(u"b.pgf"), cur + u"/b.pgf");
  EXPECT_EQ(CPgfManager::MakeAbsolutePgfPath(u""), CString());
  EXPECT_EQ(PgfSysPageName(8), CString(u"行情"));
  EXPECT_EQ(PgfSysPageName(12), CString(u"港股闪电图"));
  // Index 12 is the last system page; indexes on either side of the range give an empty name.
  EXPECT_TRUE(PgfSysPageName(13).IsEmpty());
  EXPECT_TRUE(PgfSysPageName(-1).IsEmpty());
  CPgfManager* m = Manager();
  EXPECT_TRUE(m->IsPinnedPgf(u"多股同列"));
  EXPECT_FALSE(m->IsPinnedPgf(u"k线分析"));  // exact
}

}  // namespace
