/*
 * Builds a Track_plan from a route and the track content. plan() picks the first region, then
 * Generate_level() lays the chunks end to end, leg by leg between stations, and prepareSpeedZone()
 * tidies the speed zones gathered on the way. Chunks are added through PlaceNextBlock(), which
 * moves the shared cursor (offsetX, offsetY, CurrentDistance), while the choosers search the set
 * selected by cur_region. The first fail() stops further placing, and plan() then returns its
 * reason with the phase number. plan() does not reset the members, so each run needs a new
 * planner. Draws come from the engine's shared random generator, so adding, removing or reordering
 * one changes the track a seed gives.
 */
#include "game/gameplay/Generator_random_location/Track_planner.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/gameplay/Wather/Wather_controller.h"

namespace rh {

namespace {

// More chunks than any route could need: a line this long means the content cannot make progress.
constexpr size_t kMaxChunks = 200000;
// Water tiles under one bridge, swamp tiles in one valley.
constexpr int kMaxTiles = 100000;

// Stands in for a null content so the constructor and set() have something to read. The fallback
// is static, so the returned reference stays valid after the call.
const Track_content& content_or_empty(const Track_content* c) {
  static const Track_content empty;
  return c ? *c : empty;
}

Placed_object stopor_at(eng::Vec2 position, int chunk) {
  Placed_object o;
  o.kind = Placed_kind::Stopor;
  o.position = position;
  o.chunk = chunk;
  return o;
}

}  // namespace

// The names must stay in the order of Region_type, and the bound 8 must match their number; a
// value outside it gives "?".
const char* region_type_name(Region_type t) {
  static const char* names[] = {"Forest", "Mine", "Steppe", "City", "Winter", "Swamp", "Mountain", "Desert"};
  int i = int(t);
  return i >= 0 && i < 8 ? names[i] : "?";
}

Track_planner::Track_planner(Track_inputs in)
    : in_(std::move(in)), n_(content_or_empty(in_.content).numbers), props_(content_or_empty(in_.content).props) {
  max_height = n_.max_height;
  Barrier_percents = n_.Barrier_percents;
}

// Keeps the first reason only. Later failures are usually consequences of it, so callers may call
// this again without hiding the cause.
void Track_planner::fail(std::string why) {
  if (failed_) return;
  failed_ = true;
  reason_ = std::move(why);
}

// An index outside the content's sets gives an empty set. The choosers then return -1, and
// PlaceNextBlock() turns that into a failed plan rather than a read out of range.
const Chunks_region& Track_planner::set() const {
  static const Chunks_region empty;
  const auto& sets = content_or_empty(in_.content).Regions_bloks;
  if (cur_region < 0 || size_t(cur_region) >= sets.size()) return empty;
  return sets[size_t(cur_region)];
}

// Looks the chunk up by the set it was placed from, not by cur_region, so chunks laid before a
// region change still resolve. The indices are not checked here: PlaceNextBlock() checked them
// before storing them.
const Chunk_sprite& Track_planner::template_of(const Placed_chunk& c) const {
  return content_or_empty(in_.content).Regions_bloks[size_t(c.region_set)].chunks[size_t(c.template_index)];
}

// ---- choosers ----

template <class Test>
int Track_planner::choose(Test test) {
  // Weighted draw among the chunks of the current set that pass the test, returning an index into
  // that set or -1 when none passes. With chances 30 and 70 the sum is 100: r = 25 takes the
  // first, r = 60 the second. The index means nothing once cur_region changes.
  const auto& chunks = set().chunks;
  std::vector<int> candidates;
  float sum = 0;
  for (size_t i = 0; i < chunks.size(); ++i)
    if (test(chunks[i])) {
      candidates.push_back(int(i));
      sum += chunks[i].chance;
    }
  if (candidates.empty()) return -1;
  float r = eng::Random::Range(0.0f, sum);
  float run = 0;
  for (int c : candidates) {
    run += chunks[size_t(c)].chance;
    if (run >= r) return c;
  }
  return candidates.back();  // rounding: r a hair above the last running sum
}

// The window is open at both ends: for -7 a chunk of -7.3 fits and one of -7.5 does not. Angle 0
// finds the flat chunks.
int Track_planner::FindChunkAngle(float angle) {
  return choose([&](const Chunk_sprite& c) {
    return c.plain() && angle - 0.5f < c.ascentAngle && c.ascentAngle < angle + 0.5f;
  });
}

// `angle` is a limit on steepness: a positive value admits only slopes strictly below it, a
// negative one admits any slope, and 0 admits none.
int Track_planner::getRandShapeBlock(bool upHill, float angle) {
  if (angle == 0) return -1;
  return choose([&](const Chunk_sprite& c) {
    if (!c.plain()) return false;
    if (upHill ? !(c.ascentAngle > 0) : !(c.ascentAngle < 0)) return false;
    return angle < 0 || std::fabs(c.ascentAngle) < angle;
  });
}

// Type_block 0 is the start, 1 the middle and 2 the end. The start is drawn whatever its
// variation; the caller then passes that chunk's variation so the middle and end match it.
int Track_planner::FindBridgeBloks(int type, int variation) {
  return choose([&](const Chunk_sprite& c) {
    return c.chunk_kind == Chunk_kind::Bridge && c.Type_block == type && (type == 0 || c.variation == variation);
  });
}

int Track_planner::FindTonnelBloks(int type, int variation) {
  return choose([&](const Chunk_sprite& c) {
    return c.chunk_kind == Chunk_kind::Tonnel && c.Type_block == type && (type == 0 || c.variation == variation);
  });
}

// Picks one entry of speedRange at equal odds. The upper bound of the integer draw is exclusive,
// which keeps the index inside the list. A negative entry is left as it is: prepareSpeedZone()
// turns it into a speed relative to the maximum.
float Track_planner::speed_draw(const Chunk_sprite& c) {
  if (c.speedRange.empty()) return 0;
  return c.speedRange[size_t(eng::Random::Range(0, int(c.speedRange.size())))];
}

// ---- placing ----

const Chunk_sprite* Track_planner::PlaceNextBlock(int id_block) {
  if (failed_) return nullptr;
  const auto& chunks = set().chunks;
  // A chooser's -1 ends up here, so callers can pass its result straight in and only test the
  // returned pointer.
  if (id_block < 0 || size_t(id_block) >= chunks.size()) {
    fail(fmt::format("нет подходящего блока в наборе региона {}", cur_region));
    return nullptr;
  }
  if (plan_.chunks.size() >= kMaxChunks) {
    fail("слишком много блоков: трасса не растёт");
    return nullptr;
  }
  const Chunk_sprite& t = chunks[size_t(id_block)];
  Placed_chunk p;
  p.region_set = cur_region;
  p.template_index = id_block;
  // Puts the new chunk's entry point on the previous exit. With offsetX 100, a gap of -0.001 and
  // an entry at local -10, the chunk stands at 109.999; an exit at local 10 then moves offsetX to
  // 119.999.
  p.position = {offsetX + n_.AllBlockDeltaSpawn - t.inputPoint.x, offsetY - t.inputPoint.y};
  offsetX = p.position.x + t.outputPoint.x;
  offsetY = p.position.y + t.outputPoint.y;
  // CurrentDistance sums the chunks' widths and is kept apart from offsetX, which follows their
  // exit points. Leg lengths and targets are measured with it.
  CurrentDistance += t.width;
  plan_.chunks.push_back(p);
  // The first chunk placed also gets the starting buffer stop, hence chunk index 0.
  if (!stopor_start) {
    plan_.objects.push_back(stopor_at(p.position, 0));
    stopor_start = true;
  }
  return &t;
}

const Chunk_sprite* Track_planner::getLastSpriteBlock() const {
  if (plan_.chunks.empty()) return nullptr;
  return &template_of(plan_.chunks.back());
}

// Lays flat chunks until Dist is covered, drawing each one anew. It stops at the first chunk that
// reaches the target, so it can overshoot: 100 units of 30-wide chunks take four, 120 in all. A
// zero, negative or NaN distance places nothing.
void Track_planner::PlaceFlatChunksDistance(float Dist) {
  if (failed_ || !(Dist > 0)) return;
  float target = CurrentDistance + Dist;
  while (CurrentDistance < target && !failed_) {
    int id = FindChunkAngle(0);
    if (id < 0) {
      fail(fmt::format("нет ровного блока в наборе региона {}", cur_region));
      return;
    }
    // A chunk without width would leave CurrentDistance where it is, and the loop would run on
    // until the chunk limit.
    if (!(set().chunks[size_t(id)].width > 0)) {
      fail(fmt::format("ровный блок {} набора {} без ширины", id, cur_region));
      return;
    }
    PlaceNextBlock(id);
  }
}

// Adds a zone from the entry of `first` to the exit of `last`, each shifted by its chunk's own
// margin; both may be the same chunk. Priority and speed come from `first`. An entry at 90 with
// SpeedZoneStart 5 starts the zone at 95.
void Track_planner::zone(const char* type, const Placed_chunk& first, const Placed_chunk& last) {
  const Chunk_sprite& f = template_of(first);
  const Chunk_sprite& l = template_of(last);
  speed_zone z;
  z.priority = f.priority;
  z.speed = speed_draw(f);
  z.start = first.position.x + f.inputPoint.x + f.SpeedZoneStart;
  z.end = last.position.x + l.outputPoint.x + l.SpeedZoneEnd;
  z.type = type;
  speed_Zones.push_back(z);
}

// Nearest plain chunk by its position's x, or -1 when there is none; on a tie the earlier one
// wins. Only chunks already placed are searched, so the answer depends on when it is called.
int Track_planner::FindBlockPosition(float x_pos) const {
  int best = -1;
  float best_d = 0;
  for (size_t i = 0; i < plan_.chunks.size(); ++i) {
    if (!template_of(plan_.chunks[i]).plain()) continue;
    float d = std::fabs(plan_.chunks[i].position.x - x_pos);
    if (best < 0 || d < best_d) {
      best = int(i);
      best_d = d;
    }
  }
  return best;
}

void Track_planner::add_trigger(const Tutorial_trigger_template& t, int chunk, eng::Vec2 local) {
  Placed_object o;
  o.kind = Placed_kind::TutorialTrigger;
  o.chunk = chunk;
  o.position = plan_.chunks[size_t(chunk)].position + local;
  o.trigger_id = t.id;
  plan_.objects.push_back(o);
}

// Marks a rising slope for the tutorial: the sand trigger stands on the slope itself, and a slope
// steeper than 3 also gets the tow trigger on a plain chunk about 100 units before it.
void Track_planner::tutorial_slope_triggers(int s) {
  const Chunk_sprite& t = template_of(plan_.chunks[size_t(s)]);
  add_trigger(props_.sandTriggerTemplate, s, t.UpPoint.xy());
  if (t.ascentAngle > 3) {
    int near = FindBlockPosition(plan_.chunks[size_t(s)].position.x - 100);
    if (near < 0) {
      fail("нет блока для триггера буксира");
      return;
    }
    add_trigger(props_.TowTutorialTemplate, near, template_of(plan_.chunks[size_t(near)]).UpPoint.xy());
  }
}

bool Track_planner::isBridgeAvaible() const {
  for (const auto& b : Barrier_percents)
    if (b.type == BarrierType::Bridge) return true;
  return false;
}

void Track_planner::RandChunk() {
  if (failed_) return;
  // Weighted draw of the obstacle kind; the redraw after a bridge leaves the bridges out.
  auto draw = [&](bool without_bridge) {
    float total = 0;
    bool any = false;
    for (const auto& b : Barrier_percents)
      if (!without_bridge || b.type != BarrierType::Bridge) {
        total += b.percent;
        any = true;
      }
    // When leaving the bridges out leaves no weight to draw from, the step becomes a flat stretch.
    if (!any || (without_bridge && !(total > 0))) return BarrierType::Flat;
    float r = eng::Random::Range(0.0f, total);
    float run = 0;
    BarrierType last = BarrierType::Flat;
    for (const auto& b : Barrier_percents) {
      if (without_bridge && b.type == BarrierType::Bridge) continue;
      run += b.percent;
      last = b.type;
      if (run >= r) return b.type;
    }
    return last;
  };
  BarrierType kind = draw(false);
  if (kind == BarrierType::Bridge) {
    // Two bridge steps never follow each other: a second bridge in a row is drawn again without
    // bridges. A bridge inside a valley or on a hill does not count, since that step is remembered
    // as the hill.
    if (last_type_chunks != BarrierType::Bridge) {
      PlaceBrigde(true);
      last_type_chunks = BarrierType::Bridge;
      return;
    }
    kind = draw(true);
  }
  if (kind == BarrierType::UpHill || kind == BarrierType::DownHill) {
    PlaceHill(kind);
  } else if (kind == BarrierType::Flat) {
    // Kept as an index because placing chunks can reallocate the list and would invalidate a
    // reference.
    size_t first = plan_.chunks.size();
    PlaceFlatChunksDistance(eng::Random::Range(n_.MinMax_flat.x, n_.MinMax_flat.y));
    if (!failed_ && plan_.chunks.size() > first) zone("Плоскость", plan_.chunks[first], plan_.chunks.back());
  }
  last_type_chunks = kind;
}

// Lays a slope, half of a flat stretch, perhaps a bridge, the other half, and a slope of the
// opposite angle that brings the line back. DownHill starts with the descent and makes a valley;
// UpHill makes a hill.
void Track_planner::PlaceHill(BarrierType typeChunk) {
  if (failed_) return;
  bool after_down = last_type_chunks == BarrierType::DownHill;
  float h = eng::Random::Range(1.0f, max_height);
  if (after_down) h = eng::Random::Range(1.0f, 2.0f);
  float a = typeChunk == BarrierType::DownHill ? -h : h;
  // Straight after a DownHill step only slopes below 2 are allowed; otherwise -1 lifts the limit.
  // If no slope fits, PlaceNextBlock() fails the plan.
  const Chunk_sprite* s1 = PlaceNextBlock(getRandShapeBlock(a > 0, after_down ? 2.0f : -1.0f));
  if (!s1) return;
  int s1i = int(plan_.chunks.size()) - 1;
  if (in_.isTutorial && a > 0) tutorial_slope_triggers(s1i);
  zone(a > 0 ? "Подьем" : "Спуск", plan_.chunks[size_t(s1i)], plan_.chunks[size_t(s1i)]);
  int L = int(eng::Random::Range(n_.MinMax_flat.x, n_.MinMax_flat.y));
  int half = L / 2;
  PlaceFlatChunksDistance(float(half));
  bool placed = false;
  if (isBridgeAvaible()) placed = PlaceBrigde(false);
  if (failed_) return;
  // Swamp water fills a valley only when no bridge took its place. It is laid between the two flat
  // halves, so the last chunk placed is near the valley's middle.
  if (!placed && a < 0 && set().type == Region_type::Swamp) SpawnSwampWater(float(L));
  PlaceFlatChunksDistance(float(half));
  if (failed_) return;
  // s1 points into the content, not into the plan, so it is still valid after more chunks were
  // added. A slope of -7 needs a closing slope within 0.5 of 7.
  float angle = -s1->ascentAngle;
  int id2 = FindChunkAngle(angle);
  if (id2 < 0) {
    eng::log_info("Не удалось найти блок на угол {}", angle);
    fail(fmt::format("Не удалось найти блок на угол {}", angle));
    return;
  }
  if (!PlaceNextBlock(id2)) return;
  int s2i = int(plan_.chunks.size()) - 1;
  zone(a < 0 ? "Подьем" : "Спуск", plan_.chunks[size_t(s2i)], plan_.chunks[size_t(s2i)]);
  // In a valley the rising slope is the closing one, so its triggers are set here; on a hill they
  // were set at the first slope.
  if (in_.isTutorial && a < 0) tutorial_slope_triggers(s2i);
}

// Lays a start block, a run of one middle block and a matching end, then the water below. With
// garantPlace false it first rolls against the bridge weight and returns false when the roll
// loses, which is not a failure; callers must check failed_ to tell the two apart.
bool Track_planner::PlaceBrigde(bool garantPlace) {
  if (failed_) return false;
  if (!garantPlace) {
    float w = 0;
    for (const auto& b : Barrier_percents)
      if (b.type == BarrierType::Bridge) w = b.percent;
    // The roll is a whole number from 0 to 100, and the bridge is built when it does not exceed
    // the weight. A weight of 30 passes for rolls 0 to 30.
    if (float(eng::Random::Range(0, 101)) > w) return false;
  }
  int s = FindBridgeBloks(0, 0);
  if (s < 0) {
    fail(fmt::format("нет начала моста в наборе региона {}", cur_region));
    return false;
  }
  int v = set().chunks[size_t(s)].variation;
  if (!PlaceNextBlock(s)) return false;
  size_t bi = plan_.chunks.size() - 1;
  float sx = plan_.chunks[bi].position.x;
  int m = FindBridgeBloks(1, v);
  int n = int(eng::Random::Range(n_.max_bridge_dist.x, n_.max_bridge_dist.y));
  int kept = -1;
  for (int i = 0; i < n; ++i) {
    if (!PlaceNextBlock(m)) return false;
    int ti = int(plan_.chunks.size()) - 1;
    // Only the block at the middle index keeps its reverb: of 4 middle blocks it is index 2, and
    // the others are switched off. With no middle blocks `kept` stays -1.
    if (i == n / 2)
      kept = ti;
    else
      plan_.chunks[size_t(ti)].reverb_on = false;
  }
  if (!PlaceNextBlock(FindBridgeBloks(2, v))) return false;
  const Placed_chunk& e = plan_.chunks.back();
  zone("Мост", plan_.chunks[bi], e);
  float ex = e.position.x;
  const Track_prop& w = set().type == Region_type::Swamp ? props_.WaterSwamp_template : props_.Water_template;
  float t = w.size.x;
  if (!(t > 0)) {
    fail("ширина воды под мостом не больше 0");
    return false;
  }
  // Tiles start at the first block and the loop below includes k. From 100 to 180 with tiles 30
  // wide, k is 3 and four tiles stand at 100, 130, 160 and 190, reaching the end block.
  int k = int(std::ceil((ex - sx) / t));
  if (k > kMaxTiles) {
    fail("слишком много воды под мостом");
    return false;
  }
  for (int i = 0; i <= k; ++i) {
    Placed_object o;
    o.kind = Placed_kind::Water;
    o.position = {sx + t * float(i), e.position.y + n_.DeltaWater};
    o.width = t;
    plan_.objects.push_back(o);
  }
  if (kept >= 0) {
    // The radius is half the distance between the start and end blocks, with an outer edge 5%
    // further: 80 units give 40 and 42.
    plan_.chunks[size_t(kept)].reverb_min = (ex - sx) * 0.5f;
    plan_.chunks[size_t(kept)].reverb_max = plan_.chunks[size_t(kept)].reverb_min * 1.05f;
  }
  return true;
}

// Lays one splash and a row of water tiles around the last chunk placed, both at that chunk's
// position and tied to it. The row is three times as long as the flat stretch, so it reaches past
// it on both sides.
void Track_planner::SpawnSwampWater(float DistFlat) {
  if (failed_ || plan_.chunks.empty()) return;
  const Track_prop& w = props_.SwampWaterTemplate;
  if (w.sprite.empty()) return;  // a splash without a picture places nothing
  int parent = int(plan_.chunks.size()) - 1;
  eng::Vec2 base = plan_.chunks.back().position;
  float L = 3 * DistFlat;
  float t = w.size.x;
  eng::log_info("SwampWater: width = {}", t);
  if (!(t > 0)) {
    fail("ширина болотной воды не больше 0");
    return;
  }
  Placed_object splash;
  splash.kind = Placed_kind::SwampSplash;
  splash.chunk = parent;
  splash.position = base;
  splash.width = L * 0.5f;
  plan_.objects.push_back(splash);
  int n = int(std::ceil(L / t));
  if (n > kMaxTiles) {
    fail("слишком много болотной воды");
    return;
  }
  // Two tiles beyond n cover the half-tile shift and the far edge. With DistFlat 40 and tiles 50
  // wide, L is 120 and n is 3, so six tiles run from -85 to 165 around the base.
  for (int i = 0; i <= n + 2; ++i) {
    Placed_object o;
    o.kind = Placed_kind::SwampWater;
    o.chunk = parent;
    o.position = base + eng::Vec2(t * float(i) - 0.5f * L - 0.5f * t, 0);
    o.width = t;
    plan_.objects.push_back(o);
  }
}

// Makes region switch `sw` current: its hill bound and obstacle weights apply from the next step,
// and cur_region moves to the set of its type. Clearing Active tells PlaceRegion() that the switch
// is done. A type without a set leaves cur_region as it was.
void Track_planner::enter_region(int sw) {
  Gen_set_region_container& r = Switchs_region[size_t(sw)];
  max_height = r.max_height;
  Barrier_percents = r.Barrier_percents;
  r.Active = false;
  const auto& sets = content_or_empty(in_.content).Regions_bloks;
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i].type == r.type) cur_region = int(i);
}

