// The web build's data directory lives in memory, mirrored to the browser's IndexedDB (IDBFS).
// A write to the store is kept only once the mirror has been synced after it: each write asks
// for a sync, and the counts say how far the mirror has come.
#pragma once

namespace platform::DataSync {

/// A write to the data directory has landed in memory; a sync to IndexedDB follows.
void Written();
/// Writes so far, and how many of them the last finished sync covered.
long writes();
long synced();
/// Syncs that failed (IndexedDB full or refused); the next write tries again.
long failures();

}  // namespace platform::DataSync
