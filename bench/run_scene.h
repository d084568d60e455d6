#pragma once
// The run as its builder lays it out for a drive fixture, shared by the run's benchmarks:
// Titan with 10 loaded coal cars on the test line, the cab wired to it, the gear forward, and
// what a benchmark switches on (RunExtras).
#include <string>
#include <vector>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Sound/Train_sound_controller.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/inter_scene/TransferData.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Gameplay_extras.h"
#include "game/scenes/Gameplay_sound.h"
#include "game/scenes/Gameplay_weather.h"

namespace bench {

using namespace eng;

// What a drive adds to the bare run: the train's sound (on the silent backend, as headless).
// The boosters and the tow join here as further switches.
struct RunExtras {
  bool sound = false;
  bool weather = false;  // the weather manager with its effects, built as the run builds it
  bool boostersAndTow = false;  // the run's boosters, tow and crew panel
};

// A run as the scene builds it: Titan with 10 loaded coal cars on the test line, the cab wired
// to it, the gear forward.
struct RunScene {
  Prefs store;
  rh::ContentPack pack;
  World world;
  Systems systems;
  rh::scenes::Cab cab;
  rh::Train_manager* manager = nullptr;
  rh::Train_controller* train = nullptr;
  rh::Train_sound_controller* sound = nullptr;
  rh::WeatherManager* weather = nullptr;
  explicit RunScene(RunExtras extras = {}) : systems(world, [] {
    SystemsOptions o;
    o.headless_video = true;
    return o;
  }()) {
    log::set_min_level(LogLevel::warning);
    install_prefs(&store);
    store.set_int("tutorial_done", 1);
    std::vector<std::string> problems;
    rh::ContentPack::read(paths::content_dir() / "content", pack, problems);
    rh::ContentPack::install(&pack);
    const rh::Gameplay_settings& settings = rh::Gameplay_settings::get();
    world.register_scene("Gameplay", [&](Scene& s) {
      GameObject* cam = s.create_object("Main Camera");
      cam->set_tag("MainCamera");
      cam->add_component<Camera>()->background = {0.56f, 0.74f, 0.86f, 1};
      auto* td = s.create_object("TransferData")->add_component<rh::TransferData>();
      td->id_train = 5;  // Titan
      td->isAutoLoad = true;
      td->Mission_Data.id_cargo = 0;
      td->Mission_Data.percent_cargo = 10;
      rh::TransferData::Instance = td;
      rh::Data_manager::Instance = s.create_object("Data_manager")->add_component<rh::Data_manager>();
      s.create_object("Test_line")->add_component<rh::Test_line>()->build(settings.test_line);
      if (extras.weather) weather = rh::scenes::build_weather(s, settings.weather);
      cab = rh::scenes::build_cab(s, settings);
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
      for (const auto& r : settings.FullCarsCargo)
        manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
      if (extras.boostersAndTow)
        rh::scenes::build_run_extras(s, cab, *manager, *s.create_object("Cab_keys")->add_component<rh::Cab_keys>(),
                                     settings);
      cam->set_position({10, 1.5f, -10});
      cam->get_component<Camera>()->orthographic_size = 7;
      if (extras.sound) sound = rh::scenes::add_train_sound(s);
    });
    world.load_scene("Gameplay");
    world.step(1.0 / 60);
    manager->Init(rh::Data_manager::Instance);
    train = manager->Current_train.get();
    if (train) cab.ui->transmission_Toggle->setTransmission(2);
  }
  ~RunScene() {
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::ContentPack::install(nullptr);
    install_prefs(nullptr);
  }
  bool ready() const {
    return train && train->TrainCars.size() == 10 && train->isInit && (!sound || sound->Train.get() == train) &&
           (!weather || train->weather.get() == weather);
  }
};

}  // namespace bench
