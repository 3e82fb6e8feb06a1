// Attribute helpers for the store files: UTF-8 texts, numbers that read back
// exactly, and defaults for missing or broken values.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <string>

class TiXmlDocument;
class TiXmlElement;

// Reads an XML file for the stores: false, with a reason, for a missing file,
// bytes that are not UTF-8, nesting too deep to parse safely, or bad XML.
bool LoadXmlFile(TiXmlDocument& doc, const CString& StrPath, CString& StrError);

inline constexpr const char* KXmlFormulaElement = "index";

std::string FormatXmlFloat(float f);
void SetXmlText(TiXmlElement* p, const char* pszName, const CString& StrValue);
void SetXmlFloat(TiXmlElement* p, const char* pszName, float f);
void SetXmlDword(TiXmlElement* p, const char* pszName, DWORD dw);
CString GetXmlText(const TiXmlElement* p, const char* pszName);
float GetXmlFloat(const TiXmlElement* p, const char* pszName, float fDefault);
int GetXmlInt(const TiXmlElement* p, const char* pszName, int iDefault);
DWORD GetXmlDword(const TiXmlElement* p, const char* pszName, DWORD dwDefault);
