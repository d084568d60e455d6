#pragma once
// The loader the player steers in the yard. One of three forms is shown, by the cargo kind: the
// crane gripper (picks a group of pieces up by five short rays and welds, puts them down), the
// bucket (drops bulk while open: the yard makes the pieces) and the hose, or the chute for
// small bulk (pours while open over a car's "FluidPlace" area). It rides a kinematic body on a
// rail: the joystick sets its velocity, held pieces get the same velocity each physics step.
// The driver locks it while cars change; a scripted move along fixed points serves the tutorial.
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/cagro_type.h"

namespace eng {
class AudioSource;
class BoxCollider2D;
class Collider2D;
class FixedJoint2D;
class ParticleSystem;
class Rigidbody2D;
class Toggle;
}  // namespace eng

namespace rh {

class Cargo_loading_driver;
class LiquidCargo;

class Manipulator : public eng::Component {
 public:
  // World units below the loader where the pick-up rays start, and their length.
  static constexpr float kRayDrop = 7.0f;
  static constexpr float kRayLength = 1.0f;

  eng::Handle<eng::GameObject> Manipulator_go, Liquid_go, Bulk_go;
  eng::Handle<Cargo_loading_driver> Train_Car_Manager;
  std::vector<eng::Handle<eng::Collider2D>> Manipulator_collider, liquid_collider, Bulk_Collider;
  float MoveSpeed = 1;
  float MoveSpeedBulk = 4;
  float MoveSpeedLiquid = 4;
  eng::Handle<eng::GameObject> ManipulatorClose, ManipulatorOpen;
  eng::Handle<eng::GameObject> horizontal;
  std::vector<eng::Handle<eng::GameObject>> Wheels;
  float wheels_radius = 0.5f;
  eng::Handle<eng::ParticleSystem> smallBulk_paricle_system;
  std::vector<eng::Handle<LiquidCargo>> Liquids;
  eng::Handle<eng::Toggle> toggle;
  bool active = false;
  bool isLock = false;
  eng::Handle<eng::AudioSource> MoveSound, BulkSound, LiquidSound;
  eng::Vec2 VolumeMoveSound{0.2f, 0.8f}, PitchMoveSound{0.8f, 1.2f};
  eng::Handle<eng::BoxCollider2D> cargoZone;
  std::vector<eng::Handle<eng::GameObject>> AminTargetZone;
  int32_t TutorialSlide = 21;
  eng::Event<int> OnMoveToPosition;
  eng::Ease TypeAmin = eng::Ease::in_out_sine;
  float speedAnim = 3;
  bool isValidPlace = false;
  cagro_type cagro_Type = cagro_type::manipulator;
  int32_t id_cargo = -1;
  eng::Handle<eng::Rigidbody2D> main;
  std::vector<eng::Handle<eng::Rigidbody2D>> Rigidbodies;
  std::vector<eng::Handle<eng::FixedJoint2D>> FixedJoint2Ds;
  eng::Vec3 vector{0, 0, 0};
  double lastTime = -1000;  // real seconds of the last accepted toggle
  float DeltaTime = 0.25f;
  bool isAnim = false;
  eng::Handle<eng::FixedJoint2D> fixedJoint2D;
  float maxValue = 1;
  eng::Vec3 new_pos{0, 0, 0}, rot{0, 0, 0}, oldPos{0, 0, 0};
  // The physics layer the yard puts gripper pieces on; the rays see only its bit.
  int cargoLayer = 11;
  // Where the body may go (an empty box: anywhere): the joystick's push stops at the edges.
  eng::Vec2 moveAreaMin{0, 0}, moveAreaMax{0, 0};
  // The bucket form's pictures: the bucket for bulk, the chute for small bulk (either may be unset).
  eng::Handle<eng::GameObject> BucketArt, ChuteArt;
  // A picture stretched from the rail part down to the loader each frame (may be unset).
  eng::Handle<eng::GameObject> Cable;

  void awake() override;
  void fixed_update() override;
  void update() override;
  void on_trigger_enter(eng::Collider2D& other) override;
  void on_trigger_exit(eng::Collider2D& other) override;

  void move(float delta_x, float delta_y);
  void moveHorizontal(float delta_x, float delta_y);
  void moveHVertical(float delta_x, float delta_y);
  void PickUpDown(bool up);
  bool PickUp();
  bool PickDown();
  void setType(cagro_type type, int32_t id);
  void AnimTranslate();
  void fluid_on();
  void fluid_off();
  void smallBulk_on();
  void smallBulk_off();

  // The five ray origins under a loader at `at` (left to right).
  static std::vector<eng::Vec2> rayOrigins(eng::Vec2 at);

 private:
  void showForm(eng::GameObject* form, std::vector<eng::Handle<eng::Collider2D>>& colliders);
  void setLiquids(bool on);
  void setSmallBulk(bool on, bool restart);
  void showToggle();
  void sounds();
  void turnWheels();
  void stretchCable();
  eng::Vec2 inArea(eng::Vec2 velocity) const;
  bool waitsForCargo() const;
  float soundVolume() const;
  eng::Routine animRoutine();
};

}  // namespace rh
