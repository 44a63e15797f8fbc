/*
 * Carries the room protocol over ENet, with a client that implements Backend and a host that wraps
 * a RoomServer. The client's requests become frames, and the frames that come back become events
 * handed out by Poll. The host, driven by Service, passes client frames to the RoomServer, whose
 * output returns through Deliver to the connection it names. Each connection must open with a
 * hello; the host drops other frames until then. State messages go unreliably on a channel of
 * their own, and the client estimates the server's clock from pings.
 */
#include "platform/net/enet_transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>

#include "platform/core/byte_reader.h"
#include "platform/core/log.h"
#include "platform/net/room_protocol.h"
#include "platform/net/wire.h"

namespace engine {
namespace {

// ENet keeps order within a channel but not across channels, so a reliable packet waiting to be
// resent does not hold up state packets.
constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kStateChannel = 1;
constexpr std::size_t kChannels = 2;
// Disconnect data: a client leaving on purpose (its player leaves at once), the server closing.
constexpr enet_uint32 kClientLeaving = 1;
// The client's Poll reports this value as ServerClosed and any other as Timeout.
constexpr enet_uint32 kServerClosing = 2;
// A frame is a game packet and a kind byte.
constexpr std::size_t kMaxFrameBytes = kMaxPacketBytes + 1;
constexpr double kPingInterval = 1.0;  // s

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string AddressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(address.port);
}

void SendFrame(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable) {
  // ENet copies the bytes here, so callers may pass a temporary.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return;
  // A queued packet belongs to ENet; one that was refused is still ours and must be destroyed
  // here.
  if (enet_peer_send(peer, reliable ? kReliableChannel : kStateChannel, packet) < 0) enet_packet_destroy(packet);
}

// Caps the size of one packet and the data ENet will hold for a peer until it is collected, so a
// remote side cannot make it buffer without bound.
void LimitHost(ENetHost* host) {
  host->maximumPacketSize = kMaxFrameBytes + 64;
  host->maximumWaitingData = 4 * kMaxFrameBytes;
}

// ---- client ----------------------------------------------------------------------------------

class EnetClient final : public Backend {
 public:
  explicit EnetClient(EnetClientOptions options) : options_(std::move(options)) {}
  ~EnetClient() override { Close(); }

  void Connect(std::string_view game_version, std::string_view player_name) override {
    // While a host exists, a further call does nothing; Disconnect or a lost connection clears the
    // way for a new attempt.
    if (host_) return;
    hello_ = client_frame::Hello{kRoomProtocolVersion, std::string(game_version), std::string(player_name)};
    ENetAddress address{};
    address.port = options_.port;
    if (enet_initialize() != 0 || enet_address_set_host(&address, options_.host.c_str()) != 0) {
      log::Error("Network: cannot reach the room server {}:{}: unknown host", options_.host, options_.port);
      // Failures are queued rather than returned, so the caller learns of them from the next Poll
      // like any other answer.
      pending_.push_back(backend_event::ConnectFailed{ConnectFailCause::ServerUnreachable});
      return;
    }
    initialised_ = true;
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    // This only starts the handshake. Its outcome arrives in Poll, and linked_ stays false until
    // then.
    peer_ = host_ ? enet_host_connect(host_, &address, kChannels, 0) : nullptr;
    if (!peer_) {
      log::Error("Network: cannot open a socket to the room server {}:{}", options_.host, options_.port);
      Close();
      pending_.push_back(backend_event::ConnectFailed{ConnectFailCause::ServerUnreachable});
      return;
    }
    LimitHost(host_);
    // ENet takes 0 as a request for its default, hence the minimum of 1 ms. Equal minimum and
    // maximum make the configured time the point at which an unanswered peer is given up.
    const auto timeout = static_cast<enet_uint32>(std::max(1, options_.timeout_ms));
    enet_peer_timeout(peer_, 0, timeout, timeout);
    // Zero point of the local clock that pings, pongs and Time all measure from.
    start_ = Clock::now();
  }

  void Disconnect() override {
    // Tells the server at once that the player left on purpose; Close alone would drop the link
    // without a word and the server would see it as lost.
    if (peer_ && linked_) enet_peer_disconnect_now(peer_, kClientLeaving);
    Close();
    // Drops events still waiting, since no event may follow a disconnect.
    pending_.clear();
  }

  void CreateRoom(std::string_view name, const RoomOptions& options) override {
    Request(client_frame::Join{JoinMode::Create, std::string(name), options, {}});
  }
  void JoinRoom(std::string_view name) override {
    Request(client_frame::Join{JoinMode::Join, std::string(name), RoomOptions{}, {}});
  }
  void JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view lobby) override {
    Request(client_frame::Join{JoinMode::JoinOrCreate, std::string(name), options, std::string(lobby)});
  }
  void LeaveRoom() override { Request(client_frame::Leave{}); }

