/*
 * Turns client and server frames into bytes and back. A frame is one kind byte followed by its
 * fields and carries no total length, so the transport has to keep message boundaries. The
 * encoders write fields in the order the decoders read them, and both sides must change together.
 * Decoding goes through Reader, which checks ranges as it reads, and ends in Finish, which returns
 * a value when the checks passed and the bytes were used up, and nullopt otherwise.
 */
#include "platform/net/room_protocol.h"

#include <cmath>
#include <limits>

#include "platform/core/byte_reader.h"
#include "platform/core/byte_writer.h"

namespace engine {
namespace {

// These numbers are the wire format, so changing one breaks peers that use the old value. The two
// enums overlap: 1 is Hello from a client but Connected from a server, so a frame must go to the
// decoder for its direction.
enum class ClientKind : std::uint8_t { Hello = 1, Join = 2, Leave = 3, Game = 4, Ping = 5 };
enum class ServerKind : std::uint8_t {
  Connected = 1,
  ConnectFailed = 2,
  Joined = 3,
  JoinFailed = 4,
  PlayerEntered = 5,
  PlayerLeft = 6,
  MasterChanged = 7,
  LeftRoom = 8,
  Packet = 9,
  Pong = 10,
};

// Longest room event message ("Room is full", ...).
constexpr std::size_t kMaxReasonLength = 1024;

// Adds limits and error texts to ByteReader. A failed check marks the reader as failed but still
// returns some value, so decoders can read on without testing each field, provided the result goes
// through Finish.
struct Reader {
  ByteReader in;
  std::string* error;

