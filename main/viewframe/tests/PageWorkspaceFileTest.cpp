// The workspace file over the test desk: written from the open frames and
// applied again, the frame order and counts, the placement applied once, a
// read-only file left alone, and a writer killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ViewFrameTestSupport.h"
#include "WorkspaceFile.h"

namespace {

using namespace vftest;

class PageWorkspaceFile : public ViewFrameTest {
 protected:
  std::string Path(const char* name) { return (InstallDir() / name).string(); }
  // The group ids of the desk's child frames from the top of the z-order down.
  std::vector<int> Groups() {
    std::vector<int> out;
    for (HWND c = ::GetWindow(m_pDesk->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c))) out.push_back(f->GetGroupId());
    return out;
  }
  // A frame with one pane (a frame without layout cannot be written).
  CMPIChildFrame* Frame() {
    CMPIChildFrame* f = OpenPage();
    if (f) PaneWithViews(f, {u"甲"});
    return f;
  }
  void CloseAll() {
    for (HWND c = ::GetWindow(m_pDesk->m_hWndMDIClient, GW_CHILD); c;) {
      HWND next = ::GetWindow(c, GW_HWNDNEXT);
      ::SendMessageW(c, WM_CLOSE, 0, 0);
      c = next;
    }
    Pump();
  }
};

TEST_F(PageWorkspaceFile, FramesRoundTripInZOrderAndThePlacementIsAppliedOnce) {
  for (int g : {3, 5, 7}) {
    CMPIChildFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    f->SetGroupId(g);
  }
  CMPIChildFrame* named = Frame();
  named->SetPgfName(u"甲页");  // a named page is saved as its page, not here
  m_pDesk->MDIActivate(named);
  Pump();
  std::vector<int> before = Groups();
  std::erase(before, named->GetGroupId());
  ASSERT_EQ(before.size(), 3u);

  const std::string path = Path("我的.wsp");
  CString text;
  const int range = 2;
  ASSERT_EQ(CWorkspaceFile::Save(path.c_str(), m_pDesk, u"名\"&<甲", u"1.2.3", false, &range, &text),
            CWorkspaceFile::ESave::Written);
  EXPECT_EQ(GetWorkspaceShowName(path.c_str()), CString(u"名\"&<甲"));
  EXPECT_EQ(GetWorkspaceVersion(path.c_str()), CString(u"1.2.3"));
  EXPECT_NE(text.Find(u"WindowCounts=\"3\""), -1);
  EXPECT_NE(text.Find(u"FaceEffectRange = \"2\""), -1);

  CloseAll();
  ASSERT_TRUE(Groups().empty());
  // a stored normal show command still opens maximised; the next workspace
  // leaves the window where it is
  m_pDesk->ShowWindow(SW_RESTORE);
  Pump();
  int apply = 1, loading = 0, face = -1;
  ASSERT_EQ(CWorkspaceFile::Apply(path.c_str(), m_pDesk, m_pTemplate, IDR_TEST_PAGE, apply, loading, &face), 1);
  Pump();
  EXPECT_EQ(apply, 0);
  EXPECT_EQ(loading, 0);
  EXPECT_EQ(face, 2);
  EXPECT_EQ(Groups(), before);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  m_pDesk->GetWindowPlacement(&wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));

  m_pDesk->ShowWindow(SW_RESTORE);
  Pump();
  ASSERT_EQ(CWorkspaceFile::Apply(path.c_str(), m_pDesk, m_pTemplate, IDR_TEST_PAGE, apply, loading, nullptr), 1);
  Pump();
  m_pDesk->GetWindowPlacement(&wp);
  EXPECT_NE(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(Groups().size(), 6u);

  // with only named pages open, no frame is written
  CloseAll();
  Frame()->SetPgfName(u"乙页");
  ASSERT_EQ(CWorkspaceFile::Save(path.c_str(), m_pDesk, u"", u"", false, nullptr, &text),
            CWorkspaceFile::ESave::Written);
  EXPECT_NE(text.Find(u"WindowCounts=\"0\""), -1);
  EXPECT_EQ(text.Find(u"<ChildFrame"), -1);
}