// Lays a tunnel and changes the region inside it, so the start comes from the old set and the end
// from the new one. The speed zone begins at the chunk before the tunnel, which is why it is
// opened before anything is placed.
void Track_planner::PlaceTonnelBlock(int sw_region, int prev_region) {
  if (failed_) return;
  int s = FindTonnelBloks(0, 0);
  const Chunk_sprite* b = getLastSpriteBlock();
  if (s < 0 || !b) {
    fail(s < 0 ? fmt::format("нет начала тоннеля в наборе региона {}", cur_region) : "тоннель без блока перед ним");
    return;
  }
  speed_zone z;
  z.priority = b->priority;
  z.speed = speed_draw(*b);
  z.start = plan_.chunks.back().position.x + b->inputPoint.x + b->SpeedZoneStart;
  int v = set().chunks[size_t(s)].variation;
  if (!PlaceNextBlock(s)) return;
  float sx = plan_.chunks.back().position.x;
  int m = FindTonnelBloks(1, v);
  int n = int(eng::Random::Range(n_.max_tonnel_dist.x, n_.max_tonnel_dist.y));
  int kept = -1;
  for (int i = 0; i < n; ++i) {
    const Chunk_sprite* t = PlaceNextBlock(m);
    if (!t) return;
    Placed_chunk& pc = plan_.chunks.back();
    if (!t->trigger_Switcher) continue;
    // One switching block does the change, at a quarter of the way in: index 0 for 2 or 3 middle
    // blocks, index 1 for 4 or 5. The other switching blocks are turned off so the region changes
    // once.
    if (i != n / 4) {
      pc.reverb_on = false;
      pc.switcher_active = false;
      continue;
    }
    pc.next_region = sw_region;
    pc.prev_region = prev_region;
    kept = int(plan_.chunks.size()) - 1;
    enter_region(sw_region);
    // enter_region() may have changed the set, and the old index would point at an unrelated chunk
    // there. The variation is kept, so the new set needs middle and end blocks of the same
    // variation.
    m = FindTonnelBloks(1, v);
  }
  const Chunk_sprite* e = PlaceNextBlock(FindTonnelBloks(2, v));
  if (!e) return;
  const Placed_chunk& ec = plan_.chunks.back();
  z.end = ec.position.x + e->outputPoint.x + e->SpeedZoneEnd;
  z.type = "Тоннель";
  speed_Zones.push_back(z);
  if (kept >= 0) {
    plan_.chunks[size_t(kept)].reverb_min = std::fabs(sx - ec.position.x) * 0.5f;
    plan_.chunks[size_t(kept)].reverb_max = plan_.chunks[size_t(kept)].reverb_min * 1.05f;
  }
}

