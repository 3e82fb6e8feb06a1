// The blocks a log-in makes: the logic blocks of each synchronisation, the
// user's, the system's and the custom block files once per user, all on the UI thread
// before the markets are announced.
#include "BlockConfig.h"
#include "BlockManager.h"
#include "CenterManager.h"

namespace {
// The data centre whose merchs the process-wide blocks point at.
const CCenterManager* s_pBlocksOwner = nullptr;
}  // namespace

void CCenterManager::LoadBlocks() {
  CheckUiThread("LoadBlocks");
  s_pBlocksOwner = this;
  CBlockConfig* config = CBlockConfig::Instance();
  config->LoadLogicBlocks(std::string(m_aLogicBlockFile.begin(), m_aLogicBlockFile.end()), m_MerchManager);
  const CString user = GetUserName();
  if (!m_bBlocksLoaded || user != m_StrBlocksUser) {
    // a re-synchronisation keeps the blocks the user has (each change is saved as it is made)
    CUserBlockManager::Instance()->Construct(user, &m_MerchManager);
    CSysBlockManager::Instance()->Construct(&m_MerchManager);
    CCustomBlockManager::Instance()->Construct(user, &m_MerchManager);
    m_StrBlocksUser = user;
    m_bBlocksLoaded = true;
  }
  config->Done();
}

void CCenterManager::UnloadBlocks() {
  if (s_pBlocksOwner != this) return;
  // the blocks hold this centre's merchs, which go with it
  CBlockConfig::DeleteInstance();
  CUserBlockManager::Instance()->Reset();
  CSysBlockManager::Instance()->Reset();
  CCustomBlockManager::Instance()->Reset();
  s_pBlocksOwner = nullptr;
}