  void Send(std::vector<std::uint8_t> packet) override {
    if (!peer_ || !linked_) return;
    ByteReader in(packet);
    // Must run before the packet is moved into the frame below. A packet whose header cannot be
    // read counts as not being state and goes reliably.
    const bool state = ReadClientPacketHeader(in, nullptr) && IsStateMessage(in.Data().subspan(in.Position()));
    SendFrame(peer_, EncodeClientFrame(client_frame::Game{std::move(packet)}), !state);
  }

  void Poll(double, std::vector<BackendEvent>& out) override {
    // Events queued between polls come first, and they are delivered even when there is no host.
    for (BackendEvent& e : pending_) out.push_back(std::move(e));
    pending_.clear();
    if (!host_) return;
    ENetEvent event;
    // host_ is tested on each pass because the disconnect case below destroys it inside the loop.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          linked_ = true;
          // The hello goes out before anything else, as the server drops other frames until it has
          // one.
          SendFrame(peer_, EncodeClientFrame(hello_), true);
          Ping();
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          // The span points into ENet's packet, so Receive must be done with it before the packet
          // is destroyed.
          Receive(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength), out);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          // linked_ tells a connection that broke from one that was never made, and each has its
          // own event.
          if (linked_) {
            log::Warning("Network: lost the room server {}:{}", options_.host, options_.port);
            out.push_back(backend_event::ConnectionLost{event.data == kServerClosing ? DisconnectCause::ServerClosed
                                                                                     : DisconnectCause::Timeout});
          } else {
            log::Warning("Network: the room server {}:{} does not answer", options_.host, options_.port);
            out.push_back(backend_event::ConnectFailed{ConnectFailCause::ServerUnreachable});
          }
          // ENet has already released the peer, so clearing the pointer keeps Close from resetting
          // it.
          peer_ = nullptr;
          Close();
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    if (host_ && linked_ && SecondsSince(start_) - last_ping_ >= kPingInterval) Ping();
    // Sends what was queued during this poll now instead of at the next service call.
    if (host_) enet_host_flush(host_);
  }

  double Time() const override {
    // Reads 0 until the first pong has been accepted.
    if (!synced_) return 0;
    // Never backwards, though a better estimate may come later.
    shown_time_ = std::max(shown_time_, SecondsSince(start_) + offset_);
    return shown_time_;
  }

 private:
  void Request(const ClientFrame& frame) {
    if (!peer_ || !linked_) {
      // Without a link the request is answered here, through the next Poll, so the caller is not
      // left waiting.
      pending_.push_back(backend_event::JoinFailed{JoinFailCode::InvalidRequest, "Not connected to the room server"});
      return;
    }
    SendFrame(peer_, EncodeClientFrame(frame), true);
  }

  void Ping() {
    last_ping_ = SecondsSince(start_);
    // Sent unreliably because a resent ping would count the resend delay as travel time. A lost
    // one is replaced after the next interval.
    SendFrame(peer_, EncodeClientFrame(client_frame::Ping{last_ping_}), false);
  }

  void Receive(std::span<const std::uint8_t> bytes, std::vector<BackendEvent>& out) {
    std::string error;
    auto frame = DecodeServerFrame(bytes, &error);
    if (!frame) {
      log::Warning("Network: dropped a malformed frame from the room server {}:{}: {}", options_.host, options_.port,
                   error);
      return;
    }
    if (const Pong* pong = std::get_if<Pong>(&*frame)) {
      const double now = SecondsSince(start_);
      const double rtt = now - pong->client_time;
      if (rtt < 0 || pong->client_time > now) return;  // not an answer to one of ours
      // The sample with the shortest round trip says most about the one-way delay.
      if (!synced_ || rtt <= best_rtt_ * 1.5) {
        best_rtt_ = synced_ ? std::min(best_rtt_, rtt) : rtt;
        // Assumes the pong took half the round trip. Sent at 10.0, back at 10.1 with server time
        // 50.0: the offset is 50.05 - 10.1 = 39.95, so Time reads 50.05 now.
        offset_ = pong->server_time + rtt / 2 - now;
        synced_ = true;
      }
      return;
    }
    out.push_back(std::move(std::get<BackendEvent>(*frame)));
  }

  // Tears down in the order ENet needs: peer, host, then library. Each step is guarded, so calling
  // it again or after a half-finished Connect does no harm.
  void Close() {
    if (host_) {
      if (peer_) enet_peer_reset(peer_);
      enet_host_destroy(host_);
    }
    host_ = nullptr;
    peer_ = nullptr;
    linked_ = false;
    if (initialised_) enet_deinitialize();
    initialised_ = false;
  }

  EnetClientOptions options_;
  client_frame::Hello hello_;
  bool initialised_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool linked_ = false;
  // Events raised outside Poll, held until the next one.
  std::vector<BackendEvent> pending_;
  Clock::time_point start_ = Clock::now();
  double last_ping_ = -1e9;
  bool synced_ = false;
  double best_rtt_ = 0;
  // Server time minus local seconds since start_.
  double offset_ = 0;
  // Largest value Time has returned; mutable because Time is const yet must remember it.
  mutable double shown_time_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeEnetClient(const EnetClientOptions& options) { return std::make_unique<EnetClient>(options); }

