// Service messages of the session: pushed information notices, the timed
// message, the indicator right question, strategy records and the user-stock
// change the web pages ask for. UI thread.
#include <json/json.h>

#include <memory>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "EtcXmlConfig.h"
#include "Language.h"
#include "MainFrm.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "ServiceDispose.h"
#include "SessionWindows.h"
#include "SignonGate.h"

namespace {
// The source name pushed notices carry.
constexpr char16_t kNoticeSource[] = u"行情终端";

bool KnownInfoType(int iCode) { return (iCode >= 1 && iCode <= 7) || iCode == 30; }
}  // namespace

void CMainFrame::ShowInfoMessage(const Json::Value& Data) {
  if ((!m_pPushMessageWnd && !m_pPushPopup) || !Data.isObject()) return;
  const Json::Value& type = Data["Infotypecode"];
  if (!type.isInt()) return;
  const int code = type.asInt();
  if (!KnownInfoType(code)) return;
  T_PushMessageRecord record;
  record.m_StrSource = kNoticeSource;
  record.m_iTypeCode = code;
  if (Data["title"].isString()) record.m_StrTitle = LgConvertTS(qtstr::FromUtf8(Data["title"].asString()));
  if (Data["content"].isString()) record.m_StrContent = qtstr::FromUtf8(Data["content"].asString());
  if (Data["exdata"].isString()) record.m_strExtra = Data["exdata"].asString();
  if (!record.m_StrContent.IsEmpty() && Data["url"].isString())
    record.m_StrLink = qtstr::FromUtf8(Data["url"].asString());
  if (record.m_StrContent.IsEmpty()) return;
  if (m_pPushPopup) {
    CWnd* popup = m_pPushPopup->GetPopupWnd();
    if (popup && ::IsWindow(popup->m_hWnd) && popup->IsWindowVisible())
      m_pPushPopup->ReplaceMessage(record);
    else
      PlacePushMessageWindow(record);
    return;
  }
  if (m_pPushMessageWnd->m_hWnd && m_pPushMessageWnd->IsWindowVisible())
    m_pPushMessageWnd->SetMessage(record);
  else
    PlacePushMessageWindow(record);
}

LRESULT CMainFrame::OnTimingMessage() {
  auth::iSignonGate* gate = GetSignonGate();
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  if (!answers) return 0;
  T_TimingMsg msg;
  answers->CopyTimingMsg(msg);
  if (msg.msgContent.empty()) return 0;
  T_PushMessageRecord record;
  record.m_StrTitle = LgConvertTS(CString(msg.msgTitle.c_str()));
  record.m_StrContent = CString(msg.msgContent.c_str());
  record.m_StrLink = CString(msg.msgLink.c_str());
  PlacePushMessageWindow(record);
  return 0;
}

LRESULT CMainFrame::OnIndexRightMsg(CString* pName, LPARAM lValue) {
  LRESULT answer = 1;
  if (pName) {
    CString code;
    if (CEtcXmlConfig::Instance().ReadEtcConfig(u"UserRightIndexName", pName->GetString(), u"", code) &&
        !code.IsEmpty())
      answer = CPluginFuncRight::Instance().IsUserHasRight(code, lValue != 0, false) ? 1 : 0;
  }
  CalchubFree(pName);
  return answer;
}

LRESULT CMainFrame::OnStrategyRecordsMsg(std::string* pText) {
  // the chart views draw strategy records once they take them; the text goes
  delete pText;
  return 0;
}

void CMainFrame::ChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove) {
  if (!GetQintorApp() || !GetDocument() || !GetCenterManager()) return;
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  const CString block = blocks->GetUserOptionsBlockName();
  if (block.IsEmpty() || StrCode.IsEmpty()) return;
  CMerch* merch = FindMerch(StrCode, iMarketId);
  if (!merch) return;
  CArray<CMerch*, CMerch*> merchs;
  merchs.Add(merch);
  if (bRemove)
    blocks->DelMerchFromUserBlock(merchs, block, 1, true, true);
  else
    blocks->AddMerchsToUserBlock(merchs, block, true, true, true);
}
