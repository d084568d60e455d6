#pragma once
// The quality level and the frame-rate target the game asks for. The level is kept for the
// game's own rules (the settings it starts with, the frame-rate toggle); nothing draws by it
// yet. The target frame rate is handed to the running frame driver when there is one.
namespace eng {

int quality_level();
void set_quality_level(int level);

int target_frame_rate();
void set_target_frame_rate(int fps);

}  // namespace eng
