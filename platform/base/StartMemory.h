// Where large buffers come from. For the life of the program each one is mapped on its own, so
// that a freed one goes back to the system at once (window-sized pixel buffers come and go with
// paints). While a program starts and paints its first window, though, they come from the heap and
// its pages serve the next one: every page of a fresh mapping costs a fault when first touched, and
// a first paint makes and drops a good many such buffers.
#pragma once

// Large buffers are mapped on their own: the program's rule, set as it starts.
void MapLargeBuffersOnTheirOwn();

// Large buffers from the heap until EndStartMemory, and a part of the heap made ready for them by
// threads of their own: made now (call it before other threads load libraries), at work from
// WarmStartMemory on (once the program's screen has started to start: the page faults would hold
// up its connection to the display).
void BeginStartMemory();
void WarmStartMemory();
// (A run that shows no window ends it at once.)
// The first window shows: large buffers are mapped on their own from now on, and the heap gives
// back what it holds free. Once; nothing before BeginStartMemory.
void EndStartMemory();
