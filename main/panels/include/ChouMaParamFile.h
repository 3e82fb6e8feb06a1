// The chip parameters' file, "chouMaParam.xml" of the log-in user's private
// configuration folder: read once per process into the shared set, written
// (a temporary file, then a rename) after every change from the settings.
#pragma once

#include <string>

#include "DlgChouMaSetting.h"

// Reads the file into Param; fields the file lacks keep their value, values
// out of range take their safe default. False when the file cannot be read
// or has no root or "param" element (Param then untouched).
bool LoadChouMaParam(const std::string& StrPathUtf8, T_ChouMaParam& Param);
// Writes the whole set; false (the old file kept) when it cannot be written.
bool SaveChouMaParam(const std::string& StrPathUtf8, const T_ChouMaParam& Param);
// The file of the logged-in user; empty without a data centre.
std::string GetChouMaParamPath();
