#pragma once
// The run's weather: the weather manager following the camera with its four effects (rain,
// snow, dust storm and a soundless Sunny), the wind's particles, and the link to the scene's
// weather controller. Called by one line of the run's builder.
#include "engine/core/world.h"

namespace rh {
class WeatherManager;
struct Weather_scene_settings;
}  // namespace rh

namespace rh::scenes {

// The drawing layer of the weather: in front of the track and the train, under the cab.
inline constexpr int kSortWeather = 20;

WeatherManager* build_weather(eng::Scene& scene, const Weather_scene_settings& settings);

}  // namespace rh::scenes