  void Fail(std::string_view why) {
    // The text is stored before the reader is marked failed, and just while it is still good, so
    // the first cause is kept and later failures do not overwrite it.
    if (error && error->empty() && in.Ok()) *error = std::string(why);
    in.Fail();
  }
  std::string Text(std::size_t max_length, std::string_view what) {
    std::uint32_t n = in.ReadVarU32();
    // The length is checked before the text is read, so a large claimed length is refused without
    // building a string of that size.
    if (in.Ok() && n > max_length) Fail(std::string(what) + " too long");
    if (!in.CheckCount(n, 1)) return {};
    return in.ReadString(n);
  }
  std::int32_t Count(std::string_view what) {
    std::uint32_t v = in.ReadVarU32();
    // Larger values would turn negative in the cast: 2147483648 would become -2147483648. After a
    // failure the cast value is still returned, so callers test Ok() before relying on it.
    if (in.Ok() && v > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) Fail(std::string(what) + " out of range");
    return static_cast<std::int32_t>(v);
  }
  ActorNumber Actor() {
    std::uint32_t v = in.ReadVarU32();
    // Zero is refused, and WriteCount writes negative numbers as zero, so a frame encoded with a
    // negative actor number does not decode.
    if (in.Ok() && (v < 1 || v > static_cast<std::uint32_t>(kMaxActorNumber))) Fail("actor out of range");
    return static_cast<ActorNumber>(v);
  }
  double Time() {
    double t = in.ReadF64();
    // Written as a negated comparison so that NaN fails too; `fabs(t) > kMaxWireTime` would be
    // false for NaN and let it through.
    if (in.Ok() && !(std::fabs(t) <= kMaxWireTime)) Fail("time out of range");
    return t;
  }
  std::vector<std::uint8_t> Rest() {
    // Takes what is left of the frame, so it must be the last field read.
    auto bytes = in.ReadBytes(in.Remaining());
    return {bytes.begin(), bytes.end()};
  }
  template <class E>
  E Enum(std::uint8_t last, std::string_view what) {
    std::uint8_t v = in.ReadU8();
    // Just the upper end is checked, so `last` has to be the greatest enumerator and the values
    // should run up to it without gaps.
    if (in.Ok() && v > last) Fail("unknown " + std::string(what));
    return static_cast<E>(v);
  }
};

// The prefix counts bytes, not characters: "ab" goes out as 2 and then two bytes. No limit is
// applied here; Reader::Text applies it when decoding.
void WriteText(ByteWriter& out, std::string_view text) {
  out.WriteVarU32(static_cast<std::uint32_t>(text.size()));
  out.WriteString(text);
}

// Negative values go out as 0, since a plain cast would turn -1 into 4294967295, which
// Reader::Count refuses.
void WriteCount(ByteWriter& out, std::int32_t v) { out.WriteVarU32(static_cast<std::uint32_t>(v < 0 ? 0 : v)); }

template <class T>
std::optional<T> Finish(Reader& r, T value) {
  // Bytes left over mean the two sides disagree about the layout, so a Leave frame of two bytes is
  // refused rather than read as Leave.
  if (r.in.Ok() && !r.in.AtEnd()) r.Fail("trailing bytes");
  if (!r.in.Ok()) {
    // Reached without a text when a read itself failed, for example because the frame ended early.
    if (r.error && r.error->empty()) *r.error = "truncated or damaged";
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::vector<std::uint8_t> EncodeClientFrame(const ClientFrame& frame) {
  ByteWriter out;
  std::visit(
      [&](const auto& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, client_frame::Hello>) {
          out.WriteU8(static_cast<std::uint8_t>(ClientKind::Hello));
          out.WriteU8(f.protocol);
          WriteText(out, f.game_version);
          WriteText(out, f.player_name);
        } else if constexpr (std::is_same_v<T, client_frame::Join>) {
          out.WriteU8(static_cast<std::uint8_t>(ClientKind::Join));
          out.WriteU8(static_cast<std::uint8_t>(f.mode));
          WriteText(out, f.room);
          WriteCount(out, f.options.max_players);
          WriteCount(out, f.options.player_ttl_ms);
          WriteCount(out, f.options.empty_room_ttl_ms);
          WriteText(out, f.lobby);
        } else if constexpr (std::is_same_v<T, client_frame::Leave>) {
          out.WriteU8(static_cast<std::uint8_t>(ClientKind::Leave));
        } else if constexpr (std::is_same_v<T, client_frame::Game>) {
          // One byte more than the packet, for the kind.
          out.Reserve(f.packet.size() + 1);
          out.WriteU8(static_cast<std::uint8_t>(ClientKind::Game));
          out.WriteBytes(f.packet);
        } else {
          // Takes the alternative the branches above leave over, which is Ping; a new frame type
          // needs its own branch before this one.
          out.WriteU8(static_cast<std::uint8_t>(ClientKind::Ping));
          out.WriteF64(f.client_time);
        }
      },
      frame);
  return out.Take();
}

std::optional<ClientFrame> DecodeClientFrame(std::span<const std::uint8_t> bytes, std::string* error) {
  Reader r{ByteReader(bytes), error};
  const std::uint8_t kind = r.in.ReadU8();
  // An empty frame ends here, before its kind could be taken for a real one.
  if (!r.in.Ok()) return Finish<ClientFrame>(r, {});
  switch (static_cast<ClientKind>(kind)) {
    case ClientKind::Hello: {
      client_frame::Hello h;
      h.protocol = r.in.ReadU8();
      h.game_version = r.Text(kMaxWireNameLength, "game version");
      h.player_name = r.Text(kMaxWireNameLength, "player name");
      return Finish<ClientFrame>(r, h);
    }
    case ClientKind::Join: {
      client_frame::Join j;
      j.mode = r.Enum<JoinMode>(static_cast<std::uint8_t>(JoinMode::JoinOrCreate), "join mode");
      j.room = r.Text(kMaxWireNameLength, "room name");
      j.options.max_players = r.Count("max players");
      j.options.player_ttl_ms = r.Count("player time to live");
      j.options.empty_room_ttl_ms = r.Count("empty room time to live");
      j.lobby = r.Text(kMaxWireNameLength, "lobby name");
      return Finish<ClientFrame>(r, j);
    }
    case ClientKind::Leave: return Finish<ClientFrame>(r, client_frame::Leave{});
    case ClientKind::Game: {
      // The limit applies to the packet without its kind byte and is tested before Rest copies the
      // bytes.
      if (r.in.Remaining() > kMaxPacketBytes) r.Fail("game packet too large");
      return Finish<ClientFrame>(r, client_frame::Game{r.Rest()});
    }
    case ClientKind::Ping: {
      client_frame::Ping p;
      p.client_time = r.Time();
      return Finish<ClientFrame>(r, p);
    }
  }
  // The cases above all return, so this is reached for kind values outside ClientKind, such as 0
  // or 6.
  r.Fail("unknown frame kind " + std::to_string(kind));
  return Finish<ClientFrame>(r, {});
}

// ConnectionLost matches no branch and gives an empty vector, which DecodeServerFrame refuses, so
// callers should not send it.
std::vector<std::uint8_t> EncodeServerFrame(const ServerFrame& frame) {
  using namespace backend_event;
  ByteWriter out;
  auto kind = [&](ServerKind k) { out.WriteU8(static_cast<std::uint8_t>(k)); };
  // Pong sits beside BackendEvent in ServerFrame rather than inside it. It has to be handled
  // first, because the std::get<BackendEvent> below throws when the frame holds a Pong.
  if (const Pong* p = std::get_if<Pong>(&frame)) {
    kind(ServerKind::Pong);
    out.WriteF64(p->client_time);
    out.WriteF64(p->server_time);
    return out.Take();
  }
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Connected>) {
          kind(ServerKind::Connected);
        } else if constexpr (std::is_same_v<T, ConnectFailed>) {
          kind(ServerKind::ConnectFailed);
          out.WriteU8(static_cast<std::uint8_t>(e.cause));
        } else if constexpr (std::is_same_v<T, Joined>) {
          kind(ServerKind::Joined);
          WriteText(out, e.room);
          WriteCount(out, e.local_actor);
          WriteCount(out, e.master);
          WriteCount(out, static_cast<std::int32_t>(e.players.size()));
          for (const Player& p : e.players) {
            WriteCount(out, p.actor);
            WriteText(out, p.name);
          }
        } else if constexpr (std::is_same_v<T, JoinFailed>) {
          kind(ServerKind::JoinFailed);
          WriteCount(out, static_cast<std::int32_t>(e.code));
          WriteText(out, e.message);
        } else if constexpr (std::is_same_v<T, PlayerEntered>) {
          kind(ServerKind::PlayerEntered);
          WriteCount(out, e.player.actor);
          WriteText(out, e.player.name);
        } else if constexpr (std::is_same_v<T, PlayerLeft>) {
          kind(ServerKind::PlayerLeft);
          WriteCount(out, e.actor);
        } else if constexpr (std::is_same_v<T, MasterChanged>) {
          kind(ServerKind::MasterChanged);
          WriteCount(out, e.master);
        } else if constexpr (std::is_same_v<T, LeftRoom>) {
          kind(ServerKind::LeftRoom);
        } else if constexpr (std::is_same_v<T, Packet>) {
          out.Reserve(e.bytes.size() + 1);
          kind(ServerKind::Packet);
          out.WriteBytes(e.bytes);
        }
        // ConnectionLost is the transport's own: it has no frame.
      },
      std::get<BackendEvent>(frame));
  return out.Take();
}

