// `farm run`: a tractor's front loader fitted through its options, a bucket hitched to it and
// worked through the loader axes; a skid steer's bucket tipped until it dumps; the loader
// commands refused where they cannot be carried out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/run_fixture.h"

namespace {

using app::test::JsonLines;
using app::test::Result;
using app::test::RunTest;

TEST_F(RunTest, AFittedFrontLoaderLiftsAndTiltsItsBucketThroughTheAxes) {
  // A mid tractor at (300, 300) facing north and a loader bucket at its loader's hitch: the
  // bucket hitches only once the loader is fitted; lifted for 1 s, then tipped for 2 s.
  const Result r = Farm("run --data-dir " + dir.string() +
                        " --command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 300 0\""
                        " --command \"implement-spawn Implements/Bucket_Loader 300 303.5 0\""
                        " --command \"@1.5 vehicle-set 0 loader 1\" --command \"@2 hitch 0\""
                        " --command \"@3 loader-axes 0 1 0 1\" --command \"@5 loader-axes 0 2 1 0\""
                        " --seconds 8 --state");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 7u) << r.out;
  EXPECT_EQ(lines[2].at("value"), true);
  EXPECT_EQ(lines[3].at("hitch_type"), "tractor_loader");
  EXPECT_EQ(lines[4].at("y"), 1.0);
  const nlohmann::json& state = lines.back();
  EXPECT_EQ(state.at("vehicles")[0].at("hitched").at("loader"), 0);
  const nlohmann::json& loader = state.at("loaders").at(0);
  EXPECT_EQ(loader.at("vehicle"), 0);
  EXPECT_EQ(loader.at("fitted"), true);
  EXPECT_EQ(loader.at("tool"), 0);
  // About 1 s at 20 degrees a second, then 2 s of tilt at 40 a second up to its 90 degree limit.
  EXPECT_NEAR(loader.at("loader_angle").get<double>(), 20, 1.5);
  EXPECT_NEAR(loader.at("arms_joint_angle").get<double>(), loader.at("loader_angle").get<double>(), 3);
  EXPECT_NEAR(loader.at("bucket_angle").get<double>(), 80, 2);
  const nlohmann::json& bucket = state.at("buckets").at(0);
  EXPECT_EQ(bucket.at("implement"), 0);
  EXPECT_EQ(bucket.at("size"), 1200);
  EXPECT_GT(bucket.at("tilt").get<double>(), 110) << "lip well down";
  EXPECT_EQ(bucket.at("dumping"), false) << "empty";
}

TEST_F(RunTest, LoaderCommandsThatCannotBeCarriedOutFailTheRun) {
  const std::string tractor = "--command \"vehicle-spawn Vehicles/Tractor_Mid_2WD 300 300 0\" ";
  const std::string skid = "--command \"vehicle-spawn Vehicles/SkidSteer_Loader 300 300 0\" ";
  for (const std::string& commands : {
           tractor + "--command \"loader-axes 0 1 0 1\"",           // no loader fitted
           skid + "--command \"vehicle-set 0 loader 1\"",          // its loader is no option
           std::string("--command \"vehicle-spawn Vehicles/Truck 300 300 0\" --command \"loader-axes 0 1 0 1\""),
           skid + "--command \"loader-axes 0 -1 0 1\"",            // negative time
           tractor + "--command \"vehicle-set 0 loader 1\" "
                     "--command \"implement-spawn Implements/Bucket_Loader 300 303.5 0\" "
                     "--command \"@1 hitch 0\" --command \"@2 vehicle-set 0 loader 0\"",  // it holds a tool
       }) {
    const Result r = Farm("run --data-dir " + dir.string() + " --seconds 3 " + commands);
    EXPECT_EQ(r.exit_code, 1) << commands;
    EXPECT_NE(r.err.find("failed"), std::string::npos) << commands << ": " << r.err;
  }
}

}  // namespace
