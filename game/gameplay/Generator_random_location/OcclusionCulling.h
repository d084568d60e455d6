#pragma once
// Hides every placed chunk, station platform and water tile of the track and shows each only
// while the engine's culling group reports it in the camera's view. Baked once, when the track
// is built; objects made later are not culled.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/sprite.h"

namespace rh {

class OcclusionCulling : public eng::Component {
 public:
  struct RenderSphera {
    std::vector<eng::Handle<eng::Renderable>> objects_list;  // every renderer of one object
  };

  eng::Camera* cam = nullptr;  // the camera the visibility is for (the one on this object by default)
  std::vector<RenderSphera> objects_list;

  // One sphere per object that has renderers (10 x width for a chunk, 300 otherwise); every
  // renderer is switched off until its sphere is reported visible.
  void BakeOcclusion(const std::vector<eng::GameObject*>& objects);
  void StateChangedMethod(const eng::CullingGroupEvent& e);
  eng::CullingGroup* group() const { return group_.get(); }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void make_group();
  std::unique_ptr<eng::CullingGroup> group_;
  std::vector<eng::BoundingSphere> spheres_;
};

}  // namespace rh
