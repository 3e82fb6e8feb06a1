#include "JsonHelpers.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

std::string FormatText(const char* pszFormat, ...) {
  if (!pszFormat) return {};
  va_list args;
  va_start(args, pszFormat);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pszFormat, args);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

bool JsonParseOrThrow(Json::Value& Value, const std::string& strText) {
  Value = JsonParseOrThrow(strText);
  return true;
}

const Json::Value& JsonGetMember(const Json::Value& Value, const char* pszKey) {
  if (!Value.isObject() || !Value.isMember(pszKey)) throw std::invalid_argument(FormatText("key:%s no exsit!", pszKey));
  return Value[pszKey];
}

double JsonGetDouble(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = JsonGetMember(Value, pszKey);
  if (!m.isNumeric()) throw std::invalid_argument(FormatText("key:%s no number type!", pszKey));
  return m.asDouble();
}

float JsonGetFloat(const Json::Value& Value, const char* pszKey) {
  return static_cast<float>(JsonGetDouble(Value, pszKey));
}

double JsonGetInt64(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = JsonGetMember(Value, pszKey);
  if (!m.isIntegral()) throw std::invalid_argument(FormatText("key:%s no number type!", pszKey));
  return static_cast<double>(m.asInt64());
}

std::string JsonGetString(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = JsonGetMember(Value, pszKey);
  if (!m.isString()) throw std::invalid_argument(FormatText("key:%s no string type!", pszKey));
  return m.asString();
}
