// Changes one attribute of an element in XML text without touching any other
// byte: the first element of that name among the root's children gets the
// value (the attribute added at the end of its start tag when absent).
#pragma once

#include <string>

// false when the text has no such element.
bool PatchTopLevelAttribute(std::string& xml, const char* element, const char* attribute, const std::string& value);
// Whether the root has a child element of that name.
bool HasTopLevelElement(const std::string& xml, const char* element);
