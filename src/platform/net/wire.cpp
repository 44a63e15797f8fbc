/*
 * Turns messages into bytes and back through writers and readers that must agree field for field,
 * in the same order. Encoding visits the message variant, writes a kind byte and then the body
 * through small helpers; it clamps negative ids but checks no limits. Decoding reads the kind
 * byte, hands the body to that kind's reader and refuses what is out of range. The readers share
 * one ByteReader and report through a Failure over the caller's error string. They may run on past
 * a bad field, so a result counts only once Ok has been tested at the end.
 */
#include "platform/net/wire.h"

#include <cmath>
#include <limits>

#include "platform/core/byte_reader.h"
#include "platform/core/byte_writer.h"

namespace engine {
namespace {

// These values are the first byte of an encoded message, so renumbering one breaks peers that
// still use the old number. Each is one more than the index of its type in the Message variant.
enum class MessageKind : std::uint8_t { Call = 1, State = 2, Spawn = 3, Destroy = 4, Ownership = 5 };

// Bit 0 of a view's flags byte: set when two velocity vectors follow the rotation.
constexpr std::uint8_t kStateHasBody = 1;

// Sets the reason once: the first failure is the one worth logging.
struct Failure {
  std::string* error;
  void Set(ByteReader& in, std::string_view why) {
    // A string that is not empty on entry is kept too, so callers who want the reason pass an
    // empty one.
    if (error && error->empty()) *error = std::string(why);
    // Failing the reader is what stops the decode; the text alone changes nothing, and a null
    // `error` still fails.
    in.Fail();
  }
};

// --- writing ---------------------------------------------------------------------------------

void WriteId(ByteWriter& out, std::int32_t v) { out.WriteVarU32(static_cast<std::uint32_t>(v < 0 ? 0 : v)); }

// The length is a count of bytes and is not limited here: a call name of 256 bytes encodes, but
// the peer refuses the message.
void WriteText(ByteWriter& out, std::string_view text) {
  out.WriteVarU32(static_cast<std::uint32_t>(text.size()));
  out.WriteString(text);
}

void WriteVector2(ByteWriter& out, const Vector2& v) {
  out.WriteF32(v.x);
  out.WriteF32(v.y);
}

void WriteVector3(ByteWriter& out, const Vector3& v) {
  out.WriteF32(v.x);
  out.WriteF32(v.y);
  out.WriteF32(v.z);
}

// The order x, y, z, w is the one ReadRotation expects.
void WriteQuaternion(ByteWriter& out, const Quaternion& q) {
  out.WriteF32(q.x);
  out.WriteF32(q.y);
  out.WriteF32(q.z);
  out.WriteF32(q.w);
}

// The kind byte comes first because ReadValue picks its reader by it. A new alternative in
// NetValue needs a branch here and a case there.
void WriteValue(ByteWriter& out, const NetValue& value) {
  out.WriteU8(static_cast<std::uint8_t>(KindOf(value)));
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
          out.WriteI32(v);
        } else if constexpr (std::is_same_v<T, float>) {
          out.WriteF32(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.WriteBool(v);
        } else if constexpr (std::is_same_v<T, std::uint8_t>) {
          out.WriteU8(v);
        } else if constexpr (std::is_same_v<T, Vector2>) {
          WriteVector2(out, v);
        } else if constexpr (std::is_same_v<T, Vector3>) {
          WriteVector3(out, v);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
          WriteQuaternion(out, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          WriteText(out, v);
        } else {
          // Arrays carry one kind byte and a count, then bare items with no kind of their own. Two
          // int32 values thus take the kind, the count and 8 bytes of items.
          out.WriteVarU32(static_cast<std::uint32_t>(v.size()));
          for (const auto& item : v) {
            using I = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<I, std::int32_t>) {
              out.WriteI32(item);
            } else if constexpr (std::is_same_v<I, std::uint8_t>) {
              out.WriteU8(item);
            } else if constexpr (std::is_same_v<I, Vector2>) {
              WriteVector2(out, item);
            } else {
              out.WriteBool(item);  // vector<bool> proxies
            }
          }
        }
      },
      value);
}

// --- reading ---------------------------------------------------------------------------------