// ---- server ----------------------------------------------------------------------------------

struct EnetRoomHost::Impl final : RoomServerOutput {
  struct Link {
    ENetPeer* peer = nullptr;
    std::string address;
    double connected_at = 0;
    // Set by the first hello; until then the connection is subject to the hello timeout.
    bool hello = false;
  };

  RoomHostOptions options;
  ENetHost* host = nullptr;
  Clock::time_point start = Clock::now();
  RoomServer server;
  std::map<PeerId, Link> links;
  // Starts at 1 because a peer with null data reads as id 0, which must never match a link.
  PeerId next_id = 1;

  explicit Impl(const RoomHostOptions& o) : options(o), server(*this, o.limits) {}
  ~Impl() {
    if (host) {
      // Clients are told before the host goes, so they see a closed server and need not wait for a
      // timeout.
      for (auto& [id, link] : links) enet_peer_disconnect_now(link.peer, kServerClosing);
      enet_host_destroy(host);
      enet_deinitialize();
    }
  }

  void Deliver(PeerId id, BackendEvent event) override {
    auto it = links.find(id);
    // The room server may address a player whose connection has already gone; the event is then
    // dropped.
    if (it == links.end()) return;
    bool reliable = true;
    if (auto* packet = std::get_if<backend_event::Packet>(&event)) {
      ByteReader in(packet->bytes);
      in.ReadVarU32();  // the sender
      // Game packets are the only events that may go unreliably, and then only if they carry
      // state. This is decided before the event is moved into the frame.
      reliable = !(in.Ok() && IsStateMessage(in.Data().subspan(in.Position())));
    }
    SendFrame(it->second.peer, EncodeServerFrame(ServerFrame{std::move(event)}), reliable);
  }

