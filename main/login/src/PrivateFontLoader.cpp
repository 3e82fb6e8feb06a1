#include "PrivateFontLoader.h"

#include <tinyxml.h>

#include <memory>

#include "Gdi.h"
#include "MessageCore.h"
#include "PathFactory.h"
#include "PrivateFonts.h"
#include "WinMessages.h"
#include "EtcXmlConfig.h"

namespace {
std::unique_ptr<CPrivateFontLoader>& Slot() {
  static std::unique_ptr<CPrivateFontLoader> loader;
  return loader;
}

void StartStop(bool bStart) {
  if (bStart) {
    CPrivateFontLoader::GetInstance();
  } else if (Slot()) {
    Slot()->RemoveFonts();
  }
}

const bool s_registered = (SetPrivateFontsHandler(&StartStop), true);
}  // namespace

CPrivateFontLoader* CPrivateFontLoader::GetInstance() {
  if (!Slot()) {
    Slot() = std::make_unique<CPrivateFontLoader>();
    Slot()->ReadFontList(CPathFactory::GetPublicConfigPath() + u"font.xml");
    Slot()->AddFonts(CPathFactory::GetFontPath());
  }
  return Slot().get();
}

void CPrivateFontLoader::DestroyInstance() { Slot().reset(); }

CPrivateFontLoader::~CPrivateFontLoader() { RemoveFonts(); }

bool CPrivateFontLoader::ReadFontList(const CString& StrXmlPath) {
  m_aFileNames.RemoveAll();
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, StrXmlPath, TIXML_ENCODING_UTF8)) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root || std::string(root->Value()) != "XMLDATA") return false;
  for (const TiXmlElement* e = root->FirstChildElement("font"); e; e = e->NextSiblingElement("font"))
    if (const char* file = e->Attribute("file"); file && *file) m_aFileNames.Add(qtstr::FromUtf8(file));
  return true;
}

int CPrivateFontLoader::AddFonts(const CString& StrFontFolder) {
  int added = 0;
  for (INT_PTR i = 0; i < m_aFileNames.GetSize(); ++i) {
    const CString path = StrFontFolder + m_aFileNames[i];
    if (::AddFontResourceW(path) > 0) {
      m_aAddedPaths.Add(path);
      ++added;
    }
  }
  m_aFileNames.RemoveAll();
  if (added > 0) ::SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  return added;
}

void CPrivateFontLoader::RemoveFonts() {
  if (m_aAddedPaths.IsEmpty()) return;
  for (INT_PTR i = 0; i < m_aAddedPaths.GetSize(); ++i) ::RemoveFontResourceW(m_aAddedPaths[i]);
  ::SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  m_aAddedPaths.RemoveAll();
}
