// Arrays of owned pointers in the message objects.
#pragma once

#include "afxbase.h"

// Deletes every non-null element once, clears its slot, then empties the
// array.
template <class T, class ARG>
void MmiDeleteOwnedArray(CArray<T*, ARG>& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) {
    T* p = array[i];
    array[i] = nullptr;
    delete p;
  }
  array.RemoveAll();
}

// The same for an array whose elements may lie in a block that owns them:
// only the others are deleted.
template <class T, class ARG, class Block>
void MmiDeleteOwnedArray(CArray<T*, ARG>& array, const Block& block) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) {
    T* p = array[i];
    array[i] = nullptr;
    if (!block.Holds(p)) delete p;
  }
  array.RemoveAll();
}