std::int32_t ReadId(ByteReader& in, Failure& f) {
  std::uint32_t v = in.ReadVarU32();
  // Ids are signed, so the upper half of the unsigned range has no valid meaning: 2147483647
  // passes and 2147483648 is refused instead of wrapping to a negative id.
  if (in.Ok() && v > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    f.Set(in, "id out of range");
    return 0;
  }
  return static_cast<std::int32_t>(v);
}

// Reads a byte length and then that many bytes. `what` only names the field in the reason, as in
// "call name too long".
std::string ReadText(ByteReader& in, Failure& f, std::size_t max_length, std::string_view what) {
  std::uint32_t n = in.ReadVarU32();
  if (in.Ok() && n > max_length) {
    f.Set(in, std::string(what) + " too long");
    return {};
  }
  // The length is held against the input before the string is read, so a short packet can't ask
  // for a huge one.
  if (!in.CheckCount(n, 1)) return {};
  return in.ReadString(n);
}

// NaN has to be caught here, because it compares false with every limit and would slip through the
// range checks later. The bad value is still returned; callers go by the reader's state.
float ReadFinite(ByteReader& in, Failure& f) {
  float v = in.ReadF32();
  if (in.Ok() && !std::isfinite(v)) f.Set(in, "non-finite number");
  return v;
}

Vector2 ReadVector2(ByteReader& in, Failure& f) {
  Vector2 v;
  v.x = ReadFinite(in, f);
  v.y = ReadFinite(in, f);
  return v;
}

Vector3 ReadVector3(ByteReader& in, Failure& f) {
  Vector3 v;
  v.x = ReadFinite(in, f);
  v.y = ReadFinite(in, f);
  v.z = ReadFinite(in, f);
  return v;
}

// A vector each of whose axes lies within ±`limit`.
Vector3 ReadBoundedVector3(ByteReader& in, Failure& f, float limit, std::string_view what) {
  Vector3 v = ReadVector3(in, f);
  // The limits are inclusive: with a limit of 10000, -10000 passes and 10001 on one axis refuses
  // the whole vector. NaN can't get this far, since ReadFinite has already failed the reader.
  if (in.Ok() && (std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit)) {
    f.Set(in, std::string(what) + " out of range");
  }
  return v;
}

// A rotation from a peer: finite, and far enough from zero length to be normalised.
Quaternion ReadRotation(ByteReader& in, Failure& f) {
  Quaternion q;
  q.x = ReadFinite(in, f);
  q.y = ReadFinite(in, f);
  q.z = ReadFinite(in, f);
  q.w = ReadFinite(in, f);
  if (!in.Ok()) return Quaternion::Identity();
  float len2 = Quaternion::Dot(q, q);
  // Finite parts can still give an infinite squared length, for instance when one is 1e30, hence
  // the second test. A quaternion (0, 0, 0, 2) has squared length 4, passes, and is normalised to
  // (0, 0, 0, 1).
  if (!(len2 > 1e-6f) || !std::isfinite(len2)) {
    f.Set(in, "degenerate rotation");
    return Quaternion::Identity();
  }
  // Left bit for bit when it is a unit already, so that what is relayed reads back the same.
  return std::fabs(len2 - 1.0f) > 1e-5f ? q.Normalized() : q;
}

// `item_size` is the number of bytes an item takes on the wire, not its size in memory.
template <class T, class ReadItem>
std::vector<T> ReadArray(ByteReader& in, std::size_t item_size, ReadItem read_item) {
  std::uint32_t n = in.ReadVarU32();
  // This must come before the reserve, so that memory is set aside only for a count the input can
  // hold.
  if (!in.CheckCount(n, item_size)) return {};
  std::vector<T> items;
  items.reserve(n);
  // Stops at the first bad item and returns the part read so far; ReadValue then drops it because
  // the reader has failed.
  for (std::uint32_t i = 0; i < n && in.Ok(); ++i) items.push_back(read_item());
  return items;
}