// Places station i and returns its platform's x, or 0 on failure. With frontPostFlat it first lays
// a flat approach with its own speed zone, reaching 30 units beyond both ends, and a flat stretch
// after the station.
float Track_planner::PlaceStantion(int i, bool frontPostFlat) {
  if (failed_) return 0;
  if (frontPostFlat) {
    size_t first = plan_.chunks.size();
    PlaceFlatChunksDistance(n_.frontStantionDist);
    if (failed_) return 0;
    if (plan_.chunks.size() == first) {
      fail("пустой отрезок перед станцией");
      return 0;
    }
    const Placed_chunk& f = plan_.chunks[first];
    const Placed_chunk& l = plan_.chunks.back();
    const Chunk_sprite& ft = template_of(f);
    speed_zone z;
    z.speed = speed_draw(ft);
    z.priority = ft.priority;
    z.start = f.position.x + ft.inputPoint.x - 30;
    z.end = l.position.x + template_of(l).outputPoint.x + 30;
    z.type = "Станция_плоскость";
    speed_Zones.push_back(z);
  }
  // id_data indexes station_types, which decides the platform. It is a different number from
  // `num`, which the region switches are compared with.
  int id_data = Stantions[size_t(i)].id_data;
  if (id_data < 0 || size_t(id_data) >= in_.station_types.size()) {
    fail(fmt::format("нет записи станции {} (id_data {})", Stantions[size_t(i)].id, id_data));
    return 0;
  }
  const Track_prop* templ = &props_.Stantion_non_craft_template;
  switch (in_.station_types[size_t(id_data)]) {
    case Stantion_type::crane:
      templ = &props_.Stantion_crane_template;
      break;
    case Stantion_type::manipulator:
      templ = &props_.Stantion_manipulator_template;
      break;
    case Stantion_type::liquid:
      templ = &props_.Stantion_liquid_template;
      break;
    case Stantion_type::bulk:
    case Stantion_type::non_craft:
      break;
  }
  float x = PlaceStantionBlock(*templ, i);
  if (frontPostFlat) PlaceFlatChunksDistance(n_.postStantionDist);
  return x;
}

