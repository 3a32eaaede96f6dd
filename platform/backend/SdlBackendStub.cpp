/*
 * Satisfies CreateSdlBackend() with a null pointer, so callers get no backend.
 */
#include "platform/backend/Backends.h"

namespace backend {
std::unique_ptr<ui::Backend> CreateSdlBackend() { return nullptr; }
}  // namespace backend