std::optional<ServerFrame> DecodeServerFrame(std::span<const std::uint8_t> bytes, std::string* error) {
  using namespace backend_event;
  Reader r{ByteReader(bytes), error};
  const std::uint8_t kind = r.in.ReadU8();
  if (!r.in.Ok()) return Finish<ServerFrame>(r, {});
  // The argument is built before the call, so a field read inside it, as in PlayerLeft{r.Actor()},
  // is consumed before Finish looks for trailing bytes.
  auto event = [&](BackendEvent e) { return Finish<ServerFrame>(r, ServerFrame{std::move(e)}); };
  switch (static_cast<ServerKind>(kind)) {
    case ServerKind::Connected: return event(Connected{});
    case ServerKind::ConnectFailed:
      return event(ConnectFailed{r.Enum<ConnectFailCause>(static_cast<std::uint8_t>(ConnectFailCause::ServerFull), "cause")});
    case ServerKind::Joined: {
      Joined j;
      j.room = r.Text(kMaxWireNameLength, "room name");
      j.local_actor = r.Actor();
      j.master = r.Actor();
      const std::int32_t n = r.Count("player count");
      // Each player takes at least an actor byte and a name length byte.
      if (r.in.Ok() && (n < 1 || n > kMaxActorNumber)) r.Fail("player count out of range");
      // Tested before the loop so that a short frame cannot claim many players: five need at least
      // ten more bytes.
      if (!r.in.CheckCount(static_cast<std::uint64_t>(n), 2)) return Finish<ServerFrame>(r, {});
      // Stops at the first bad player instead of running through the rest of the claimed count.
      for (std::int32_t i = 0; i < n && r.in.Ok(); ++i) {
        Player p;
        p.actor = r.Actor();
        p.name = r.Text(kMaxWireNameLength, "player name");
        j.players.push_back(std::move(p));
      }
      return event(std::move(j));
    }
    case ServerKind::JoinFailed: {
      JoinFailed f;
      const std::int32_t code = r.Count("join failure code");
      // Count has ruled out values beyond the int32 range; this narrows the code to the known
      // enumerators. The cast below runs even after a failure, but Finish then drops the result.
      if (r.in.Ok() && (code < static_cast<std::int32_t>(JoinFailCode::RoomNotFound) ||
                        code > static_cast<std::int32_t>(JoinFailCode::InvalidRequest))) {
        r.Fail("unknown join failure code");
      }
      f.code = static_cast<JoinFailCode>(code);
      f.message = r.Text(kMaxReasonLength, "message");
      return event(std::move(f));
    }
    case ServerKind::PlayerEntered: {
      PlayerEntered e;
      e.player.actor = r.Actor();
      e.player.name = r.Text(kMaxWireNameLength, "player name");
      return event(std::move(e));
    }
    case ServerKind::PlayerLeft: return event(PlayerLeft{r.Actor()});
    case ServerKind::MasterChanged: return event(MasterChanged{r.Actor()});
    case ServerKind::LeftRoom: return event(LeftRoom{});
    case ServerKind::Packet: {
      if (r.in.Remaining() > kMaxPacketBytes) r.Fail("game packet too large");
      return event(Packet{r.Rest()});
    }
    case ServerKind::Pong: {
      Pong p;
      p.client_time = r.Time();
      p.server_time = r.Time();
      // Returned without the `event` helper, which accepts just a BackendEvent.
      return Finish<ServerFrame>(r, ServerFrame{p});
    }
  }
  r.Fail("unknown frame kind " + std::to_string(kind));
  return Finish<ServerFrame>(r, {});
}

}  // namespace engine