float Track_planner::PlaceStantionBlock(const Track_prop& templ, int id) {
  if (failed_) return 0;
  if (plan_.chunks.empty()) {
    fail("станция без блока под ней");
    return 0;
  }
  const Placed_chunk& last = plan_.chunks.back();
  const Chunk_sprite& lt = template_of(last);
  Placed_object o;
  o.kind = Placed_kind::Stantion;
  o.station = id;
  o.prop = &templ;
  // Stands the platform's PlacePosition on the chunk's top point in height. With the chunk at 10,
  // its top at 2 and PlacePosition.y at -1, the platform's y is 13.
  o.position = {last.position.x, last.position.y + lt.UpPoint.y - templ.PlacePosition.y};
  plan_.station_objects.push_back(int(plan_.objects.size()));
  plan_.objects.push_back(o);
  // PlaceRegion() compares this with the switches' station, so it must be updated before the next
  // leg is laid.
  lastStantionId = Stantions[size_t(id)].num;
  float x = o.position.x;
  if (in_.isTutorial) {
    int32_t st = Stantions[size_t(id)].id_data;
    if (st == in_.mission_start) {
      int c = FindBlockPosition(x + n_.distToTutorialTrigger);
      if (c < 0) {
        fail("нет блока для триггера станции");
        return 0;
      }
      add_trigger(props_.stantionTriggerTemplate, c, template_of(plan_.chunks[size_t(c)]).UpPoint.xy());
    } else if (st == in_.add_mission_start) {
      int c = FindBlockPosition(x);
      if (c < 0) {
        fail("нет блока для триггера доп. миссии");
        return 0;
      }
      add_trigger(props_.addMissionTutorialTemplate, c,
                  template_of(plan_.chunks[size_t(c)]).UpPoint.xy() - eng::Vec2(35, 0));
    }
  }
  return x;
}

