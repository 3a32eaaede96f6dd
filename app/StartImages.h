// The image files a start of the game window loads, decoded ahead: each start notes them in a list
// in the user's own folder beside the registry store, and the next start decodes those on a thread
// of its own while it starts its screen and answers its lobby.
#pragma once

// Starts decoding the files the last start loaded, and notes the ones this start loads.
void PrefetchStartImages();
// The start is over (its window is shown): lets go of what was decoded ahead and not used, and
// keeps the list of what this start loaded when it differs.
void KeepStartImages();
