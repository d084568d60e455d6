/*
 * Finds a route over the station links. FindPath repeatedly takes the open node with the lowest
 * coast, lets EqualsChildFinish turn its links into nodes, and moves it to the explored list. Once
 * the finish is met, getPath walks the prev pointers back and FindPath reverses the result. The
 * lists and prev hold plain pointers into nodes_, so they are valid until the next search clears
 * it.
 */
#include "game/map/Map_path_finder.h"

#include <algorithm>
#include <limits>

#include "game/map/Stantion.h"

namespace rh {

namespace {
float distance3(eng::Vec3 a, eng::Vec3 b) { return (a - b).length(); }
}  // namespace

void Map_path_finder::st_path::CalcCost(eng::Vec3 finish) {
  if (prev != this) dist = prev->dist + distance3(prev->stantion->mapPosition(), stantion->mapPosition());
  FinishDist = distance3(stantion->mapPosition(), finish);
  coast = dist + FinishDist;
}

int Map_path_finder::st_path::CompareTo(const st_path& other) const {
  if (dist > other.dist) return -1;
  if (dist < other.dist) return 1;
  return 0;
}

Map_path_finder::st_path* Map_path_finder::make(Stantion* st, st_path* pr, float d) {
  // A deque leaves its elements in place when it grows at the end; a vector could move them and
  // break the pointers held in the lists and in prev.
  nodes_.emplace_back(st, pr, d);
  return &nodes_.back();
}

Map_path_finder::st_path* Map_path_finder::Contains(const std::vector<st_path*>& list, const Stantion* st) {
  for (st_path* n : list)
    if (n->stantion == st) return n;
  return nullptr;
}

std::vector<Stantion*> Map_path_finder::FindPath(Stantion* start, Stantion* finish) {
  if (!start || !finish || !finish->inOpenRegion()) return {};
  path_.clear();
  research.clear();
  explored.clear();
  nodes_.clear();
  passes_ = 0;
  research.push_back(make(start, nullptr, 0));
  const eng::Vec3 f = finish->mapPosition();
  while (passes_ < kMaxPasses && !research.empty()) {
    ++passes_;
    st_path* st = choose_stantion(research, f);
    if (st_path* hit = EqualsChildFinish(st, finish)) {
      getPath(hit, start);
      break;
    }
    research.erase(std::find(research.begin(), research.end(), st));
    explored.push_back(st);
  }
  std::reverse(path_.begin(), path_.end());
  return path_;
}

Map_path_finder::st_path* Map_path_finder::choose_stantion(std::vector<st_path*>& open, eng::Vec3 finish) {
  if (open.size() == 1) return open.front();
  st_path* best = nullptr;
  float bound = std::numeric_limits<float>::infinity();
  for (st_path* n : open) {
    n->CalcCost(finish);
    if (n->coast < bound) {
      bound = n->coast;
      best = n;
    }
  }
  // If no coast is below infinity (NaN, for one), the first node is still returned, so FindPath
  // has an entry to erase.
  return best ? best : open.front();
}

Map_path_finder::st_path* Map_path_finder::EqualsChildFinish(st_path* st, Stantion* finish) {
  const eng::Vec3 f = finish->mapPosition();
  for (const auto& link : st->stantion->stantion_connected) {
    Stantion* st2 = link.get();
    if (!st2 || !st2->inOpenRegion()) continue;
    st_path* node = make(st2, nullptr, 0);
    node->prev = st;
    // With prev->dist 3, a leg of 2 and 4 straight to the finish, dist becomes 5 and coast 9.
    node->CalcCost(f);
    if (st2 == finish) return node;
    st_path* old = Contains(explored, st2);
    if (!old) {
      if (!Contains(research, st2)) research.push_back(node);
    } else if (old->dist > node->dist) {
      // The shorter way replaces the explored node, so the station is open again and does not
      // stand in both lists.
      research.push_back(node);
      explored.erase(std::find(explored.begin(), explored.end(), old));
    }
  }
  return nullptr;
}

void Map_path_finder::getPath(st_path* f, Stantion* start) {
  st_path* n = f;
  while (true) {
    path_.push_back(n->stantion);
    if (n->stantion == start || n->prev == n) break;
    n = n->prev;
  }
  f->stantion->AllDistance = f->dist;
}

}  // namespace rh