// Called after each step of a leg to see whether the next region is due. cur_SWregion is the
// switch being waited for, and -1 means none is left. A switch already done only moves the cursor
// on, so the next one is looked at in a later step.
void Track_planner::PlaceRegion(float target_dist) {
  if (failed_) return;
  if (Switchs_region.empty()) {
    cur_SWregion = -1;
    return;
  }
  if (cur_SWregion < 0 || size_t(cur_SWregion) >= Switchs_region.size()) {
    cur_SWregion = -1;
    return;
  }
  // Skips a switch whose station has already been passed, one per call, but never moves beyond the
  // last one.
  if (Switchs_region[size_t(cur_SWregion)].id_stantion_switch_region < lastStantionId &&
      size_t(cur_SWregion) + 1 < Switchs_region.size())
    ++cur_SWregion;
  int sw = cur_SWregion;
  int prev = cur_SWregion >= 1 ? cur_SWregion - 1 : cur_SWregion;
  if (Switchs_region[size_t(sw)].Active) {
    // The tunnel belongs to the leg that leaves the switch's station. target_dist is the leg's end
    // measured from the start of the track, so with an end at 1850 the tunnel waits until
    // CurrentDistance is above 925.
    if (Switchs_region[size_t(sw)].id_stantion_switch_region == lastStantionId &&
        CurrentDistance > 0.5f * target_dist) {
      PlaceFlatChunksDistance(100);
      PlaceTonnelBlock(sw, prev);
      PlaceFlatChunksDistance(100);
    }
    return;
  }
  ++cur_SWregion;
  if (size_t(cur_SWregion) >= Switchs_region.size()) cur_SWregion = -1;
}

