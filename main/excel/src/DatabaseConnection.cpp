/*
 * Keeps one shared connection to the profit and loss database of the current user, opened when it
 * is first asked for. GetDataBase connects on demand through Connect, which finds the file by user
 * name and hands it to OpenFile. The database object outlives a failed attempt, so the next
 * request tries again with it. Reset deletes it, so a pointer from GetDataBase must not be kept
 * across a Reset.
 */
#include "DatabaseConnection.h"

#include <sys/stat.h>

#include "AbsCenterManager.h"
#include "DataBase.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorDoc.h"

CDatabaseConnection& CDatabaseConnection::Instance() {
  static CDatabaseConnection instance;
  return instance;
}

CDatabaseConnection::~CDatabaseConnection() { Reset(); }

void CDatabaseConnection::Reset() {
  m_bConnected = false;
  delete m_pDataBase;
  m_pDataBase = nullptr;
  m_StrPassword.Empty();
}

CDataBase* CDatabaseConnection::GetDataBase() {
  if (!m_bConnected) Connect();
  return m_bConnected ? m_pDataBase : nullptr;
}

void CDatabaseConnection::Connect() {
  if (!m_pDataBase) {
    try {
      m_pDataBase = new CDataBase();
    } catch (...) {
      LgPromptBox(LgTranslateText(u"DatabaseConnection_55",
                                  u"您的机器尚未安装 Microsoft Data Access Components (MDAC)，请先下载安装！"),
                  MB_OK);
      m_pDataBase = nullptr;
    }
  }
  if (!m_pDataBase) return;
  // Before a document, a centre and a user name exist the connection just stays closed, and a
  // later GetDataBase looks again.
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  if (!center) return;
  const CString user = center->GetUserName();
  if (user.IsEmpty()) return;
  const CString path = CPathFactory::GetProfitLossDbPath(user);
  if (path.IsEmpty()) return;
  m_bConnected = OpenFile(path, m_StrPassword, -1);
}

bool CDatabaseConnection::OpenFile(const CString& StrPath, const CString& StrPassword, long lOptions) {
  if (!m_pDataBase) return false;
  // the user's own file: readable by its owner only
  ::chmod(qtstr::ToUtf8(StrPath).c_str(), S_IRUSR | S_IWUSR);
  CString quoted = StrPath;
  // The path stands between double quotes in the connection string, so a quote inside it is
  // doubled: a"b becomes a""b. The password below needs the same.
  quoted.Replace(u"\"", u"\"\"");
  CString connect = u"Provider=Microsoft.Jet.OLEDB.4.0; Data Source=\"" + quoted + u"\"";
  if (!StrPassword.IsEmpty()) {
    CString pw = StrPassword;
    pw.Replace(u"\"", u"\"\"");
    connect += u"; Jet OLEDB:Database Password=\"" + pw + u"\";";
  }
  m_pDataBase->m_strConnect = connect;
  return m_pDataBase->Open(lOptions);
}
