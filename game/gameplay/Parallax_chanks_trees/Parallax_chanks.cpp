/*
 * Builds a repeating strip of scenery and keeps it around the camera. init picks the camera to
 * follow, RePosition gathers and multiplies the child pieces, and sort orders them so that
 * checkForOffset can take the front as the leftmost and the back as the rightmost. UpdateChanck is
 * the per-frame entry: it recycles pieces first, then shifts the parent object by a share of the
 * camera's movement. Until init has run, isActive keeps it idle.
 */
#include "game/gameplay/Parallax_chanks_trees/Parallax_chanks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Parallax_chanks_trees/Rnd_trees.h"

namespace rh {

namespace {
constexpr int kMaxPieces = 4096;  // a row longer than this means a broken layer
}  // namespace

float Parallax_chanks::camera_x() const { return cameraTransform ? cameraTransform->position().x : 0; }
float Parallax_chanks::camera_y() const { return cameraTransform ? cameraTransform->position().y : 0; }

void Parallax_chanks::init(float, eng::GameObject* camera, float Lenght, Map_track_slider* slider, float distToOff) {
  cam = camera;
  LenghtTrack = Lenght;
  cameraTransform = camera;
  // A TargetCam in the world wins over the camera passed in, and the main camera is the last
  // resort. With none of them camera_x and camera_y return 0, so the layer stands still.
  if (auto* target = world().find_object_of_type<TargetCam>()) cameraTransform = &target->game_object();
  if (eng::Camera* main = eng::Camera::main()) {
    if (!cameraTransform) cameraTransform = &main->game_object();
    float size = main->orthographic_size, aspect = main->effective_aspect();
    if (auto* rig = main->game_object().get_component<eng::FollowCamera>()) {
      size = rig->orthographic_size;
      if (rig->aspect > 0) aspect = rig->aspect;
    }
    viewZone = size * 4 * aspect;
  }
  // Taken before the first update, so that the first frame moves the layer only by what the camera
  // travels from here on.
  lastCameraX = camera_x();
  lastCameraY = camera_y();
  RePosition(slider, distToOff);
  sort();
  // Needs the backgroundSize that RePosition has just worked out; this is the step by which a
  // recycled piece is set beyond the end of the row.
  DeltaPos = {backgroundSize, 0, 0};
  isActive = true;
}

bool Parallax_chanks::RePosition(Map_track_slider* slider, float distToOff) {
  Chunks.clear();
  for (eng::GameObject* ch : game_object().children())
    if (auto* t = ch->get_component<Rnd_trees>()) Chunks.push_back(t);
  if (Chunks.empty()) return false;
  Rnd_trees* first = Chunks.front();
  // The step is 99% of the drawn width, so neighbours overlap slightly: a strip 100 wide at scale
  // 1 gives 99. Without a sized renderer width_block is used whole.
  if (eng::SpriteRenderer* r = first->spriteRenderer.get(); r && r->size.x > 0)
    backgroundSize = r->size.x * first->game_object().lossy_scale().x * 0.99f;
  else
    backgroundSize = first->width_block;
  // Written as a negation so that NaN is refused too; the division below needs a positive width.
  if (!(backgroundSize > 0)) return false;
  // The layer travels paralaxSpeed of the camera's way itself, so the camera crosses only the
  // remaining share of the row. A LenghtTrack of 3000 at speed 0.5 needs (3000 + 1000) * 0.5 =
  // 2000 units, which is 20 pieces of 99.
  float row = FillAllLength ? (LenghtTrack + 1000) * (1 - paralaxSpeed) : viewZone * float(countBlocks);
  int count = std::min(kMaxPieces, int(row / backgroundSize));
  int s = int(Chunks.size());
  if (count <= s) return true;
  // Copies are made from this snapshot: Chunks grows inside the loop, while j % s has to keep
  // cycling through the original pieces.
  std::vector<Rnd_trees*> found = Chunks;
  const std::vector<float>* stations = slider ? &slider->positions : nullptr;
  size_t t = 1;
  eng::Vec3 base = game_object().position();
  for (int j = 0; j < count - s; ++j) {
    // A copy of piece j mod s, made by hand: the engine has no object copies.
    Rnd_trees* src = found[size_t(j % s)];
    eng::GameObject* go = world().create_object(src->game_object().name(), &game_object());
    go->set_local_position(src->game_object().local_position());
    go->set_local_scale(src->game_object().local_scale());
    auto* piece = go->add_component<Rnd_trees>();
    piece->chance_active = src->chance_active;
    piece->chance_invert = src->chance_invert;
    piece->chance_move = src->chance_move;
    piece->width_block = src->width_block;
    if (eng::SpriteRenderer* sr = src->spriteRenderer.get()) {
      piece->spriteRenderer = copy_renderer(*sr, go);
    }
    for (auto& th : src->trees) {
      eng::SpriteRenderer* tr = th.get();
      if (!tr) continue;
      eng::GameObject* tgo = world().create_object(tr->game_object().name(), go);
      tgo->set_local_position(tr->game_object().local_position());
      tgo->set_local_scale(tr->game_object().local_scale());
      piece->trees.emplace_back(copy_renderer(*tr, tgo));
    }
    Chunks.push_back(piece);
    Rnd_trees* placed = Chunks[size_t(j)];
    eng::GameObject& pg = placed->game_object();
    eng::Vec3 lp = pg.local_position();
    pg.set_position({base.x + backgroundSize * float(-s / 2) + backgroundSize * float(j), base.y + lp.y, base.z + lp.z});
    // Trees thinned out around each station after the first.
    if (stations && stations->size() > 1) {
      float x = pg.position().x;
      auto window = [&](size_t k) {
        // Station distances shrink by the same share as the row. A station 1000 past the first, at
        // speed 0.5 with distToOff 500, gives c = 490 and half = 125, so trees are off between 365
        // and 615.
        float c = ((*stations)[k] - stations->front()) * (1 - paralaxSpeed) - 10;
        float half = (1 - paralaxSpeed) * distToOff * 0.5f;
        OffTreePos = c - half;
        OnTreePos = c + half;
      };
      window(t);
      while (x > OnTreePos && t + 1 < stations->size()) window(++t);
      placed->minusChance = (OffTreePos < x && x < OnTreePos) ? 100 : 0;
    }
    placed->Places_trees(max_depth_tree);
  }
  return true;
}

// Orders the row by world x and picks the piece that checkForOffset measures from: index 2 for a
// row of 4 or 5. A null entry leaves both the order and middleChunk as they were.
void Parallax_chanks::sort() {
  for (Rnd_trees* c : Chunks)
    if (!c) {
      eng::log_error("Ошибка 177 строки, паралакс чанка");
      return;
    }
  std::stable_sort(Chunks.begin(), Chunks.end(),
                   [](Rnd_trees* a, Rnd_trees* b) { return a->game_object().position().x < b->game_object().position().x; });
  middleChunk = Chunks.empty() ? nullptr : Chunks[Chunks.size() / 2];
}

void Parallax_chanks::UpdateChanck() {
  if (!isActive) return;
  checkForOffset();
  float cx = camera_x(), cy = camera_y();
  float dx = cx - lastCameraX, dy = cy - lastCameraY;
  // Moving the parent carries the whole row. At speed 0.5 a camera step of 10 moves the layer 5,
  // so the scenery slides back 5 in view.
  game_object().translate({dx * paralaxSpeed, dy * paralaxSpeed * VerticalRatio, 0});
  lastCameraX = cx;
  lastCameraY = cy;
}

// Repeats until the camera is within one width of the middle piece. With width 99, the middle at 0
// and the camera at 1500, one jump brings the middle to 990, then five evenly spaced pieces go
// from left to right and it ends at 1485.
void Parallax_chanks::checkForOffset() {
  bool moved = false;
  while (true) {
    countReqursion -= 1;
    if (!middleChunk || Chunks.empty()) return;
    float m = middleChunk->game_object().position().x, w = backgroundSize, cx = camera_x();
    auto move_all = [&](float k) {
      for (Rnd_trees* c : Chunks) c->game_object().translate(DeltaPos * k);
    };
    if (cx > m + 10 * w) {
      // A far jump shifts the row as a whole, which keeps its order, so neither sort nor new trees
      // are needed.
      move_all(10);
    } else if (cx < m - 10 * w) {
      move_all(-10);
    } else if (cx > m + w) {
      Rnd_trees* left = Chunks.front();
      left->game_object().set_position(Chunks.back()->game_object().position() + DeltaPos);
      left->Places_trees(max_depth_tree);
      sort();
    } else if (cx < m - w) {
      Rnd_trees* right = Chunks.back();
      right->game_object().set_position(Chunks.front()->game_object().position() - DeltaPos);
      right->Places_trees(max_depth_tree);
      sort();
    } else {
      if (moved) countReqursion = 100;
      return;
    }
    moved = true;
    // The budget bounds the work in one frame and ends the loop even when backgroundSize is 0 and
    // moves gain nothing. Passes without a move spend it too, so after a long idle time one move
    // can end the loop; the rest follows in later frames.
    if (countReqursion <= 0) break;
  }
  countReqursion = 100;
}

// Looks at the child objects instead of Chunks, so it also answers before init has filled the row.
const eng::Material* Parallax_chanks::GetMaterial() const {
  for (eng::GameObject* ch : game_object().children())
    if (auto* t = ch->get_component<Rnd_trees>()) return t->GetMaterial();
  return nullptr;
}

}  // namespace rh
