#pragma once
// The stage of the yard's tests: a physics world with tweens, the game's layer table, a game
// state with a few cargos, and a loading driver standing in for the scene's (it books what the
// yard and the pieces hand it, with a car place at a given point).
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Physics_layers.h"
#include "tests/physics/stage.h"

namespace cargo_test {

struct Driver : rh::Cargo_loading_driver {
  int finished = 0;
  eng::Vec2 place{0, 0};
  bool hasPlace = true;
  std::vector<size_t> placedGroups;  // bodies in each cargoPlace call with a list
  std::vector<float> booked;         // masses of calls without one
  int finishedCarCount() const override { return finished; }
  float getMinPlaceDistance(eng::Vec2 p) override {
    return hasPlace ? (p - place).length() : std::numeric_limits<float>::infinity();
  }
  void cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass) override {
    if (!bodies) {
      booked.push_back(mass);
      return;
    }
    placedGroups.push_back(bodies->size());
    for (auto& h : *bodies)
      if (h) world().destroy(&h->game_object());
    bodies->clear();
  }
};

struct CargoStage : physics_test::Stage {
  eng::Tweens tweens{world};
  rh::Data_manager* data = nullptr;
  Driver* driver = nullptr;
  CargoStage() {
    rh::setup_physics_layers();
    data = object("Data_manager")->add_component<rh::Data_manager>();
    data->Table.MaxWeightCargoInOneCar = 3;
    data->Cargos.resize(3);
    data->Cargos[0].weight = 0.5f;  // bulk
    data->Cargos[0].timeToNormalLoad = 40;
    data->Cargos[1].weight = 0.75f;  // crane
    data->Cargos[1].timeToNormalLoad = 90;
    data->Cargos[1].type = rh::cagro_type::manipulator;
    data->Cargos[2].weight = 0.6f;  // liquid
    data->Cargos[2].timeToNormalLoad = 41;
    data->Cargos[2].type = rh::cagro_type::liquid;
    driver = object("driver")->add_component<Driver>();
  }
  // A loader: a kinematic body with the three forms on children, each with a box collider.
  rh::Manipulator* loader(eng::Vec2 at) {
    eng::GameObject* o = object("Manipulator", at);
    eng::RigidbodyDef2D bd;
    bd.body_type = eng::RigidbodyType2D::Kinematic;
    o->add_component<eng::Rigidbody2D>(bd);
    auto form = [&](const char* name, eng::Vec2 offset, eng::Vec2 size) {
      eng::GameObject* f = object(name, {at.x + offset.x, at.y + offset.y}, o);
      eng::BoxColliderDef2D d;
      d.size = size;
      return std::make_pair(f, f->add_component<eng::BoxCollider2D>(d));
    };
    auto grip = form("gripper", {0, -6.4f}, {3.2f, 0.3f});
    auto hose = form("hose", {0, -3}, {0.4f, 0.4f});
    auto bucket = form("bucket", {0, -3}, {1.6f, 1.2f});
    rh::Manipulator* m = o->add_component<rh::Manipulator>();
    m->Manipulator_go = grip.first;
    m->Manipulator_collider = {grip.second};
    m->Liquid_go = hose.first;
    m->liquid_collider = {hose.second};
    m->Bulk_go = bucket.first;
    m->Bulk_Collider = {bucket.second};
    m->Train_Car_Manager = driver;
    m->cargoLayer = rh::kLayerCargo;
    return m;
  }
  // A piece of cargo resting on a static floor under `at`.
  eng::Rigidbody2D* piece(const std::string& name, eng::Vec2 at, int layer = rh::kLayerCargo, const char* tag = "Cargo") {
    eng::Rigidbody2D* rb = box(name, at, {0.68f, 0.68f}, 0.75f);
    rb->game_object().set_layer(layer);
    rb->game_object().set_tag(tag);
    return rb;
  }
};

}  // namespace cargo_test