// Lays the whole line: an approach, the first station, then for each further station a leg and its
// platform, with a buffer stop at the end. Stantions must not be empty; plan() sees to that.
void Track_planner::Generate_level() {
  PlaceFlatChunksDistance(800);
  PlaceStantion(0, false);
  // The first station becomes the zero point: the speed zones and getPositionFlat() subtract this
  // distance, while chunks and objects keep their raw positions.
  delta_start_pos = CurrentDistance;
  PlaceFlatChunksDistance(50);
  plan_.station_positions = {delta_start_pos};
  for (size_t k = 1; k < Stantions.size() && !failed_; ++k) {
    float legStart = CurrentDistance;
    float d = Stantions[k].dist;
    if (!std::isfinite(d)) {
      fail(fmt::format("длина перегона к станции {} не число", Stantions[k].id));
      return;
    }
    // A leg grows by an obstacle and a flat stretch at a time, so it usually ends past its length.
    // A length of 0 or less places no obstacles, only the station. An infinite length would never
    // be reached, hence the check above.
    while (legStart + d > CurrentDistance && !failed_) {
      float before = CurrentDistance;
      RandChunk();
      PlaceFlatChunksDistance(float(int(eng::Random::Range(n_.MinMax_flat.x, n_.MinMax_flat.y))));
      if (cur_SWregion != -1) PlaceRegion(legStart + d);
      // Without progress the loop would never end, for example when an obstacle adds nothing and
      // the flat range gives 0.
      if (!failed_ && !(CurrentDistance > before))
        fail(fmt::format("перегон к станции {} не растёт: шаг не добавил длины", Stantions[k].id));
    }
    plan_.legs.push_back({legStart, CurrentDistance});
    float x = PlaceStantion(int(k), true);
    plan_.station_positions.push_back(x);
  }
  PlaceFlatChunksDistance(50);
  if (!failed_ && !stopor_finish && !plan_.chunks.empty()) {
    plan_.objects.push_back(stopor_at(plan_.chunks.back().position, int(plan_.chunks.size()) - 1));
    stopor_finish = true;
  }
}

