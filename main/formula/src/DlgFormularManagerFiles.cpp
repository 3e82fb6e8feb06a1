// The manager's export of one user formula to a file and its import.
#include <cstdio>
#include <memory>
#include <string>

#include "AfxFile.h"
#include "CommonDialogs.h"
#include "DlgFormularManager.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FormulaDialogCommon.h"
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "TextCoding.h"

using formuladlg::Tr;

namespace {

// Files larger than this are no formula file.
constexpr size_t kMaxImportBytes = 4u << 20;

// Group names are the library's; quotes and angles are escaped so that no name breaks the file.
std::string AttrText(const CString& s) { return qtstr::ToUtf8(XmlEscapeString(s)); }

// The current folder, kept across a file dialog.
class CKeepCurrentDirectory {
 public:
  CKeepCurrentDirectory() { ::GetCurrentDirectoryW(260, m_buf); }
  ~CKeepCurrentDirectory() {
    if (m_buf[0]) ::SetCurrentDirectoryW(m_buf);
  }

 private:
  WCHAR m_buf[260] = {};
};

// A new unique file in the temporary folder; empty when none can be made.
CString NewTempFile() {
  WCHAR folder[MAX_PATH] = {};
  WCHAR file[MAX_PATH] = {};
  if (!::GetTempPathW(MAX_PATH, folder)) return CString();
  if (!::GetTempFileNameW(folder, u"fml", 0, file)) return CString();
  return CString(file);
}

}  // namespace

void CDlgFormularManager::ExportFormula() {
  CFormularContent* f = AsFormula(GetSelectedFormula());
  if (!f || f->m_StrName.IsEmpty()) return;
  const CString filter = Tr(u"dlgformularmanager_856_0", u"用户指标文件(*.xml)") + u"|*.xml||";
  CFileDialog dlg(FALSE, u"xml", f->m_StrName, 0, filter, this);
  CString path;
  {
    CKeepCurrentDirectory keep;
    if (dlg.DoModal() != IDOK) return;
    path = dlg.GetPathName();
  }
  WriteFormulaFile(path, f);
}

void CDlgFormularManager::WriteFormulaFile(const CString& StrPath, CFormularContent* pContent) {
  if (!pContent || StrPath.IsEmpty() || !m_pLib) return;
  CIndexContentXml* user = m_pLib->GetUserIndex();
  T_IndexMapPtr* entry = user ? user->Find(pContent) : nullptr;
  char head[512];
  std::snprintf(head, sizeof head,
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\">\n",
                GetXmlRootElementAttrVersion(), "1.0", GetXmlRootElementAttrApp(), "qintor",
                GetXmlRootElementAttrData(), "index", GetXmlRootElementAttrCodeType(), "0");
  std::string element;
  if (entry && entry->m_pElement) {
    TiXmlPrinter printer;
    entry->m_pElement->Accept(&printer);
    element = printer.CStr();
  }
  std::string body;
  const CIndexGroup* group = user ? user->GetGroupByType(pContent->m_eFormularType) : nullptr;
  const std::string type = std::to_string(static_cast<int>(pContent->m_eFormularType));
  if (group && group->HasSubGroups()) {
    if (const CIndexSubGroup* sub = group->GetFirstSubGroup())
      body = "<group1 name=\"" + AttrText(group->m_StrName) + "\" type=\"" + type + "\"> \n<group2 name=\"" +
             AttrText(sub->m_StrName) + "\"> \n " + element + " </group2> \n</group1>\n";
  } else if (group) {
    body = "<group1 name=\"" + AttrText(group->m_StrName) + "\" type=\"" + type + "\"> \n " + element + " </group1>\n";
  }
  const std::string bytes = std::string(head) + body + "</XMLDATA>";
  // written whole or not at all: a failed write leaves an existing file as it was
  if (!qtsys::WriteFileAtomically(qtsys::NativePath(StrPath.GetString()), bytes)) {
    const LONG err = static_cast<LONG>(::GetLastError());
    CFileException e(CFileException::OsErrorToException(err), err, StrPath);
    WCHAR text[512] = {};
    e.GetErrorMessage(text, 512);
    LgMessageBox(CString(text), formuladlg::AppName(), MB_ICONEXCLAMATION);
  }
}

void CDlgFormularManager::ImportFormula() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, u"xml文件 (*.xml)|*.xml|All Files (*.*)|*.*||", this);
  CString chosen;
  {
    CKeepCurrentDirectory keep;
    if (dlg.DoModal() != IDOK) return;
    chosen = dlg.GetPathName();
  }
  // the file is read through a copy of the manager's own, removed afterwards
  CFile in;
  if (!in.Open(chosen, CFile::modeRead | CFile::shareDenyNone)) return;
  if (in.GetLength() > kMaxImportBytes) return;
  const CString copyPath = NewTempFile();
  if (copyPath.IsEmpty()) return;
  struct CRemoveCopy {
    CString m_StrPath;
    ~CRemoveCopy() { ::DeleteFileW(m_StrPath); }
  } removeCopy{copyPath};
  {
    CFile out;
    if (!out.Open(copyPath, CFile::modeCreate | CFile::modeWrite)) return;
    BYTE piece[20];
    for (UINT n; (n = in.Read(piece, sizeof piece)) > 0;) out.Write(piece, n);
    out.Close();
  }
  in.Close();
  CIndexContentXml store;
  if (!store.Load(copyPath, false)) return;
  if (store.GetNameMap().empty() || !m_pLib) return;
  const T_IndexMapPtr& first = store.GetNameMap().begin()->second;
  if (!first.m_pContent) return;
  E_FormularType declared = EFTCount;
  for (E_FormularType t : {EFTNormal, EFTCdtChose, EFTTradeChose, EFTClrKLine})
    if (declared == EFTCount && store.GetGroupByType(t)) declared = t;
  if (declared == EFTCount) return;
  CFormularContent content(*first.m_pContent);
  content.m_bSystem = FALSE;
  content.m_bModify = FALSE;
  // a name the user already has is replaced only when the user says so
  if (CIndexContentXml* user = m_pLib->GetUserIndex(); user && user->Get(content.m_StrName)) {
    const CString question = content.m_StrName + u" 已存在,是否替换?";
    if (LgMessageBox(question, formuladlg::AppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    std::unique_ptr<CFormularContent> old(user->Get(content.m_StrName)->m_pContent->Clone());
    user->Del(content.m_StrName);
    if (!AddToUserStore(content, declared)) {
      AddToUserStore(*old, old->m_eFormularType);  // the user's formula back
      return;
    }
  } else if (!AddToUserStore(content, declared)) {
    return;
  }
  RememberName(content.m_StrName);
  RefreshAllViews();
}