std::optional<NetValue> ReadValue(ByteReader& in, Failure& f) {
  std::uint8_t kind = in.ReadU8();
  if (!in.Ok()) return std::nullopt;
  NetValue value;
  // The type assigned in each case selects the variant's alternative, so the readers must return
  // exactly the type that belongs to the kind.
  switch (static_cast<NetKind>(kind)) {
    case NetKind::Int: value = in.ReadI32(); break;
    case NetKind::Float: value = ReadFinite(in, f); break;
    case NetKind::Bool: {
      std::uint8_t b = in.ReadU8();
      // Only 0 and 1 are accepted, so a bool has a single encoding.
      if (in.Ok() && b > 1) f.Set(in, "bad bool");
      value = b != 0;
      break;
    }
    case NetKind::Byte: value = in.ReadU8(); break;
    case NetKind::Vector2: value = ReadVector2(in, f); break;
    case NetKind::Vector3: value = ReadVector3(in, f); break;
    case NetKind::Quaternion: value = ReadRotation(in, f); break;
    // The limit is the largest uint32, so the length test never refuses a string; only the count
    // check against the input bounds it.
    case NetKind::String: value = ReadText(in, f, std::numeric_limits<std::uint32_t>::max(), "string"); break;
    case NetKind::IntArray: value = ReadArray<std::int32_t>(in, 4, [&] { return in.ReadI32(); }); break;
    case NetKind::BoolArray:
      value = ReadArray<bool>(in, 1, [&] {
        std::uint8_t b = in.ReadU8();
        if (in.Ok() && b > 1) f.Set(in, "bad bool");
        return b != 0;
      });
      break;
    // Bytes need no check one by one, so they are taken as a block and copied into the vector.
    case NetKind::ByteArray: {
      std::uint32_t n = in.ReadVarU32();
      if (!in.CheckCount(n, 1)) return std::nullopt;
      auto bytes = in.ReadBytes(n);
      value = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      break;
    }
    case NetKind::Vector2Array: value = ReadArray<Vector2>(in, 8, [&] { return ReadVector2(in, f); }); break;
    default: f.Set(in, "unknown argument kind " + std::to_string(kind)); return std::nullopt;
  }
  // One test covers all the cases above, which assign a value even when their read failed.
  if (!in.Ok()) return std::nullopt;
  return value;
}

std::optional<Message> ReadCall(ByteReader& in, Failure& f) {
  CallMessage call;
  call.view = ReadId(in, f);
  call.name = ReadText(in, f, kMaxWireNameLength, "call name");
  std::uint32_t count = in.ReadVarU32();
  // 32 arguments pass and 33 fail the reader.
  if (in.Ok() && count > kMaxCallArguments) f.Set(in, "too many arguments");
  // Each argument takes at least its kind byte.
  if (!in.CheckCount(count, 1)) return std::nullopt;
  call.args.reserve(count);
  for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
    auto v = ReadValue(in, f);
    if (!v) break;
    call.args.push_back(std::move(*v));
  }
  // A call is given out whole or not at all: one bad argument discards those already read.
  if (!in.Ok()) return std::nullopt;
  return call;
}

std::optional<Message> ReadState(ByteReader& in, Failure& f) {
  StateMessage state;
  state.time = in.ReadF64();
  // Tested apart from the range because NaN would pass the comparison on the next line.
  if (in.Ok() && !std::isfinite(state.time)) f.Set(in, "non-finite time");
  if (in.Ok() && std::fabs(state.time) > kMaxWireTime) f.Set(in, "time out of range");
  std::uint32_t n = in.ReadVarU32();
  // Smallest entry: id byte, flags byte, position and rotation.
  if (!in.CheckCount(n, 2 + 7 * 4)) return std::nullopt;
  state.views.reserve(n);
  for (std::uint32_t i = 0; i < n && in.Ok(); ++i) {
    ViewState s;
    s.view = ReadId(in, f);
    std::uint8_t flags = in.ReadU8();
    // Unknown bits are refused, not skipped, since the reader couldn't tell whether they announce
    // further fields: flags 2 fails, 0 and 1 pass.
    if (in.Ok() && (flags & ~kStateHasBody) != 0) f.Set(in, "bad state flags");
    s.position = ReadBoundedVector3(in, f, kMaxWireCoordinate, "position");
    s.rotation = ReadRotation(in, f);
    s.has_body = (flags & kStateHasBody) != 0;
    // The bit decides how many bytes the entry has. Misreading it would shift every later view by
    // the 24 bytes of the two vectors.
    if (s.has_body) {
      s.velocity = ReadBoundedVector3(in, f, kMaxWireSpeed, "velocity");
      s.angular_velocity = ReadBoundedVector3(in, f, kMaxWireSpeed, "angular velocity");
    }
    state.views.push_back(s);
  }
  if (!in.Ok()) return std::nullopt;
  return state;
}

