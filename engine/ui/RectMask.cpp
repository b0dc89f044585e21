#include "engine/ui/RectMask.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(RectMask);

}  // namespace engine::ui
