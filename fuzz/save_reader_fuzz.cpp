// libFuzzer target: any bytes as a save file. Every read of every record must end in a value or a
// logged failure, never a crash or a huge allocation, and a commit's merge over the bytes must give
// a readable file or refuse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_record.h"

namespace {

enum class Crop : std::int32_t {};

template <class T>
void ReadAs(game::TaggedFileReader& r, std::size_t index) {
  T value{};
  r.ReadRecord(index, value);
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "save_reader_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::log::CaptureSink quiet;  // per input, so the lines it keeps stay few
  game::TaggedFileReader r;
  r.OpenBytes(std::vector<std::uint8_t>(data, data + size), "fuzz");
  const std::size_t records = r.Records().size();
  for (std::size_t i = 0; i < records; ++i) {
    const auto& rec = r.Records()[i];
    Check(rec.begin < rec.body && (rec.body < rec.end || rec.cut) && rec.body <= rec.end && rec.end <= size,
          "record span outside the data");
    Check(!rec.cut || (i + 1 == records && r.Cut()), "a cut record that is not the last");
    r.Header(i);
    ReadAs<std::int32_t>(r, i);
    ReadAs<float>(r, i);
    ReadAs<bool>(r, i);
    ReadAs<std::string>(r, i);
    ReadAs<std::uint16_t>(r, i);
    ReadAs<Crop>(r, i);
    ReadAs<engine::Vector2>(r, i);
    ReadAs<game::SavedTransform>(r, i);
    ReadAs<std::vector<std::int32_t>>(r, i);
    ReadAs<std::vector<float>>(r, i);
    ReadAs<std::vector<std::string>>(r, i);
    ReadAs<game::SaveGrid<std::uint16_t>>(r, i);
    ReadAs<game::SaveGrid<Crop>>(r, i);
    Check(r.HasTag(rec.tag), "a scanned tag is not found");
  }
  r.HasTag("not a tag of any input \x01");

  // Commit's merge: a fresh record of the first tag in front of the old records that survive.
  game::TaggedFileWriter writer;
  writer.OpenPath("unused");
  const std::string tag = records ? r.Records()[0].tag : std::string();
  writer.Write(tag, 1);
  std::string problem;
  const auto kept = game::KeptRecords(r.Data(), [&](std::string_view t) { return t == tag; }, &problem);
  Check(kept.has_value() == !r.Damage().has_value(), "merge refused an undamaged file or took a damaged one");
  if (kept) {
    std::vector<std::uint8_t> merged(writer.Records().begin(), writer.Records().end());
    for (const auto& rec : *kept) merged.insert(merged.end(), rec.begin(), rec.end());
    const auto scan = game::ScanRecords(merged);
    std::size_t survivors = 0;
    for (const auto& rec : r.Records()) survivors += rec.tag != tag && !rec.cut;
    Check(!scan.damaged && !scan.cut && scan.records.size() == 1 + survivors && kept->size() == survivors,
          "merged file is not the fresh record and the rest");
  }
  return 0;
}