std::optional<Message> ReadSpawn(ByteReader& in, Failure& f) {
  SpawnMessage spawn;
  spawn.template_name = ReadText(in, f, kMaxWireNameLength, "template name");
  spawn.position = ReadBoundedVector3(in, f, kMaxWireCoordinate, "position");
  spawn.rotation = ReadRotation(in, f);
  spawn.creator = ReadId(in, f);
  spawn.owner = ReadId(in, f);
  std::uint8_t flags = in.ReadU8();
  if (in.Ok() && flags > 1) f.Set(in, "bad spawn flags");
  // Meaningful only while the reader is good; a refused flags byte never leaves this function,
  // because of the test before the return.
  spawn.player_object = flags == 1;
  std::uint32_t n = in.ReadVarU32();
  if (in.Ok() && n > kMaxSpawnViews) f.Set(in, "too many views");
  if (!in.CheckCount(n, 1)) return std::nullopt;
  // The first view id names the object, so a spawn without views could not be addressed by a later
  // destroy.
  if (in.Ok() && n == 0) f.Set(in, "spawn without views");
  spawn.views.reserve(n);
  for (std::uint32_t i = 0; i < n && in.Ok(); ++i) spawn.views.push_back(ReadId(in, f));
  if (!in.Ok()) return std::nullopt;
  return spawn;
}

}  // namespace

// Appends to `out` without clearing it, which lets the packet encoders write their header first. A
// new message type needs a branch here, a MessageKind value, a case in ReadMessage and a name in
// KindName.
void EncodeMessage(const Message& message, ByteWriter& out) {
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, CallMessage>) {
          out.WriteU8(static_cast<std::uint8_t>(MessageKind::Call));
          WriteId(out, m.view);
          WriteText(out, m.name);
          out.WriteVarU32(static_cast<std::uint32_t>(m.args.size()));
          for (const NetValue& v : m.args) WriteValue(out, v);
        } else if constexpr (std::is_same_v<T, StateMessage>) {
          out.WriteU8(static_cast<std::uint8_t>(MessageKind::State));
          out.WriteF64(m.time);
          out.WriteVarU32(static_cast<std::uint32_t>(m.views.size()));
          for (const ViewState& s : m.views) {
            WriteId(out, s.view);
            // The same `has_body` drives the flag and the velocities below, so the two can't
            // disagree.
            out.WriteU8(s.has_body ? kStateHasBody : 0);
            WriteVector3(out, s.position);
            WriteQuaternion(out, s.rotation);
            if (s.has_body) {
              WriteVector3(out, s.velocity);
              WriteVector3(out, s.angular_velocity);
            }
          }
        } else if constexpr (std::is_same_v<T, SpawnMessage>) {
          out.WriteU8(static_cast<std::uint8_t>(MessageKind::Spawn));
          WriteText(out, m.template_name);
          WriteVector3(out, m.position);
          WriteQuaternion(out, m.rotation);
          WriteId(out, m.creator);
          WriteId(out, m.owner);
          out.WriteU8(m.player_object ? 1 : 0);
          out.WriteVarU32(static_cast<std::uint32_t>(m.views.size()));
          for (ViewId id : m.views) WriteId(out, id);
        } else if constexpr (std::is_same_v<T, DestroyMessage>) {
          out.WriteU8(static_cast<std::uint8_t>(MessageKind::Destroy));
          WriteId(out, m.view);
        } else {
          // The last branch takes whatever type the others did not, which now is OwnershipMessage.
          out.WriteU8(static_cast<std::uint8_t>(MessageKind::Ownership));
          WriteId(out, m.view);
          WriteId(out, m.owner);
        }
      },
      message);
}

std::vector<std::uint8_t> EncodeMessage(const Message& message) {
  ByteWriter out;
  EncodeMessage(message, out);
  return out.Take();
}

