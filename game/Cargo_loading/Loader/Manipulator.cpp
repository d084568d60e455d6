/*
 * Moves the loader and works its gripper, hose and chute. The move methods store a wanted velocity
 * in `vector`; the physics step limits it to the allowed area and passes it to the body and to
 * welded pieces, while the frame update handles pictures, wheels and sounds. The form that
 * `setType` leaves shown decides what a press in `PickUpDown` does: weld pieces, or start a pour.
 * `active` is the shared closed-or-pouring state, written by presses and by entering or leaving a
 * car's filling area. Pouring also needs `isValidPlace`, which the trigger callbacks keep.
 */
#include "game/Cargo_loading/Loader/Manipulator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"

namespace rh {

namespace {
constexpr float kPi = 3.14159265358979f;

// Reads the object's own flag, the one `setType` switches, so it tells which form was chosen; an
// unset handle counts as hidden.
bool shown(const eng::Handle<eng::GameObject>& h) { return h && h->active_self(); }

// Takes the clip by name when the scene gave the source none (a missing file: silent, logged).
void give_clip(const eng::Handle<eng::AudioSource>& source, const char* name) {
  // A clip set in the scene stays, with its own loop setting; looping is forced just on a source
  // that gets its clip here.
  if (eng::AudioSource* s = source.get(); s && !s->clip) {
    s->clip = eng::clip(name);
    s->loop = true;
  }
}
}  // namespace

std::vector<eng::Vec2> Manipulator::rayOrigins(eng::Vec2 at) {
  // For a loader at (0, 10) the origins lie at y = 3, from x = -1.4 to 1.39, and `PickUp` casts
  // from there down to y = 2.
  const float y = at.y - kRayDrop;
  return {{at.x - 1.4f, y}, {at.x - 0.7f, y}, {at.x, y}, {at.x + 0.7f, y}, {at.x + 1.39f, y}};
}

void Manipulator::awake() {
  // A body wired in the scene wins over the one on this object.
  if (!main) main = game_object().get_component<eng::Rigidbody2D>();
  give_clip(MoveSound, "crane_motor_loop");
  give_clip(BulkSound, "bulk_pour_loop");
  give_clip(LiquidSound, "hose_flow_loop");
  // Both flows are shut before a form is chosen, so nothing pours while the scene opens.
  setLiquids(false);
  setSmallBulk(false, false);
  setType(cagro_type::manipulator, -1);
}

void Manipulator::showForm(eng::GameObject* form, std::vector<eng::Handle<eng::Collider2D>>& colliders) {
  if (form) form->set_active(true);
  for (auto& c : colliders)
    if (c) c->set_enabled(true);
}

void Manipulator::setType(cagro_type type, int32_t id) {
  cagro_Type = type;
  id_cargo = id;
  // Hide every form first, then show one: whatever was up before, none of its colliders stays
  // enabled beside the new form's.
  for (auto* form : {&Manipulator_go, &Liquid_go, &Bulk_go})
    if (form->get()) (*form)->set_active(false);
  for (auto* list : {&Manipulator_collider, &liquid_collider, &Bulk_Collider})
    for (auto& c : *list)
      if (c) c->set_enabled(false);
  switch (type) {
    case cagro_type::bulk:
    case cagro_type::bulk_small:
      showForm(Bulk_go.get(), Bulk_Collider);
      // Without chute art the bucket picture also serves small bulk, so the form is not left
      // without a picture.
      if (BucketArt) BucketArt->set_active(type == cagro_type::bulk || !ChuteArt);
      if (ChuteArt) ChuteArt->set_active(type == cagro_type::bulk_small);
      MoveSpeed = MoveSpeedBulk;
      // `maxValue` follows the form's speed because `sounds` uses it as the upper end of the
      // motor's range.
      maxValue = MoveSpeedBulk;
      break;
    case cagro_type::manipulator:
    case cagro_type::manipulator_door:
      showForm(Manipulator_go.get(), Manipulator_collider);
      maxValue = MoveSpeed;
      break;
    case cagro_type::liquid:
      showForm(Liquid_go.get(), liquid_collider);
      MoveSpeed = MoveSpeedLiquid;
      // This shows the liquid object for the cargo; whether it pours is a separate state, set
      // through `setLiquids`.
      for (auto& l : Liquids)
        if (l && l->id_cargo == id) l->game_object().set_active(true);
      maxValue = MoveSpeedLiquid;
      break;
  }
}

// The velocity stays in force until the next call, so the caller has to send zero to stop the
// loader. `MoveSpeed` is applied here, so a later `setType` does not rescale a push already
// stored.
void Manipulator::move(float delta_x, float delta_y) { vector = {delta_x * MoveSpeed, delta_y * MoveSpeed, 0}; }
// Replaces one axis and leaves the other, so separate horizontal and vertical controls can act
// together.
void Manipulator::moveHorizontal(float delta_x, float) { vector.x = delta_x * MoveSpeed; }
void Manipulator::moveHVertical(float, float delta_y) { vector.y = delta_y * MoveSpeed; }

// Turns the distance left to the edge into a speed limit: that distance over one physics step is
// the fastest speed that still ends on the edge. At x = 9.95 with the edge at 10 and a step of
// 0.02 s, a speed of 4 becomes 2.5.
eng::Vec2 Manipulator::inArea(eng::Vec2 v) const {
  const eng::Rigidbody2D* rb = main.get();
  const float dt = eng::time().fixed_delta_time;
  // Without a body, a running step or a positive extent on both axes there is no limit, and the
  // velocity passes unchanged.
  if (!rb || dt <= 0 || !(moveAreaMax.x > moveAreaMin.x && moveAreaMax.y > moveAreaMin.y)) return v;
  const eng::Vec2 p = rb->position();
  // Up to the edge and no further; a loader outside (placed by code) may only come back in.
  auto axis = [dt](float at, float speed, float lo, float hi) {
    if (speed > 0) return at >= hi ? 0.0f : std::min(speed, (hi - at) / dt);
    if (speed < 0) return at <= lo ? 0.0f : std::max(speed, (lo - at) / dt);
    return 0.0f;
  };
  return {axis(p.x, v.x, moveAreaMin.x, moveAreaMax.x), axis(p.y, v.y, moveAreaMin.y, moveAreaMax.y)};
}

void Manipulator::fixed_update() {
  const eng::Vec2 asked{vector.x, vector.y};
  // The lock zeroes the velocity but leaves `vector` alone, so a push still held when the lock
  // opens takes effect on the next step.
  const eng::Vec2 v = isLock ? eng::Vec2{0, 0} : inArea(asked);
  // Set on each step, zero included: a kinematic body keeps its last velocity until given another.
  if (eng::Rigidbody2D* rb = main.get()) rb->set_velocity(v);
  // Held pieces keep up with the joystick, also while the loader itself is locked.
  const eng::Vec2 held = isLock ? asked : v;
  for (auto& h : FixedJoint2Ds) {
    eng::FixedJoint2D* j = h.get();
    // A joint may have died with its piece or been disabled elsewhere; it is passed over and stays
    // listed until `PickDown` clears the list.
    if (!j || !j->is_active_and_enabled()) continue;
    if (auto* piece = j->game_object().get_component<eng::Rigidbody2D>()) piece->set_velocity(held);
  }
}

bool Manipulator::waitsForCargo() const {
  const Cargo_loading_driver* d = Train_Car_Manager.get();
  // Without a driver the answer is false, which keeps the pouring sounds silent.
  return d && d->isWaitCargo;
}

float Manipulator::soundVolume() const {
  const Data_manager* dm = Data_manager::Instance;
  return dm ? dm->Player.SoundVolume : 1.0f;
}

void Manipulator::update() {
  eng::Rigidbody2D* rb = main.get();
  const eng::Vec3 at = rb ? eng::Vec3{rb->position().x, rb->position().y, 0} : game_object().position();
  if (eng::GameObject* rail = horizontal.get()) {
    eng::Vec3 p = rail->position();
    // The rail part follows the loader sideways and keeps its own height and depth.
    new_pos = {at.x, p.y, p.z};
    rail->set_position(new_pos);
  }
  sounds();
  turnWheels();
  stretchCable();
}

void Manipulator::stretchCable() {
  eng::GameObject* cable = Cable.get();
  eng::GameObject* top = horizontal.get();
  if (!cable || !top) return;
  const eng::Vec3 a = top->position(), b = game_object().position();
  // The picture sits halfway between rail and loader and is as tall as the gap: with the rail at y
  // = 12 and the loader at 4, it is centred at 8 and 8 high. The floor of 0.01 keeps the height
  // positive when the loader is level with the rail or above it.
  cable->set_position({b.x, (a.y + b.y) * 0.5f, cable->position().z});
  if (auto* sr = cable->get_component<eng::SpriteRenderer>()) sr->size.y = std::max(0.01f, a.y - b.y);
}

void Manipulator::sounds() {
  const bool pouring = waitsForCargo() && active && soundVolume() > 0;
  // Acts on a change of state, so a loop already playing is not started again each frame.
  auto keep = [](eng::AudioSource* s, bool on) {
    if (!s) return;
    if (on && !s->is_playing()) s->play();
    if (!on && s->is_playing()) s->stop();
  };
  keep(BulkSound.get(), pouring && shown(Bulk_go));
  keep(LiquidSound.get(), pouring && shown(Liquid_go));

  eng::AudioSource* motor = MoveSound.get();
  if (!motor) return;
  eng::Rigidbody2D* rb = main.get();
  const float speed2 = rb ? rb->velocity().sqr_length() : 0.0f;
  const float dt = eng::time().delta_time;
  // Motion or the scripted move starts the motor. This method does not stop it afterwards: a
  // standing loader idles at the low ends of the volume and pitch ranges.
  if (!motor->is_playing() && soundVolume() > 0 && (speed2 > 0 || isAnim)) motor->play();
  // A zero frame time means the game is halted, so the motor is held with it.
  if (dt == 0) motor->pause();
  else motor->unpause();
  // The squared speed is set against the plain top speed: the high end comes early.
  const float s2 = isAnim && dt != 0 ? 1000.0f : speed2;
  motor->volume = Utils::remap(0, maxValue, VolumeMoveSound.x, VolumeMoveSound.y, s2) * soundVolume();
  motor->pitch = Utils::remap(0, maxValue, PitchMoveSound.x, PitchMoveSound.y, s2);
}

void Manipulator::turnWheels() {
  auto turn = [this] {
    for (auto& w : Wheels)
      if (eng::GameObject* wheel = w.get()) wheel->set_local_rotation(wheel->local_rotation() + rot.z);
  };
  // A radius of 0.5 gives about -1.57. The minus sign makes a move to the right turn the wheels by
  // a negative angle; a zero radius gives 0, which the divisions below treat as no turning.
  const float circle = wheels_radius * -kPi;
  const float dt = eng::time().delta_time;
  if (isAnim && dt != 0) {
    eng::Rigidbody2D* rb = main.get();
    eng::Vec3 p = rb ? eng::Vec3{rb->position().x, rb->position().y, 0} : game_object().position();
    // A near-zero `oldPos` counts as not yet recorded, so the first frame measures no movement
    // instead of a jump from the origin.
    if (oldPos.x * oldPos.x + oldPos.y * oldPos.y + oldPos.z * oldPos.z < 1e-10f) oldPos = p;
    // The tween shifts the object without going through `vector`, so speed comes from the change
    // in position: 0.06 units in 0.02 s is 3, and 3 / -1.57 turns the wheels by about -1.91.
    rot.z = circle != 0 ? (p.x - oldPos.x) / dt / circle : 0;
    oldPos = p;
    turn();
  }
  if (vector.x != 0) {
    // Per frame, as the designers tuned it, not scaled by the frame's time.
    rot.z = circle != 0 ? vector.x / circle : 0;
    turn();
  }
}

void Manipulator::PickUpDown(bool up) {
  // Real time keeps the press limit working while game time is halted. With a `DeltaTime` of 0.25,
  // a press 0.2 s after the last accepted one is refused and one 0.3 s after it passes.
  const double now = eng::time().unscaled_time;
  const bool accepted = now - lastTime >= double(DeltaTime);
  if (accepted) {
    lastTime = now;
    if (up) PickUp();
    else PickDown();
  }
  if (shown(Liquid_go)) {
    // `PickUp` has set `active` whatever the place, so outside a filling area it is taken back
    // before any flow starts.
    if (!isValidPlace) active = false;
    if (accepted) setLiquids(active);
  } else if (shown(Bulk_go) && cagro_Type == cagro_type::bulk_small) {
    if (!isValidPlace) active = false;
    if (accepted) setSmallBulk(active, true);
  }
  // Runs for a refused press too, so the toggle goes back to showing the real state.
  showToggle();
}

void Manipulator::showToggle() {
  // Setting the toggle without notifying keeps this refresh from acting as another press.
  if (eng::Toggle* t = toggle.get()) t->set_is_on_without_notify(active);
  if (eng::GameObject* closed = ManipulatorClose.get()) closed->set_active(active);
  if (eng::GameObject* open = ManipulatorOpen.get()) open->set_active(!active);
}

bool Manipulator::PickUp() {
  active = true;
  // For the hose and the bucket a press changes nothing but `active`; the rest of the method is
  // gripping.
  if (!shown(Manipulator_go)) return true;
  eng::Rigidbody2D* self = main.get();
  const eng::Vec3 at = game_object().position();
  Rigidbodies.clear();
  const uint32_t mask = 1u << uint32_t(cargoLayer);
  for (eng::Vec2 origin : rayOrigins({at.x, at.y})) {
    for (const eng::RaycastHit2D& hit : eng::physics2d().raycast_all(origin, {0, -1}, kRayLength, mask)) {
      if (!hit.collider || !hit.rigidbody) continue;
      // The tag may sit on the collider's object or on the body's, so a piece built from child
      // colliders counts too.
      if (!hit.collider->game_object().compare_tag("Cargo") && !hit.rigidbody->game_object().compare_tag("Cargo"))
        continue;
      eng::Handle<eng::Rigidbody2D> h(hit.rigidbody);
      // A wide piece can be hit by several rays or through several colliders; listing it once
      // gives it one weld.
      if (std::find(Rigidbodies.begin(), Rigidbodies.end(), h) == Rigidbodies.end()) Rigidbodies.push_back(h);
    }
  }
  for (auto& h : Rigidbodies) {
    eng::Rigidbody2D* piece = h.get();
    if (!piece) continue;
    eng::GameObject& obj = piece->game_object();
    eng::FixedJoint2D* joint = obj.get_component<eng::FixedJoint2D>();
    // `PickDown` disables the weld and leaves it on the piece, so a second grip finds it here and
    // aims it at the loader again.
    if (!joint) {
      eng::FixedJointDef2D def;
      def.connected_body = self;
      joint = obj.add_component<eng::FixedJoint2D>(def);
    } else {
      joint->set_connected_body(self);
      joint->set_enabled(true);
    }
    fixedJoint2D = joint;
    FixedJoint2Ds.push_back(joint);
    // A held piece is driven by velocity, so gravity must not add to it; `PickDown` sets it back
    // to 1.
    piece->set_gravity_scale(0);
    piece->set_collision_detection(eng::CollisionDetectionMode2D::Continuous);
    CargoReturner* r = obj.get_component<CargoReturner>();
    if (!r) r = obj.add_component<CargoReturner>();
    r->saveHome();
    r->Rigidbodys = Rigidbodies;
    r->train_Car_Manager = Train_Car_Manager;
    r->cargoZone = cargoZone;
    // The returner rests while the piece is held; `PickDown` wakes it.
    r->active = false;
    // Read before the piece is hung under the loader; one line later the parent would be the
    // loader itself.
    r->parent = obj.parent();
    obj.set_parent(&game_object(), true);
  }
  eng::log_info("Manipulator: picked up {} at ({:.2f}, {:.2f})", Rigidbodies.size(), at.x, at.y);
  if (!Rigidbodies.empty() && soundVolume() > 0)
    if (eng::ClipRef clamp = eng::clip("gripper_clamp")) eng::AudioSource::play_clip_at_point(clamp, at, soundVolume());
  return true;
}

bool Manipulator::PickDown() {
  active = false;
  for (auto& h : FixedJoint2Ds) {
    eng::FixedJoint2D* j = h.get();
    if (!j) continue;
    j->set_enabled(false);
    if (auto* piece = j->game_object().get_component<eng::Rigidbody2D>()) piece->set_gravity_scale(1);
    if (auto* r = j->game_object().get_component<CargoReturner>()) {
      r->active = true;
      r->LockTimer();
    }
  }
  // An empty list ends the velocity drive in `fixed_update`.
  FixedJoint2Ds.clear();
  return true;
}

void Manipulator::on_trigger_enter(eng::Collider2D& other) {
  if (!other.game_object().compare_tag("FluidPlace")) return;
  eng::log_info("enter");
  isValidPlace = true;
  eng::Toggle* t = toggle.get();
  // Leaving an area clears `active` but does not touch the toggle, so a toggle still on resumes
  // the pour at the next area.
  active = t ? t->is_on() : active;
  if (active) {
    fluid_on();
    smallBulk_on();
  }
}

void Manipulator::on_trigger_exit(eng::Collider2D& other) {
  if (!other.game_object().compare_tag("FluidPlace")) return;
  isValidPlace = false;
  active = false;
  fluid_off();
  smallBulk_off();
}

void Manipulator::setLiquids(bool on) {
  // Turning on reaches the liquid of the current cargo; turning off reaches them all, so a changed
  // `id_cargo` cannot leave an old stream running.
  for (auto& l : Liquids)
    if (LiquidCargo* liquid = l.get(); liquid && (!on || liquid->id_cargo == id_cargo)) liquid->setActive(on);
}

void Manipulator::setSmallBulk(bool on, bool restart) {
  eng::ParticleSystem* ps = smallBulk_paricle_system.get();
  if (!ps) return;
  ps->emission_enabled = on;
  // A press restarts the effect from its beginning; entering an area lets a system that is already
  // playing run on.
  if (on && restart) {
    ps->stop(true);
    ps->play();
  } else if (on && !ps->is_playing()) {
    ps->play();
  }
}

void Manipulator::fluid_on() { setLiquids(true); }
void Manipulator::fluid_off() { setLiquids(false); }
void Manipulator::smallBulk_on() {
  if (shown(Bulk_go) && cagro_Type == cagro_type::bulk_small) setSmallBulk(true, false);
}
void Manipulator::smallBulk_off() { setSmallBulk(false, false); }

void Manipulator::AnimTranslate() {
  // Set before the routine's first wait, so the motor sound already treats the loader as moving
  // during that half second.
  isAnim = true;
  start_routine(animRoutine());
}

eng::Routine Manipulator::animRoutine() {
  // The tutorial's slide stops the game while the loader shows the way: the move runs in real time.
  co_await eng::wait_real_seconds(0.5f);
  std::vector<eng::Handle<eng::BoxCollider2D>> boxes;
  // The boxes are off during the move so the loader passes through what lies on its way. Those
  // found enabled are remembered, so the ones of hidden forms stay off afterwards.
  for (auto* b : game_object().get_components_in_children<eng::BoxCollider2D>()) {
    if (!b->enabled()) continue;
    b->set_enabled(false);
    boxes.emplace_back(b);
  }
  eng::GameObject* body = main ? &main->game_object() : &game_object();
  eng::Vec3 from = body->position();
  for (auto& point : AminTargetZone) {
    eng::GameObject* target = point.get();
    if (!target) continue;
    eng::Vec3 to{target->position().x, target->position().y, body->position().z};
    const float len = eng::Vec3::distance({from.x, from.y, 0}, {to.x, to.y, 0});
    // Six units at a speed of 3 take 2 s; a speed of zero or less makes the leg instant.
    const float seconds = speedAnim > 0 ? len / speedAnim : 0.0f;
    eng::TweenRef leg = eng::tween::move(body, to, seconds);
    leg->set_ease(TypeAmin);
    leg->set_real_time(true);  // the tutorial's slide stops game time while the loader shows the way
    while (leg->playing()) co_await eng::next_frame();
    from = to;
  }
  isAnim = false;
  for (auto& b : boxes)
    if (b) b->set_enabled(true);
  // Raised last, with the colliders back on, and also when the list of points is empty.
  OnMoveToPosition.raise(TutorialSlide);
}

}  // namespace rh
