// The real transport on the loopback address, server and clients in this process: everything the
// in-process hub carries arrives the same way through sockets.
#include "platform/net/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "net_fixture.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

class EnetRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    RoomHostOptions options;
    options.bind = "127.0.0.1";
    std::string error;
    host = EnetRoomHost::Open(options, &error);
    ASSERT_TRUE(host) << error;
    ASSERT_NE(host->Port(), 0);
  }
  Peer& Add(const std::string& name, std::uint16_t port = 0) {
    auto p = std::make_unique<Peer>();
    p->client = std::make_unique<NetworkClient>(MakeEnetClient({"127.0.0.1", port ? port : host->Port(), 1000}));
    p->client->SetPlayerName(name);
    p->client->SetSink(&p->sink);
    p->client->AddListener(&p->events);
    peers.push_back(std::move(p));
    return *peers.back();
  }
  // Services everything until `done` or five seconds have passed; false on the time-out.
  bool Until(const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (host) host->Service(1);
      for (auto& p : peers) p->client->Service(0.001);
      if (done()) return true;
    }
    return false;
  }
  void TearDown() override {
    for (auto& p : peers) p->client->RemoveListener(&p->events);
  }
  std::unique_ptr<EnetRoomHost> host;
  std::vector<std::unique_ptr<Peer>> peers;
  log::CaptureSink logs;
};

TEST_F(EnetRoom, PlayersJoinAndTradeCallsSpawnsStatesAndDestroys) {
  Peer& a = Add("Al");
  Peer& b = Add("Bea");
  for (Peer* p : {&a, &b}) {
    p->client->RegisterSceneView(1);
    ASSERT_TRUE(p->client->ConnectUsingSettings(kVersion));
    ASSERT_TRUE(Until([&] { return p->client->IsConnected(); }));
    ASSERT_TRUE(p->client->JoinOrCreateRoom("K7QZ"));
    ASSERT_TRUE(Until([&] { return p->client->InRoom(); }));
  }
  ASSERT_TRUE(Until([&] { return a->Players().size() == 2; }));
  EXPECT_TRUE(a->IsMasterClient());
  EXPECT_EQ(b->LocalActor(), 2);
  EXPECT_EQ(a.events.Count("player entered 2 Bea"), 1);

  // Both read the server's clock, to within a round trip on loopback.
  ASSERT_TRUE(Until([&] { return a->Time() > 0 && b->Time() > 0; }));
  EXPECT_NEAR(a->Time(), host->server().Time(), 0.05);
  EXPECT_NEAR(b->Time(), a->Time(), 0.05);

  ASSERT_TRUE(b->SendCall(Target::Master, 1, "ClientPurchaseFuelFertSeed", {NetValue(12.5f)}));
  auto bale = b->Spawn("HVXA_Round_Bale_Hay", {5, 0, 5}, Quaternion::Identity(), 1, false);
  ASSERT_TRUE(bale);
  ASSERT_TRUE(Until([&] { return !a.sink.calls.empty() && !a.sink.spawns.empty(); }));
  EXPECT_EQ(a.sink.calls[0].sender, 2);
  EXPECT_EQ(std::get<float>(a.sink.calls[0].call.args[0]), 12.5f);
  EXPECT_EQ(a.sink.spawns[0].second.views, bale->views);

  // States go on the unreliable channel; on loopback they arrive.
  for (int i = 0; i < 5; ++i) {
    StateMessage s{b->Time(), {{bale->views[0], {5.0f + i, 0, 5}, Quaternion::Identity(), false, {}, {}}}};
    b->SendStates(s);
    Until([] { return false; }, 0.02);
  }
  ASSERT_TRUE(Until([&] { return !a.sink.states.empty() && a.sink.states.back().state.position.x == 9.0f; }));

  ASSERT_TRUE(a->Destroy(bale->views[0]));  // the master may
  ASSERT_TRUE(Until([&] { return a.sink.destroys.size() == 1 && b.sink.destroys.size() == 1; }));

  // B says goodbye: it leaves at once, not after its time to live.
  b->Disconnect();
  ASSERT_TRUE(Until([&] { return a->Players().size() == 1; }));
  EXPECT_EQ(a.events.Count("player left 2 Bea"), 1);
}

TEST_F(EnetRoom, NoServerIsAFailedConnectAndAServerGoneIsALostConnection) {
  Peer& a = Add("Al");
  ASSERT_TRUE(a->ConnectUsingSettings(kVersion));
  ASSERT_TRUE(Until([&] { return a->IsConnected(); }));
  ASSERT_TRUE(a->JoinOrCreateRoom("K7QZ"));
  ASSERT_TRUE(Until([&] { return a->InRoom(); }));
  const std::uint16_t port = host->Port();
  host.reset();
  ASSERT_TRUE(Until([&] { return a.events.Count("connection lost") == 1; }));
  EXPECT_FALSE(a->IsConnected());

  Peer& b = Add("Bea", port);  // nobody listens there now
  ASSERT_TRUE(b->ConnectUsingSettings(kVersion));
  ASSERT_TRUE(Until([&] { return b.events.Count("connect failed ServerUnreachable") == 1; }));
}

}  // namespace
}  // namespace engine::testing
