#include "game/Data_manager/Data_manager.h"

namespace rh {

Data_manager* Data_manager::Instance = nullptr;

}  // namespace rh
