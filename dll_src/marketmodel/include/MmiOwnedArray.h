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
