/*
 * Switches renderers on and off as a culling group reports their bounding spheres entering or
 * leaving view. spheres_ and objects_list grow together, so an event's index finds the renderers
 * of its sphere. Disabling drops the group but keeps both lists, from which enabling builds it
 * again.
 */
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"

#include "engine/render/camera.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"

namespace rh {

void OcclusionCulling::make_group() {
  if (group_) return;
  group_ = std::make_unique<eng::CullingGroup>(world());
  group_->on_state_changed = [this](const eng::CullingGroupEvent& e) { StateChangedMethod(e); };
  if (!spheres_.empty()) group_->set_bounding_spheres(spheres_);
  group_->set_target_camera(cam);
}

void OcclusionCulling::awake() {
  // A camera assigned beforehand takes precedence over the one on this object.
  if (!cam) cam = game_object().get_component<eng::Camera>();
  make_group();
}

void OcclusionCulling::on_enable() {
  make_group();
  // A group made again sees every sphere invisible: the renderers go off to match.
  for (auto& e : objects_list)
    for (auto& r : e.objects_list)
      if (auto* p = r.get()) p->set_enabled(false);
}

void OcclusionCulling::on_disable() { group_.reset(); }
void OcclusionCulling::on_destroy() { group_.reset(); }

void OcclusionCulling::BakeOcclusion(const std::vector<eng::GameObject*>& objects) {
  spheres_.clear();
  objects_list.clear();
  for (eng::GameObject* o : objects) {
    if (!o) continue;
    std::vector<eng::Renderable*> rs = o->get_components_in_children<eng::Renderable>(true);
    // Skipping before either list grows keeps their indexes aligned.
    if (rs.empty()) continue;
    float radius = 300;
    // A chunk 20 wide gets a radius of 200; objects without chunk data keep 300.
    if (const Chunk_view* ch = o->get_component<Chunk_view>(); ch && ch->data) radius = 10 * ch->data->width;
    spheres_.push_back({o->position(), radius});
    RenderSphera e;
    for (eng::Renderable* r : rs) {
      // Renderers start off and wait for a visible event.
      r->set_enabled(false);
      e.objects_list.emplace_back(r);
    }
    objects_list.push_back(std::move(e));
  }
  // make_group does nothing when a group exists, so the new spheres are set explicitly below.
  make_group();
  group_->set_bounding_spheres(spheres_);
  group_->set_target_camera(cam);
}

void OcclusionCulling::StateChangedMethod(const eng::CullingGroupEvent& e) {
  if (e.index < 0 || size_t(e.index) >= objects_list.size()) return;
  bool on = e.has_become_visible();
  // Events that change no visibility leave the renderers as they are.
  if (!on && !e.has_become_invisible()) return;
  for (auto& r : objects_list[size_t(e.index)].objects_list)
    if (auto* p = r.get()) p->set_enabled(on);
}

}  // namespace rh
