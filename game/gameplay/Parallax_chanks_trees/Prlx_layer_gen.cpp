/*
 * Turns scenery data into an object tree and runs it. make_layer_set creates the root, its tagged
 * layers and their pieces; init later finds those layers by tag, adds tree layers up to
 * CountLayers and lays out the rows; update then moves them each frame. Layers that init has not
 * laid out stay inactive, and their UpdateChanck returns at once.
 */
#include "game/gameplay/Parallax_chanks_trees/Prlx_layer_gen.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_chanks.h"
#include "game/gameplay/Parallax_chanks_trees/Rnd_trees.h"

namespace rh {

namespace {

constexpr int kSortingScenery = -100;  // behind the track (0) and the train

void fill_layer(eng::World& world, eng::GameObject* layer_go, Parallax_chanks* layer, const Prlx_layer& d,
                const std::shared_ptr<eng::Material>& material, bool background) {
  layer->paralaxSpeed = d.paralaxSpeed;
  layer->VerticalRatio = d.VerticalRatio;
  layer->FillAllLength = d.FillAllLength;
  layer->countBlocks = d.countBlocks;
  layer->max_depth_tree = d.max_depth_tree;
  int i = 0;
  for (const Prlx_piece& p : d.pieces) {
    eng::GameObject* go = world.create_object("piece_" + std::to_string(i++), layer_go);
    // Pieces start at x 0, because their places along the row are given by RePosition during init.
    // Only the height comes from the data.
    go->set_local_position({0, p.y, 0});
    auto* r = go->add_component<eng::SpriteRenderer>();
    r->sprite = p.sprite;
    r->size = p.size;
    r->pivot = {0.5f, background ? 0.0f : 1.0f};  // a tree strip hangs below its ground line
    // An order of 3 gives -97; an order of 100 or more would lift the scenery to the track's
    // level.
    r->sorting_layer = kSortingScenery + d.sorting_order;
    r->shared_material = material;
    auto* piece = go->add_component<Rnd_trees>();
    piece->spriteRenderer = r;
    piece->width_block = p.size.x;
    piece->chance_active = p.chance_active;
    piece->chance_invert = p.chance_invert;
    piece->chance_move = p.chance_move;
    int k = 0;
    for (const Prlx_tree& t : p.trees) {
      eng::GameObject* tg = world.create_object("tree_" + std::to_string(k++), go);
      // The depth is 0 only until Places_trees draws a random one.
      tg->set_local_position({t.position.x, t.position.y, 0});
      auto* tr = tg->add_component<eng::SpriteRenderer>();
      tr->sprite = t.sprite;
      tr->size = t.size;
      tr->sorting_layer = kSortingScenery + d.sorting_order;
      tr->order_in_layer = -1;
      tr->shared_material = material;
      piece->trees.emplace_back(tr);
    }
  }
}

}  // namespace

Prlx_layer_gen* make_layer_set(eng::World& world, const Prlx_set& d) {
  eng::GameObject* root = world.create_object(std::string("Prlx_") + std::to_string(int(d.region_Type)));
  auto* set = root->add_component<Prlx_layer_gen>();
  set->region_Type = d.region_Type;
  set->SpeedScaleY = d.SpeedScaleY;
  set->CountLayers = d.CountLayers;
  set->DeltaYCamera = d.DeltaYCamera;
  set->CutoffTreeDistance = d.CutoffTreeDistance;
  // One material is shared by all renderers of the set, so a colour changed here shows on every
  // layer at once.
  set->material = std::make_shared<eng::Material>("Prlx");
  set->material->set_color("_FogColor", d.FogColor);
  set->material->set_color("_AlphaAdditColor", d.AlphaAdditColor);
  int i = 0;
  for (const Prlx_layer& l : d.layers) {
    eng::GameObject* go = world.create_object("trees_" + std::to_string(i++), root);
    // init sorts the children by this tag; a layer without it would never be laid out or moved.
    go->set_tag("prlx_trees_layer");
    go->set_local_position({0, l.y, 0});
    fill_layer(world, go, go->add_component<Parallax_chanks>(), l, set->material, false);
  }
  i = 0;
  for (const Prlx_layer& l : d.layers_bg) {
    eng::GameObject* go = world.create_object("bg_" + std::to_string(i++), root);
    go->set_tag("prlx_bg_layer");
    go->set_local_position({0, l.y, 0});
    fill_layer(world, go, go->add_component<Parallax_bg>(), l, set->material, true);
  }
  return set;
}

bool Prlx_layer_gen::init() {
  map_slider = world().find_object_of_type<Map_track_slider>(true);
  eng::Camera* main = eng::Camera::main();
  cameraTr = main ? &main->game_object() : nullptr;
  CMBrain = main ? main->game_object().get_component<eng::FollowCamera>() : nullptr;
  if (auto* target = world().find_object_of_type<TargetCam>()) cameraTr = &target->game_object();
  // Gathered afresh, so a repeated call does not list a layer twice. Copies made by an earlier
  // call carry the tag as well and are found as ordinary layers.
  layers.clear();
  layers_bg.clear();
  for (eng::GameObject* ch : game_object().children()) {
    if (ch->compare_tag("prlx_trees_layer")) {
      if (auto* l = ch->get_component<Parallax_chanks>()) layers.push_back(l);
    } else if (ch->compare_tag("prlx_bg_layer")) {
      if (auto* l = ch->get_component<Parallax_bg>()) layers_bg.push_back(l);
    }
  }
  // The distance from the first station to the last, or 0 without a slider or stations. Stations
  // at 0 and 3000 give 3000, and the layers are then laid for a length of 3500.
  float L = map_slider && !map_slider->positions.empty() ? map_slider->positions.back() - map_slider->positions.front() : 0;
  // Parallax_chanks::init returns nothing, so success is read from what it leaves behind: a
  // positive width and at least one piece.
  auto laid = [&](Parallax_chanks* l) {
    l->init(L, cameraTr, L + 500, map_slider, CutoffTreeDistance);
    return l->backgroundSize > 0 && !l->Chunks.empty();
  };
  if (CountLayers > 0) {
    // Fixed before the loop, so sources are drawn only from the layers found above, not from new
    // copies. With 3 found and CountLayers 5, passes 0 to 2 lay out the found ones and passes 3
    // and 4 make copies; with CountLayers 2 the third layer stays idle.
    int f = int(layers.size());
    if (f == 0) return false;
    for (int i = 0; i < CountLayers; ++i) {
      if (i >= f) {
        // A copy of a random tree layer, made from the same data by hand.
        Parallax_chanks* src = layers[size_t(eng::Random::Range(0, f))];
        eng::GameObject* go = world().create_object(src->game_object().name() + "_copy", &game_object());
        go->set_tag("prlx_trees_layer");
        go->set_local_position(src->game_object().local_position());
        auto* l = go->add_component<Parallax_chanks>();
        l->paralaxSpeed = src->paralaxSpeed;
        l->VerticalRatio = src->VerticalRatio;
        l->countBlocks = src->countBlocks;
        l->max_depth_tree = src->max_depth_tree;
        layers.push_back(l);
        // Its pieces are those of the source's first piece.
        if (!src->Chunks.empty()) {
          // The source was laid out in an earlier pass, so its Chunks are filled and sorted. One
          // piece is enough here, since RePosition repeats it along the new row.
          Rnd_trees* p0 = src->Chunks.front();
          eng::GameObject* pg = world().create_object("piece_0", go);
          pg->set_local_position(p0->game_object().local_position());
          auto* piece = pg->add_component<Rnd_trees>();
          if (eng::SpriteRenderer* r = p0->spriteRenderer.get()) piece->spriteRenderer = copy_renderer(*r, pg);
          piece->width_block = p0->width_block;
        }
      }
      if (!laid(layers[size_t(i)])) return false;
    }
  }
  for (Parallax_bg* l : layers_bg) {
    // Replaces the ratio that fill_layer took from the layer's data: all backgrounds of a set
    // share one vertical speed.
    l->VerticalRatio = SpeedScaleY;
    if (!laid(l)) return false;
  }
  return true;
}

// Answers for the first tree layer only, and gives null when there is none, even if backgrounds
// exist.
const eng::Material* Prlx_layer_gen::GetMaterial() const {
  return layers.empty() ? nullptr : layers.front()->GetMaterial();
}

void Prlx_layer_gen::update() {
  if (cameraTr) {
    eng::Vec3 p = game_object().position();
    // The root takes the camera's full height change and each layer adds its own share on top. A
    // camera rise of 4 lifts a layer with speed 0.5 and ratio 0.5 by 4 + 1 = 5.
    game_object().set_position({p.x, cameraTr->position().y - DeltaYCamera, p.z});
  }
  for (Parallax_chanks* l : layers) l->UpdateChanck();
  for (Parallax_bg* l : layers_bg) l->UpdateChanck();
  if (CMBrain && CMBrain->update_on_request) CMBrain->update_rig();
}

}  // namespace rh
