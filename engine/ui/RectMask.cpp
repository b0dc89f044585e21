#include "engine/ui/RectMask.h"

namespace engine::ui {}  // namespace engine::ui
