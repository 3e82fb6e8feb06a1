// The value-reading rules every answer follows.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace auth {

// obj[key] when obj is an object holding key, else null.
const Json::Value& Member(const Json::Value& obj, const char* key);
// A JSON integer (not a real, text or boolean) that fits 32 signed bits.
bool ReadInt(const Json::Value& obj, const char* key, int32_t& field);
// A JSON string, UTF-8 converted to UTF-16; empty otherwise.
std::u16string ReadText(const Json::Value& obj, const char* key);
// A JSON string's bytes as they are; empty otherwise.
std::string ReadNarrow(const Json::Value& obj, const char* key);
// C's atoi rule (saturating): blanks, a sign, digits up to the first other.
int32_t AtoiRule(const std::string& text);
int32_t AtoiRule(const std::u16string& text);
// An array or null (null counts as an array without elements).
bool IsArrayLike(const Json::Value& v);
// Copies at most size - 1 units and a terminating zero, never half a pair.
void CopyCut(const std::u16string& text, char16_t* field, size_t size);

}  // namespace auth
