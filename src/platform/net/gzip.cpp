#include "platform/net/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace engine::gzip {
namespace {

// zlib counts in uInt; feed it at most this much at a time.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
constexpr int kGzipWindowBits = 15 + 16;  // 2^15 window, gzip wrapper only
constexpr std::size_t kFirstBlock = 4096;

Result Fail(Error e, std::string message) {
  Result r;
  r.error = e;
  r.message = std::move(message);
  return r;
}

// Deflate expands at most about 1032 to 1.
constexpr std::size_t kMaxRatio = 1032;

// The length recorded in the last member's trailer, as a hint for the first allocation. It comes
// from the sender, so it is believed only as far as deflate could expand the input.
std::size_t SizeHint(std::span<const std::uint8_t> stream) {
  if (stream.size() < 18) return kFirstBlock;
  const std::uint8_t* t = stream.data() + stream.size() - 4;
  const std::size_t recorded = static_cast<std::size_t>(t[0]) | (static_cast<std::size_t>(t[1]) << 8) |
                               (static_cast<std::size_t>(t[2]) << 16) | (static_cast<std::size_t>(t[3]) << 24);
  return std::min(recorded, stream.size() * kMaxRatio);
}

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&z_, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&z_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream* operator->() { return &z_; }
  z_stream* get() { return &z_; }

 private:
  z_stream z_{};
};

}  // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> raw, int level) {
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  // Field data packs well: start small and grow, rather than touch a worst-case buffer each call.
  const std::size_t bound = deflateBound(&z, static_cast<uLong>(std::min(raw.size(), kMaxChunk))) + 64;
  std::vector<std::uint8_t> out(std::min(bound, raw.size() / 8 + 1024));
  std::size_t in_pos = 0;
  int rc = Z_OK;
  do {
    if (z.avail_in == 0 && in_pos < raw.size()) {
      std::size_t n = std::min(raw.size() - in_pos, kMaxChunk);
      z.next_in = const_cast<Bytef*>(raw.data() + in_pos);
      z.avail_in = static_cast<uInt>(n);
      in_pos += n;
    }
    if (z.total_out == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(std::min(out.size() - z.total_out, kMaxChunk));
    rc = deflate(&z, in_pos == raw.size() ? Z_FINISH : Z_NO_FLUSH);
  } while (rc == Z_OK || rc == Z_BUF_ERROR);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate failed");
  return out;
}

Result Decompress(std::span<const std::uint8_t> stream, std::size_t max_output) {
  if (stream.size() < 2 || stream[0] != 0x1f || stream[1] != 0x8b) {
    return Fail(Error::NotGzip, "not a gzip stream");
  }
  Inflater z;
  Result result;
  std::vector<std::uint8_t>& out = result.bytes;
  // One byte past the cap, so that a stream that would go past it is caught, not cut.
  const std::size_t limit = max_output == std::numeric_limits<std::size_t>::max() ? max_output : max_output + 1;
  out.resize(std::min(limit, std::max<std::size_t>(kFirstBlock, std::min(SizeHint(stream) + 1, limit))));
  std::size_t produced = 0;
  std::size_t in_pos = 0;
  bool member_done = false;

  for (;;) {
    if (z->avail_in == 0 && in_pos < stream.size()) {
      std::size_t n = std::min(stream.size() - in_pos, kMaxChunk);
      z->next_in = const_cast<Bytef*>(stream.data() + in_pos);
      z->avail_in = static_cast<uInt>(n);
      in_pos += n;
    }
    if (member_done) {
      // RFC 1952: a stream is a series of members. Anything after a member must be another one.
      if (z->avail_in == 0) break;
      if (z->avail_in >= 2 && (z->next_in[0] != 0x1f || z->next_in[1] != 0x8b)) {
        return Fail(Error::Corrupt, "bytes after the end of the gzip stream");
      }
      inflateReset(z.get());
      member_done = false;
    }
    if (produced == out.size()) {
      if (out.size() >= limit) return Fail(Error::TooLarge, "gzip stream inflates past " + std::to_string(max_output) + " bytes");
      out.resize(std::min(limit, out.size() * 2));
    }
    z->next_out = out.data() + produced;
    z->avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
    const uInt before = z->avail_out;
    int rc = inflate(z.get(), Z_NO_FLUSH);
    produced += before - z->avail_out;
    if (produced > max_output) return Fail(Error::TooLarge, "gzip stream inflates past " + std::to_string(max_output) + " bytes");
    if (rc == Z_STREAM_END) {
      member_done = true;
      continue;
    }
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) {
      return Fail(Error::Corrupt, std::string("corrupt gzip stream: ") + (z->msg ? z->msg : "bad data"));
    }
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc == Z_BUF_ERROR && z->avail_in == 0 && in_pos == stream.size() && z->avail_out != 0) {
      return Fail(Error::Truncated, "gzip stream ends early");
    }
  }
  out.resize(produced);
  return result;
}

}  // namespace engine::gzip