TEST_F(PageWorkspaceFile, WindowCountsSelectsTheFramesAndOtherElementsAreIgnored) {
  const std::string path = Path("counts.wsp");
  ASSERT_TRUE(qtest::WriteFile(path,
                               "<XMLDATA version=\"1\" data=\"WorkSpace\"><MainFrame WindowCounts=\"2\" showCmd=\"1\" "
                               "NormalPosition.left=\"150\" NormalPosition.right=\"950\">"
                               "<ChildFrame zindex=\"0\" GroupId=\"1\"/><Note/><ChildFrame zindex=\"1\" GroupId=\"2\"/>"
                               "<ChildFrame zindex=\"1\" GroupId=\"3\"/><ChildFrame zindex=\"2\" GroupId=\"4\"/>"
                               "<ChildFrame zindex=\"99999999\" GroupId=\"5\"/></MainFrame></XMLDATA>"));
  TiXmlDocument doc;
  T_WorkspaceContent c;
  ASSERT_TRUE(CWorkspaceFile::Read(path.c_str(), doc, c));
  std::vector<std::string> groups;
  for (TiXmlElement* e : c.aChildFrames) groups.push_back(e->Attribute("GroupId"));
  EXPECT_EQ(groups, (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(c.Placement.iShowCmd, 1);
  EXPECT_EQ(CWorkspaceFile::AppliedPlacement(c).iShowCmd, 3);
  EXPECT_EQ(c.Placement.rcNormal.right, 950);

  // not a workspace: a missing file, another first element, no root
  ASSERT_TRUE(qtest::WriteFile(Path("other.wsp"), "<XMLDATA><Other/><MainFrame/></XMLDATA>"));
  EXPECT_FALSE(CWorkspaceFile::Read(Path("other.wsp").c_str(), doc, c));
  EXPECT_FALSE(CWorkspaceFile::Read(Path("none.wsp").c_str(), doc, c));
  int apply = 1, loading = 0;
  EXPECT_EQ(
      CWorkspaceFile::Apply(Path("other.wsp").c_str(), m_pDesk, m_pTemplate, IDR_TEST_PAGE, apply, loading, nullptr),
      0);
  EXPECT_EQ(apply, 1);
  EXPECT_EQ(loading, 0);

  // the default text reads as one frame
  const std::string def = Path("default.wsp");
  ASSERT_TRUE(
      SaveUtf8TextFile(def.c_str(), CWorkspaceFile::GetDefaultText(CMPIChildFrame::MakeNewChildFrameXml(0, 0, 0))));
  ASSERT_TRUE(CWorkspaceFile::Read(def.c_str(), doc, c));
  EXPECT_EQ(c.iWindowCounts, 1);
  EXPECT_EQ(c.aChildFrames.size(), 1u);
  EXPECT_EQ(c.Placement.rcNormal, CRect(150, 50, 950, 650));
}

TEST_F(PageWorkspaceFile, AReadOnlyWorkspaceIsLeftUntouched) {
  const std::string path = Path("ro.wsp");
  const std::string bytes =
      "<XMLDATA version=\"1\" data=\"WorkSpace\" readonly=\"1\"><MainFrame WindowCounts=\"0\"/></XMLDATA>";
  ASSERT_TRUE(qtest::WriteFile(path, bytes));
  Frame();
  EXPECT_TRUE(IsWorkspaceReadOnly(path.c_str()));
  EXPECT_EQ(CWorkspaceFile::Save(path.c_str(), m_pDesk, u"x", u"1", false, nullptr, nullptr),
            CWorkspaceFile::ESave::ReadOnly);
  EXPECT_EQ(qtest::ReadFile(path), bytes);
  ASSERT_TRUE(SetWorkspaceReadOnly(path.c_str(), FALSE));
  EXPECT_FALSE(IsWorkspaceReadOnly(path.c_str()));
  EXPECT_EQ(CWorkspaceFile::Save(path.c_str(), m_pDesk, u"x", u"1", false, nullptr, nullptr),
            CWorkspaceFile::ESave::Written);
  EXPECT_FALSE(SetWorkspaceReadOnly(Path("none.wsp").c_str(), TRUE));
  EXPECT_FALSE(IsWorkspaceReadOnly(Path("none.wsp").c_str()));
  // the show name is held to 1023 characters
  const std::string longName(2000, 'n');
  ASSERT_TRUE(qtest::WriteFile(Path("long.wsp"), "<XMLDATA FileShowName=\"" + longName + "\"/>"));
  EXPECT_EQ(GetWorkspaceShowName(Path("long.wsp").c_str()).GetLength(), 1023);
}

TEST_F(PageWorkspaceFile, AWriterKilledHalfWayLeavesTheOldFileWhole) {
  const std::string path = Path("work.wsp");
  T_WorkspacePlacement p;
  const CString old = CWorkspaceFile::BuildText(u"1", u"旧", false, p, nullptr, {});
  ASSERT_TRUE(SaveUtf8TextFile(path.c_str(), old));
  const std::string oldBytes = qtest::ReadFile(path);
  // a large new text, so that the writer is caught while it writes
  std::vector<CString> frames(4000, CMPIChildFrame::MakeNewChildFrameXml(0, 0, 0));
  const CString big = CWorkspaceFile::BuildText(u"2", u"新", false, p, nullptr, frames);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) SaveUtf8TextFile(path.c_str(), big);
  }
  // wait for a temporary file beside it, then kill the writer
  bool seen = false;
  for (int i = 0; i < 2'000'000 && !seen; ++i)
    for (const auto& e : std::filesystem::directory_iterator(InstallDir()))
      if (e.path().filename().string().rfind("work.wsp.", 0) == 0) seen = true;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(seen);
  const std::string now = qtest::ReadFile(path);
  std::string newBytes;
  {
    const std::string probe = Path("probe.wsp");
    ASSERT_TRUE(SaveUtf8TextFile(probe.c_str(), big));
    newBytes = qtest::ReadFile(probe);
  }
  EXPECT_TRUE(now == oldBytes || now == newBytes) << now.size();
  TiXmlDocument doc;
  T_WorkspaceContent c;
  EXPECT_TRUE(CWorkspaceFile::Read(path.c_str(), doc, c));
}

}  // namespace
