// The room server on the real transport (loopback, one thread): the server's CPU for a second of
// play of four players each sending the states of 20 views ten times a second, and the one-way
// latency of a state from one player to another through the server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/net/enet_transport.h"
#include "platform/net/wire.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Room {
  std::unique_ptr<EnetRoomHost> host;
  std::vector<std::unique_ptr<Backend>> players;
  std::vector<BackendEvent> events;

  explicit Room(int count) {
    RoomHostOptions options;
    options.bind = "127.0.0.1";
    options.limits = {};  // the latency loop sends far faster than a game
    host = EnetRoomHost::Open(options, nullptr);
    for (int i = 0; i < count; ++i) {
      players.push_back(MakeEnetClient({"127.0.0.1", host->Port(), 5000}));
      Backend& p = *players.back();
      p.Connect("bench", "P" + std::to_string(i));
      WaitFor(p, [](const BackendEvent& e) { return std::holds_alternative<backend_event::Connected>(e); });
      p.JoinOrCreateRoom("BNCH", RoomOptions{}, "BNCH");
      WaitFor(p, [](const BackendEvent& e) { return std::holds_alternative<backend_event::Joined>(e); });
    }
    Drain();
  }
  template <class F>
  void WaitFor(Backend& p, F is) {
    for (;;) {
      host->Service(0);
      events.clear();
      p.Poll(0, events);
      for (const auto& e : events)
        if (is(e)) return;
    }
  }
  // Services everything until nothing more comes.
  void Drain() {
    for (int quiet = 0; quiet < 20;) {
      host->Service(0);
      std::size_t got = 0;
      for (auto& p : players) {
        events.clear();
        p->Poll(0, events);
        got += events.size();
      }
      quiet = got ? 0 : quiet + 1;
    }
  }
};

std::vector<std::uint8_t> StatesOf20Views(ActorNumber actor, double time) {
  StateMessage s{time, {}};
  for (int i = 0; i < 20; ++i) {
    ViewState v;
    v.view = FirstViewIdOf(actor) + i;
    v.position = {100.0f + i, 25.5f, 300.0f - i};
    v.rotation = Quaternion::Euler(0, 18.0f * i, 0);
    v.has_body = true;
    v.velocity = {1, 0, 2};
    s.views.push_back(v);
  }
  return EncodeClientPacket(Route::Others, kNoActor, Message{s});
}

// Manual time: only the server's Service calls count.
void BM_RoomServerSecondOfFourPlayers(benchmark::State& st) {
  Room room(4);
  double tick_time = 0;
  for (auto _ : st) {
    double server = 0;
    for (int tick = 0; tick < 10; ++tick) {
      tick_time += 0.1;
      for (std::size_t i = 0; i < room.players.size(); ++i) {
        room.players[i]->Send(StatesOf20Views(static_cast<ActorNumber>(i + 1), tick_time));
        room.players[i]->Poll(0, room.events);  // flushes what it sent
      }
      const auto t0 = Clock::now();
      room.host->Service(0);
      server += std::chrono::duration<double>(Clock::now() - t0).count();
      for (auto& p : room.players) {
        room.events.clear();
        p->Poll(0, room.events);
      }
    }
    st.SetIterationTime(server);
  }
}
BENCHMARK(BM_RoomServerSecondOfFourPlayers)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From the sender's Send to the packet in the receiver's Poll, everything polled as fast as it can.
void BM_OneWayLatencyLoopback(benchmark::State& st) {
  Room room(2);
  double t = 0;
  for (auto _ : st) {
    const auto t0 = Clock::now();
    room.players[0]->Send(StatesOf20Views(1, t += 0.1));
    room.players[0]->Poll(0, room.events);
    for (bool got = false; !got;) {
      room.host->Service(0);
      room.events.clear();
      room.players[1]->Poll(0, room.events);
      for (const auto& e : room.events) got = got || std::holds_alternative<backend_event::Packet>(e);
    }
    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_OneWayLatencyLoopback)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
