// The skin of the whole terminal, black or white, and what depends on it
// outside the face scheme: one- and three-state colours, the controls' bitmap
// resources, the image files under "./image/" and one default font.
#pragma once

#include "AfxString.h"
#include "Gdi.h"

enum E_SkinType { ESTBlack = 0, ESTWhite = 1 };
typedef int E_SkinOneColor;    // 0..58
typedef int E_SkinThreeColor;  // 0..7
typedef int E_SkinImgID;       // 0..14
typedef int E_SkinImgPath;     // 0..82 and the drawing tools' 497..526
typedef int E_SkinFont;        // 0

class CSkinManager {
 public:
  static CSkinManager& Ins();
  static void Purge();
  CSkinManager& operator=(const CSkinManager&) = default;

  // The type saved in SkinSetup.ini (black when none is saved).
  void Initialize();
  E_SkinType GetSkinType() const { return m_eSkinType; }
  // Saves the scheme of the skin being left, stores and writes the new type,
  // reloads the scheme for the user.
  void ChangeSkinType(E_SkinType& eType, CString& StrUserName);

  CString GetIoViewFaceFileName() const;
  // The face file in the user's private configuration folder; empty when the
  // user name cannot name a folder inside the installation.
  CString GetIoViewFacePath(const CString& StrUserName) const;

  unsigned long GetOneColor(E_SkinOneColor eColor, unsigned long& clr) const;
  unsigned long GetThreeColor(E_SkinThreeColor eColor, unsigned long& clrFirst, unsigned long& clrMiddle,
                              unsigned long& clrLast) const;
  unsigned long GetImageID(E_SkinImgID eID, int& iID) const;
  unsigned long GetImagePath(E_SkinImgPath ePath, CString& StrPath, const CString& StrSubFolder) const;
  // "./image/<skin folder>/StrRelative" when the skin has that picture of its
  // own, else the one picture both skins share ("./image/StrRelative").
  CString GetSkinImageFile(const CString& StrRelative) const;
  unsigned long GetFont(E_SkinFont eFont, LOGFONTW& Font) const;

 private:
  CSkinManager() = default;
  CString GetImgRootPath(bool bCommon, const CString& StrSubFolder) const;

  E_SkinType m_eSkinType = ESTWhite;
  static CSkinManager* s_pIns;
};
