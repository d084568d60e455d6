#pragma once
// The game clock as the records see it: "now" in game seconds and callbacks scheduled some game
// seconds ahead, each cancelable. The engine's clock and routines connect to the game through
// an adapter installed with install_game_clock(); tests install a Manual_game_clock and move it
// by hand.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace rh {

class Game_clock {
 public:
  using Ticket = uint64_t;  // 0 is never a valid ticket

  virtual ~Game_clock() = default;
  // Game seconds since the clock started (scaled time: stands still while the game is paused).
  virtual double now() const = 0;
  // Runs `fn` once, `delay` game seconds from now, on the game thread.
  virtual Ticket schedule(double delay, std::function<void()> fn) = 0;
  // Drops a scheduled callback; nothing happens for an unknown or already run ticket.
  virtual void cancel(Ticket ticket) = 0;
};

// A clock that moves only when told to. advance() runs the callbacks that fall due, in due
// order (equal times in scheduling order); a callback may schedule or cancel others.
class Manual_game_clock : public Game_clock {
 public:
  double now() const override { return now_; }
  Ticket schedule(double delay, std::function<void()> fn) override {
    Ticket t = ++last_;
    pending_.emplace(Key{now_ + (delay > 0 ? delay : 0), t}, std::move(fn));
    return t;
  }
  void cancel(Ticket ticket) override {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->first.ticket == ticket) {
        pending_.erase(it);
        return;
      }
    }
  }
  void advance(double seconds) {
    double target = now_ + (seconds > 0 ? seconds : 0);
    while (!pending_.empty() && pending_.begin()->first.due <= target) {
      auto it = pending_.begin();
      now_ = it->first.due;
      auto fn = std::move(it->second);
      pending_.erase(it);
      if (fn) fn();
    }
    now_ = target;
  }
  size_t pending() const { return pending_.size(); }

 private:
  struct Key {
    double due;
    Ticket ticket;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : ticket < o.ticket; }
  };
  double now_ = 0;
  Ticket last_ = 0;
  std::map<Key, std::function<void()>> pending_;
};

// The clock in use. Until one is installed, a built-in Manual_game_clock serves (it never moves
// by itself, so timed effects wait until a real clock is installed).
Game_clock& game_clock();
// Installs `clock` (not owned); nullptr restores the built-in one.
void install_game_clock(Game_clock* clock);

}  // namespace rh
