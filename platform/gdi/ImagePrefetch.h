// Image files decoded ahead, on a thread of their own, while the program does other work: a start
// names the files its last start loaded, and a load of one of them takes the image decoded ahead
// instead of decoding it again, as long as the file is still the one that was decoded.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/ImageCodec.h"

namespace gdi {

// Starts decoding the files (host paths), in order, on a thread of their own.
void PrefetchImages(std::vector<std::string> hostPaths);
// The image decoded ahead for the file, when the file has not changed since (size, change time,
// inode); waits while it is being decoded. False when there is none (the caller decodes the file),
// and for good once asked.
bool TakePrefetchedImage(const std::string& hostPath, codec::Image* out);
// Waits for the thread and lets go of every image decoded ahead and not taken.
void EndPrefetch();

// While on, the image files loaded (host paths, each once, in the order of their first load) are
// noted, for the next start to name.
void NoteImageLoads(bool on);
void NoteImageLoad(const std::string& hostPath);
std::vector<std::string> NotedImageLoads();

}  // namespace gdi
