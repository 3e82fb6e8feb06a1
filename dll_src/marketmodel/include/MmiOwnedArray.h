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
// only the others are deleted (their slots cleared first); the block's stay
// until the array is emptied.
template <class T, class ARG, class Block>
void MmiDeleteOwnedArray(CArray<T*, ARG>& array, const Block& block) {
  T** const items = array.GetData();
  for (INT_PTR i = 0, n = array.GetSize(); i < n; ++i) {
    T* p = items[i];
    if (block.Holds(p)) continue;
    items[i] = nullptr;
    delete p;
  }
  array.RemoveAll();
}
