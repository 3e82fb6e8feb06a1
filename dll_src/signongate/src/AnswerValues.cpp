#include "AnswerValues.h"

#include "TextCoding.h"

#include <climits>

namespace auth {

const Json::Value& Member(const Json::Value& obj, const char* key) {
  static const Json::Value null;
  if (!obj.isObject()) return null;
  const Json::Value* v = obj.find(key, key + std::char_traits<char>::length(key));
  return v ? *v : null;
}

bool ReadInt(const Json::Value& obj, const char* key, int32_t& field) {
  const Json::Value& v = Member(obj, key);
  if ((v.type() == Json::intValue || v.type() == Json::uintValue) && v.isInt()) {
    field = v.asInt();
    return true;
  }
  return false;
}

std::u16string ReadText(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  if (!v.isString()) return {};
  std::u16string out;
  if (!Utf8ToUnicode(v.asString().c_str(), out)) return {};
  return out;
}

std::string ReadNarrow(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  return v.isString() ? v.asString() : std::string();
}

template <class S>
static int32_t Atoi(const S& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (neg) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int32_t>(v);
}

int32_t AtoiRule(const std::string& text) { return Atoi(text); }
int32_t AtoiRule(const std::u16string& text) { return Atoi(text); }

bool IsArrayLike(const Json::Value& v) { return v.isArray() || v.isNull(); }

void CopyCut(const std::u16string& text, char16_t* field, size_t size) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  for (size_t i = n; i < size; ++i) field[i] = 0;
}

}  // namespace auth
