#pragma once
// Route search over the stations' road links: best first in the manner of A* (cost = length
// driven so far + straight distance still to go), open and explored lists, re-opening of an
// explored station reached by a shorter way, at most 1000 passes, stations of locked regions
// never entered. The route returned is the first one found that reaches the finish (the finish
// is recognised when it turns up as a link), which need not be the shortest.
#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class Stantion;

class Map_path_finder : public eng::Component {
 public:
  // One search node.
  struct st_path {
    Stantion* stantion = nullptr;
    st_path* prev = nullptr;  // itself for a node made without a predecessor
    float dist = 0;
    float FinishDist = 0;
    float coast = 0;

    st_path(Stantion* st, st_path* pr, float d) : stantion(st), prev(pr ? pr : this), dist(d) {}
    st_path(const st_path&) = delete;
    st_path& operator=(const st_path&) = delete;
    void CalcCost(eng::Vec3 finish);
    // The greater dist first: -1 when this one's dist is greater, 1 when smaller, 0 when equal.
    int CompareTo(const st_path& other) const;
  };

  static constexpr int kMaxPasses = 1000;

  // The route from start to finish, both included, in driving order; empty when there is none.
  // A copy: the finder's own `path` is refilled by the next search. A finish in a locked region
  // gives an empty route and leaves the finder's lists untouched.
  std::vector<Stantion*> FindPath(Stantion* start, Stantion* finish);
  // The result of the last search that ran.
  const std::vector<Stantion*>& path() const { return path_; }
  // Passes used by the last search.
  int lastPasses() const { return passes_; }

 private:
  st_path* make(Stantion* st, st_path* pr, float d);
  st_path* choose_stantion(std::vector<st_path*>& open, eng::Vec3 finish);
  st_path* EqualsChildFinish(st_path* st, Stantion* finish);
  void getPath(st_path* f, Stantion* start);
  static st_path* Contains(const std::vector<st_path*>& list, const Stantion* st);

  std::vector<st_path*> research;
  std::vector<st_path*> explored;
  std::vector<Stantion*> path_;
  std::deque<st_path> nodes_;  // every node of the current search
  int passes_ = 0;
};

}  // namespace rh
