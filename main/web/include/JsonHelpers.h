// The readers and the formatting helper of the page bridge. The strict
// readers (JsonParseOrThrow, JsonGetInt, JsonGetWString, JsonGetBool) live
// with the bridge; these are the rest. Every reader throws
// std::invalid_argument naming the key ("key:<k> no exsit!", "key:<k> no
// string type!"), so a handler reads all its parameters in one try block.
#pragma once

#include <json/json.h>

#include <cstdarg>
#include <string>

#include "NativeCallDispatcher.h"

// printf-style formatting into a text of exactly the formatted length.
std::string FormatText(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The parsed text into the value; true, or a throw.
bool JsonParseOrThrow(Json::Value& Value, const std::string& strText);
const Json::Value& JsonGetMember(const Json::Value& Value, const char* pszKey);
double JsonGetDouble(const Json::Value& Value, const char* pszKey);
float JsonGetFloat(const Json::Value& Value, const char* pszKey);
// A 64-bit integer, as a double.
double JsonGetInt64(const Json::Value& Value, const char* pszKey);
// The member's UTF-8 bytes.
std::string JsonGetString(const Json::Value& Value, const char* pszKey);