// Picks the region the route starts in: the one before the first whose switch station is not below
// the given number. With switches at 0, 5 and 9, station 7 gives index 1, and station 5 gives 0
// because its switch is still ahead. When none is found the last region is taken. The list is
// expected in rising order.
int Track_planner::FindFirstRegion(int id_data_stantion) {
  const auto& c = in_.route.Region_Containers;
  int result = c.empty() ? 0 : int(c.size()) - 1;
  for (size_t i = 0; i < c.size(); ++i) {
    eng::log_info("{}", c[i].name_region);
    if (c[i].id_stantion_switch_region >= id_data_stantion) {
      result = i == 0 ? 0 : int(i) - 1;
      break;
    }
  }
  eng::log_info("Выбрали первым регионом {}", result);
  eng::log_info("Первая станция {}", id_data_stantion);
  return result;
}

// Fills in a fixed four-station route in one Forest region when the route has no stations. An
// id_data outside station_types is replaced by the first station of the same type; if there is
// none, PlaceStantion() fails the plan later.
void Track_planner::debug_route() {
  struct Row {
    const char* name;
    int id_data;
    Stantion_type type;
    float dist;
  };
  static const Row rows[] = {{"Станция 1", 61, Stantion_type::bulk, 150},
                             {"Станция 2", 1, Stantion_type::crane, 300},
                             {"Станция 3", 98, Stantion_type::liquid, 1000},
                             {"Станция 4", 26, Stantion_type::manipulator, 1000}};
  int k = 0;
  for (const Row& r : rows) {
    Stantion_data s;
    s.name = r.name;
    s.id = "debug_" + std::to_string(++k);
    s.id_data = r.id_data;
    s.type = r.type;
    s.dist = r.dist;
    if (r.id_data < 0 || size_t(r.id_data) >= in_.station_types.size()) {
      for (size_t i = 0; i < in_.station_types.size(); ++i)
        if (in_.station_types[i] == r.type) {
          s.id_data = int(i);
          break;
        }
      eng::log_info("Level generator: станции {} нет в списке, берём первую станцию того же типа: {}", r.id_data,
                    s.id_data);
    }
    Stantions.push_back(s);
  }
  plan_.current_station_id = Stantions.front().id;
  Gen_set_region_container forest;
  forest.type = Region_type::Forest;
  forest.id_stantion_switch_region = -1;
  Switchs_region.push_back(forest);
  plan_.debug_route = true;
}

// Shifts the zones by delta, then walks the list once, absorbing short zones, joining equal
// neighbours and removing overlaps. k is the place in the list, C the zone in hand and P its
// predecessor, or -1 when there is none to compare with.
void Track_planner::prepareSpeedZone(float delta) {
  auto& Z = speed_Zones;
  if (Z.empty()) {
    fail("нет зон скорости");
    return;
  }
  // Stretches the first zone back over the approach. It is set again on every pass, so only the
  // delta of the last pass shifts it.
  Z[0].start = -1000;
  for (auto& z : Z) {
    z.start -= delta;
    z.end -= delta;
    // A negative speed means that much below the maximum: -20 with a maximum of 80 becomes 60. The
    // flag makes this happen on the first pass only.
    if (!zones_converted_ && z.speed < 0) {
      z.speed += in_.MaxSpeedKMH;
      if (z.speed < 0) {
        eng::log_warning("Зона скорости {}: ограничение ниже 0 после пересчёта, ставим 0", z.type);
        z.speed = 0;
      }
    }
    if (z.start > z.end) std::swap(z.start, z.end);
  }
  zones_converted_ = true;

  const float min_len = n_.minZoneLenght;
  int k = 0, P = -1, C = 0;
  // Removes Z[k]. Near the front of the list the walk goes on with the zone that followed it and
  // no predecessor (false); otherwise with the pair in front of it (true).
  auto remove_current = [&] {
    Z.erase(Z.begin() + C);
    k -= 1;
    if (k - 1 < 1) {
      P = -1;
      k += 1;
      return false;
    }
    P = k - 1;
    C = k;
    return true;
  };
  while (k < int(Z.size())) {
    C = k;
    // Short zone: absorbed by a neighbour.
    if (Z[size_t(C)].end - Z[size_t(C)].start < min_len) {
      int N;
      float ref;
      // The zone goes to its predecessor unless the following zone is faster than `ref`. Near the
      // front of the list `ref` is 0, so any following zone with a positive speed qualifies.
      if (k - 1 >= 1) {
        N = k - 1;
        ref = Z[size_t(k - 1)].speed;
      } else {
        N = 0;
        ref = 0;
      }
      if (k + 1 < int(Z.size()) - 1 && Z[size_t(k + 1)].speed > ref) N = k + 1;
      if (N > C)
        Z[size_t(N)].start = Z[size_t(C)].start;
      else if (N < C)
        Z[size_t(N)].end = Z[size_t(C)].end;
      if (!remove_current()) continue;
    }
    // Join equal neighbours.
    if (P >= 0 && Z[size_t(C)].speed == Z[size_t(P)].speed) {
      Z[size_t(P)].end = Z[size_t(C)].end;
      if (!remove_current()) continue;
    }
    // Overlap: the higher priority keeps it; equal ones split it.
    if (P >= 0 && Z[size_t(P)].end > Z[size_t(C)].start) {
      speed_zone& p = Z[size_t(P)];
      speed_zone& c = Z[size_t(C)];
      if (p.priority > c.priority)
        c.start = p.end;
      else if (p.priority < c.priority)
        p.end = c.start;
      else {
        // Both zones meet in the middle of the overlap: an end at 120 and a start at 100 both
        // become 110.
        float h = (p.end - c.start) * 0.5f;
        p.end -= h;
        c.start += h;
      }
    }
    P = C;
    k += 1;
  }
}

