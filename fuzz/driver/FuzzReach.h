// What a fuzz target tells when an input got through to the reader it fuzzes
// (the reader took it, or read it to its end): the seed run fails when no seed
// did, so a target whose inputs never arrive (a file written where the reader
// does not look) is caught.
#pragma once

inline long& FuzzReachedCount() {
  static long count = 0;
  return count;
}

inline void FuzzReached() { ++FuzzReachedCount(); }
