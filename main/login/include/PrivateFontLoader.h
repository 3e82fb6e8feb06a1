// The terminal's own font files: read from "font.xml" in the public
// configuration folder and added for the process at start-up (the top-level
// windows are told with WM_FONTCHANGE), removed again at exit. UI thread only.
#pragma once

#include "Containers.h"
#include "AfxString.h"

class CPrivateFontLoader {
 public:
  // Made on the first call, which reads the list and adds the fonts; later
  // calls return the same loader. It goes at process exit.
  static CPrivateFontLoader* GetInstance();
  // Removes its fonts and forgets the instance (the next GetInstance reads
  // the list again); for tests that start the program's steps more than once.
  static void DestroyInstance();

  // Reads "font.xml" at the path into the file names; false when nothing
  // could be read (the list is then empty).
  bool ReadFontList(const CString& StrXmlPath);
  // Adds the listed files of the font folder; the number added.
  int AddFonts(const CString& StrFontFolder);
  // Removes the fonts that were added.
  void RemoveFonts();

  const CStringArray& GetFileNames() const { return m_aFileNames; }
  const CStringArray& GetAddedPaths() const { return m_aAddedPaths; }

  CPrivateFontLoader() = default;
  ~CPrivateFontLoader();
  CPrivateFontLoader(const CPrivateFontLoader&) = delete;
  CPrivateFontLoader& operator=(const CPrivateFontLoader&) = delete;

 private:
  CStringArray m_aFileNames;
  CStringArray m_aAddedPaths;
};