// Runs the phases in order and returns the phase number with the first reason when one fails.
// `out` is written only at the very end, so a failed run leaves it untouched.
Generator_result Track_planner::plan(Track_plan& out) {
  if (!in_.content) return Generator_result::failure(0, "нет содержимого трассы");
  int phase = 0;
  auto failure = [&](int ph) {
    Generator_result r = Generator_result::failure(ph, reason_);
    return r;
  };
  // Phase 0: the route.
  bool to_phase2 = false;
  int first = 0;
  if (in_.route.Stantions.empty()) {
    debug_route();
    to_phase2 = true;
  } else {
    Stantions = in_.route.Stantions;
    plan_.current_station_id = Stantions.front().id;
    if (in_.route.Region_Containers.empty())
      to_phase2 = true;
    else
      first = FindFirstRegion(Stantions.front().num);
  }
  if (failed_) return failure(phase);
  // Phase 1: the first region.
  if (!to_phase2) {
    phase = 1;
    // A working copy, because Active is cleared as regions are entered. The first region is marked
    // done here, since no tunnel leads into it.
    Switchs_region = in_.route.Region_Containers;
    Gen_set_region_container& R = Switchs_region[size_t(first)];
    max_height = R.max_height;
    R.Active = false;
    Barrier_percents = R.Barrier_percents;
    plan_.first_temperature = R.Tempereture;
    plan_.first_weather = R.WeatherSettings;
    for (const auto& w : R.WeatherSettings) eng::log_info("Weather: {}", weather_kind_name(w.type));
    const auto& sets = in_.content->Regions_bloks;
    for (size_t i = 0; i < sets.size(); ++i)
      if (sets[i].type == R.type) cur_region = int(i);
    eng::log_info("блоки региона {}", cur_region);
    cur_SWregion = first;
    FirstRegion = first;
  }
  // Phase 2: which scenery sets are made (one per region type on the route that has one).
  phase = 2;
  for (const auto& templ : in_.content->parallax)
    for (const auto& c : Switchs_region)
      if (c.type == templ.region_Type) {
        bool have = false;
        for (Region_type t : plan_.parallax_types) have = have || t == templ.region_Type;
        if (!have) plan_.parallax_types.push_back(templ.region_Type);
      }
  // Phase 3: the track.
  phase = 3;
  plan_.first_region_set = cur_region;
  // Seeded right before the first draw, so the tutorial gets the same track each time from the
  // same content and route.
  if (in_.isTutorial) eng::random().seed(uint32_t(n_.TutorialSeed));
  plan_.stations = Stantions;
  Generate_level();
  if (failed_) return failure(phase);
  // Phase 4: the zones, and the scenery rows' layout rules.
  phase = 4;
  if (speed_Zones.empty()) fail("нет зон скорости: маршрут из одной станции");
  prepareSpeedZone(delta_start_pos);
  // One pass can leave new work behind, such as a zone cut short by an overlap, so the tidying is
  // repeated. Delta is 0 because the shift is already done.
  for (int i = 0; i < 3; ++i) prepareSpeedZone(0);
  for (Region_type t : plan_.parallax_types)
    for (const auto& s : in_.content->parallax) {
      if (s.region_Type != t) continue;
      if (s.CountLayers > 0 && s.layers.empty())
        fail(fmt::format("параллакс {}: копии слоёв из пустого списка", region_type_name(t)));
      auto check = [&](const std::vector<Prlx_layer>& list) {
        for (const auto& l : list) {
          if (l.pieces.empty()) fail(fmt::format("параллакс {}: слой без кусков", region_type_name(t)));
          for (const auto& p : l.pieces)
            if (!(p.size.x > 0)) fail(fmt::format("параллакс {}: ширина куска не больше 0", region_type_name(t)));
        }
      };
      check(s.layers);
      check(s.layers_bg);
    }
  if (failed_) return failure(phase);

  plan_.speed_Zones = speed_Zones;
  plan_.Switchs_region = Switchs_region;
  plan_.delta_start_pos = delta_start_pos;
  plan_.length = CurrentDistance;
  plan_.FirstRegion = FirstRegion;
  out = plan_;
  return {};
}

// Finds three flat chunks in a row beyond minPosX and returns the top point of the second, so
// there is flat track on both sides. Both minPosX and the result are measured from the first
// station. `content` must be the one the plan was made from. Bridge and tunnel chunks with angle 0
// count as flat; nullopt means there is no such run.
std::optional<eng::Vec2> getPositionFlat(const Track_plan& plan, const Track_content& content, float minPosX) {
  int run = 0;
  eng::Vec2 second;
  for (const auto& c : plan.chunks) {
    const Chunk_sprite& t = content.Regions_bloks[size_t(c.region_set)].chunks[size_t(c.template_index)];
    eng::Vec2 pos = c.position - eng::Vec2(plan.delta_start_pos, 0);
    if (!(pos.x > minPosX)) continue;
    if (t.ascentAngle != 0) {
      run = 0;
      continue;
    }
    ++run;
    if (run == 2) second = pos + t.UpPoint.xy();
    if (run == 3) return second;
  }
  return std::nullopt;
}

}  // namespace rh