  // The id is stored in the peer's data pointer itself, so nothing is allocated or freed for it.
  static PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::intptr_t>(peer->data)); }

  void OnConnect(ENetPeer* peer) {
    const PeerId id = next_id++;
    peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
    const auto timeout = static_cast<enet_uint32>(std::max(1, options.timeout_ms));
    enet_peer_timeout(peer, 0, timeout, timeout);
    links[id] = Link{peer, AddressText(peer->address), server.Time(), false};
    log::Info("Room server: connection {} from {}", id, links[id].address);
  }

  void OnDisconnect(ENetPeer* peer, enet_uint32 data) {
    const PeerId id = IdOf(peer);
    auto it = links.find(id);
    if (it == links.end()) return;
    log::Info("Room server: connection {} ({}) {}", id, it->second.address, data == kClientLeaving ? "left" : "lost");
    // Erased before the server is told, so whatever it sends to this id in response finds no link.
    // The log line above still needs the entry.
    links.erase(it);
    // A player who said goodbye leaves now; one whose connection was lost waits out its time to live.
    if (data == kClientLeaving) server.Disconnect(id);
    else server.Drop(id);
    peer->data = nullptr;
  }

  void OnReceive(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    const PeerId id = IdOf(peer);
    auto it = links.find(id);
    if (it == links.end()) return;
    Link& link = it->second;
    // Asked before decoding, with the raw size, so malformed frames count as well and a refused
    // one costs no parsing.
    if (!server.Admit(id, bytes.size())) return;
    std::string error;
    auto frame = DecodeClientFrame(bytes, &error);
    if (!frame) {
      log::Warning("Room server: dropped a malformed frame from connection {} ({}): {}", id, link.address, error);
      return;
    }
    if (auto* hello = std::get_if<client_frame::Hello>(&*frame)) {
      if (link.hello) return;
      link.hello = true;
      if (hello->protocol != kRoomProtocolVersion) {
        log::Warning("Room server: refused connection {} ({}): protocol {}, not {}", id, link.address, hello->protocol,
                     kRoomProtocolVersion);
        Deliver(id, backend_event::ConnectFailed{ConnectFailCause::VersionRejected});
        // Waits until queued packets are out, so the refusal above reaches the client; an
        // immediate disconnect would discard it.
        enet_peer_disconnect_later(peer, kServerClosing);
        return;
      }
      server.Connect(id, hello->game_version, hello->player_name);
      return;
    }
    if (!link.hello) {
      log::Warning("Room server: dropped a frame from connection {} ({}): it has not said hello", id, link.address);
      return;
    }
    std::visit(
        [&](auto& f) {
          using T = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<T, client_frame::Join>) {
            server.Join(id, f.room, f.options, f.mode);
          } else if constexpr (std::is_same_v<T, client_frame::Leave>) {
            server.Leave(id);
          } else if constexpr (std::is_same_v<T, client_frame::Game>) {
            server.Receive(id, f.packet);
          } else if constexpr (std::is_same_v<T, client_frame::Ping>) {
            // Echoing the client's own time lets it work out the round trip without remembering
            // its pings.
            SendFrame(peer, EncodeServerFrame(ServerFrame{Pong{f.client_time, server.Time()}}), false);
          }
        },
        *frame);
  }

  void CloseSilent() {
    // Gathered first because erasing from links while looping over it would invalidate the
    // iterator. These connections never said hello, so the room server was never told of them and
    // needs no call.
    std::vector<ENetPeer*> late;
    for (auto& [id, link] : links)
      if (!link.hello && server.Time() - link.connected_at >= options.hello_timeout_ms / 1000.0) late.push_back(link.peer);
    for (ENetPeer* peer : late) {
      log::Warning("Room server: closed connection {} ({}): no hello", IdOf(peer), links[IdOf(peer)].address);
      links.erase(IdOf(peer));
      // Comes after the last IdOf, which reads the id from this field.
      peer->data = nullptr;
      enet_peer_disconnect_now(peer, kServerClosing);
    }
  }

  void Service(int wait_ms) {
    ENetEvent event;
    int wait = std::max(0, wait_ms);
    while (enet_host_service(host, &event, static_cast<enet_uint32>(wait)) > 0) {
      // Only the first wait may block; once an event has come, the rest of the queue is drained
      // without waiting.
      wait = 0;
      // Moves the room clock to real elapsed time before the event is handled: at 12.0 with 12.25
      // s elapsed it advances by 0.25.
      server.Advance(SecondsSince(start) - server.Time());
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, event.data); break;
        case ENET_EVENT_TYPE_RECEIVE:
          OnReceive(event.peer, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    // Repeated outside the loop so that time passes in the rooms even when no event arrived.
    server.Advance(SecondsSince(start) - server.Time());
    CloseSilent();
    enet_host_flush(host);
  }
};

EnetRoomHost::EnetRoomHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetRoomHost::~EnetRoomHost() = default;

// Returns null on failure, with the reason in error if given. Each failure after initialisation
// undoes it first; on success that duty passes to Impl's destructor.
std::unique_ptr<EnetRoomHost> EnetRoomHost::Open(const RoomHostOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<EnetRoomHost> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (enet_initialize() != 0) return fail("cannot start the network library");
  ENetAddress address{};
  address.port = options.port;
  if (options.bind.empty() || options.bind == "0.0.0.0") {
    address.host = ENET_HOST_ANY;
  } else if (enet_address_set_host_ip(&address, options.bind.c_str()) != 0) {
    enet_deinitialize();
    return fail("bad address to listen on: " + options.bind);
  }
  // 4095 is the most peers an ENet host can have; a larger count would make its creation fail.
  const auto peers = static_cast<std::size_t>(std::clamp(options.max_connections, 1, 4095));
  ENetHost* host = enet_host_create(&address, peers, kChannels, 0, 0);
  if (!host) {
    enet_deinitialize();
    return fail("cannot listen on " + options.bind + ":" + std::to_string(options.port) + " (in use?)");
  }
  LimitHost(host);
  auto impl = std::make_unique<Impl>(options);
  impl->host = host;
  return std::unique_ptr<EnetRoomHost>(new EnetRoomHost(std::move(impl)));
}

std::uint16_t EnetRoomHost::Port() const {
  ENetAddress bound{};
  // Asks the socket, since a configured port of 0 lets the system choose one; the configured value
  // is the fallback.
  if (enet_socket_get_address(impl_->host->socket, &bound) != 0) return impl_->options.port;
  return bound.port;
}

void EnetRoomHost::Service(int wait_ms) { impl_->Service(wait_ms); }
const RoomServer& EnetRoomHost::server() const { return impl_->server; }

}  // namespace engine