// Leaves bytes after the message unread and does not complain of them; the callers that need the
// whole input used up check AtEnd themselves.
std::optional<Message> ReadMessage(ByteReader& in, std::string* error) {
  Failure f{error};
  std::uint8_t kind = in.ReadU8();
  std::optional<Message> m;
  if (in.Ok()) {
    switch (static_cast<MessageKind>(kind)) {
      case MessageKind::Call: m = ReadCall(in, f); break;
      case MessageKind::State: m = ReadState(in, f); break;
      case MessageKind::Spawn: m = ReadSpawn(in, f); break;
      case MessageKind::Destroy: {
        DestroyMessage d;
        d.view = ReadId(in, f);
        // Set only after a good read, so a broken message never sits in `m`.
        if (in.Ok()) m = d;
        break;
      }
      case MessageKind::Ownership: {
        OwnershipMessage o;
        o.view = ReadId(in, f);
        o.owner = ReadId(in, f);
        if (in.Ok()) m = o;
        break;
      }
      default: f.Set(in, "unknown message kind " + std::to_string(kind)); break;
    }
  }
  if (!in.Ok()) {
    // The reader failed by itself, with no reason set: the input ended early or a count did not
    // fit it.
    if (error && error->empty()) *error = "truncated or damaged";
    return std::nullopt;
  }
  return m;
}

std::optional<Message> DecodeMessage(std::span<const std::uint8_t> bytes, std::string* error) {
  ByteReader in(bytes);
  auto m = ReadMessage(in, error);
  if (m && !in.AtEnd()) {
    // Replaces the text outright, unlike Failure, since the message itself was read without a
    // fault.
    if (error) *error = "trailing bytes";
    return std::nullopt;
  }
  return m;
}

// The actor is written for every route, so the header has the same layout whether or not the route
// uses it. Route::Player with actor 5 starts with the bytes 3 and 5.
std::vector<std::uint8_t> EncodeClientPacket(Route route, ActorNumber actor, const Message& message) {
  ByteWriter out;
  out.WriteU8(static_cast<std::uint8_t>(route));
  WriteId(out, actor);
  EncodeMessage(message, out);
  return out.Take();
}

std::optional<ClientPacketHeader> ReadClientPacketHeader(ByteReader& in, std::string* error) {
  Failure f{error};
  ClientPacketHeader h;
  std::uint8_t route = in.ReadU8();
  // Relies on Player being the highest route; one added after it must take its place here.
  if (in.Ok() && route > static_cast<std::uint8_t>(Route::Player)) f.Set(in, "unknown route");
  h.route = static_cast<Route>(route);
  h.actor = ReadId(in, f);
  if (!in.Ok()) {
    if (error && error->empty()) *error = "truncated";
    return std::nullopt;
  }
  return h;
}

// Takes a message that is already encoded and puts the sender in front, with no decoding or
// encoding in between.
std::vector<std::uint8_t> EncodeServerPacket(ActorNumber sender, std::span<const std::uint8_t> message) {
  ByteWriter out;
  // Room for the message and a sender varint of at most five bytes.
  out.Reserve(message.size() + 5);
  WriteId(out, sender);
  out.WriteBytes(message);
  return out.Take();
}

// Gives the same layout as the overload above, for a message that is not encoded yet.
std::vector<std::uint8_t> EncodeServerPacket(ActorNumber sender, const Message& message) {
  ByteWriter out;
  WriteId(out, sender);
  EncodeMessage(message, out);
  return out.Take();
}

std::optional<ServerPacket> DecodeServerPacket(std::span<const std::uint8_t> bytes, std::string* error) {
  ByteReader in(bytes);
  Failure f{error};
  ServerPacket p;
  p.sender = ReadId(in, f);
  if (!in.Ok()) {
    if (error && error->empty()) *error = "truncated";
    return std::nullopt;
  }
  // Goes on from where the sender ended, on the same reader and with the same error string.
  auto m = ReadMessage(in, error);
  if (!m) return std::nullopt;
  if (!in.AtEnd()) {
    if (error) *error = "trailing bytes";
    return std::nullopt;
  }
  p.message = std::move(*m);
  return p;
}

// Looks only at the kind byte, so the span must begin at the message, past any header. Given a
// whole client packet it would test the route instead, and Route::Master is 2 just as State is.
bool IsStateMessage(std::span<const std::uint8_t> message) {
  return !message.empty() && message[0] == static_cast<std::uint8_t>(MessageKind::State);
}

std::string_view KindName(const Message& message) {
  // Indexed by the variant's index, so the names must keep the order of the types in Message: a
  // DestroyMessage has index 3 and gives "destroy".
  static constexpr std::string_view kNames[] = {"call", "state", "spawn", "destroy", "ownership"};
  return kNames[message.index()];
}

}  // namespace engine
