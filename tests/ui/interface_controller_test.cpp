// The interface's timed message list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/interface_controller.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The id is the key of a message: while it is queued, further calls with it change neither text
// nor lifetime. The controller stands alone here, without engine or level, and time passes only
// through TickMessages.
TEST(MessageListTest, AQueuedIdIgnoresNewTextAndTime) {
  InterfaceController ui;
  ui.AddMessage("deer", "Deer Harvested +$500", 5);
  ui.AddMessage("deer", "Something else", 100);
  ui.AddMessage("money", "Money Recovered", 5);
  EXPECT_THAT(ui.QueuedMessages(), ElementsAre("Deer Harvested +$500", "Money Recovered"));
  ui.TickMessages(4.5f);
  ui.TickMessages(0.6f);  // 5 - 5.1 < 0: shown in this frame, then dropped
  EXPECT_EQ(ui.MessagePanelText, "-Deer Harvested +$500\n-Money Recovered\n");
  EXPECT_THAT(ui.QueuedMessages(), IsEmpty()) << "the second call did not extend the lifetime";
  ui.AddMessage("deer", "Something else", 1);
  EXPECT_THAT(ui.QueuedMessages(), ElementsAre("Something else")) << "once expired, the id queues anew";
}

// The lifetime is reduced first, and a message that falls below 0 is still shown in that frame. So
// 0.25 at 0.1 a frame goes 0.15, 0.05, -0.05: three frames.
TEST(MessageListTest, LifetimesCountDownByTheFrameTime) {
  struct Case {
    const char* what;
    float lifetime;
    float frame;
    int frames_shown;
  };
  const Case cases[] = {
      {"lifetime 0 shows for one frame", 0, 0.1f, 1},
      {"a negative lifetime too", -3, 0.1f, 1},
      {"until the first frame below 0, that one included", 0.25f, 0.1f, 3},
      {"exactly reaching 0 is not below it", 0.5f, 0.25f, 3},
  };
  for (const Case& c : cases) {
    InterfaceController ui;
    ui.AddMessage("m", "text", c.lifetime);
    int shown = 0;
    // Fifty ticks run far past the longest case, so a message that failed to expire would show up
    // as a count of 50.
    for (int i = 0; i < 50; ++i) {
      ui.TickMessages(c.frame);
      if (!ui.MessagePanelText.empty()) ++shown;
    }
    EXPECT_EQ(shown, c.frames_shown) << c.what;
  }

  InterfaceController ui;
  ui.AddMessage("m", "text", 0.5f);
  for (int i = 0; i < 100; ++i) ui.TickMessages(0);
  EXPECT_THAT(ui.QueuedMessages(), ElementsAre("text")) << "frames of no time leave the lifetimes alone";
}

// The dash is put before a message as a whole: a text with its own dash gets a second one, and the
// second line of a text gets none.
TEST(MessageListTest, LinesStartWithADash) {
  InterfaceController ui;
  ui.AddMessage("Mowing", "-Cannot Mow During Winter", 5);
  ui.AddMessage("two", "first\nsecond", 5);
  ui.TickMessages(0.1f);
  EXPECT_EQ(ui.MessagePanelText, "--Cannot Mow During Winter\n-first\nsecond\n");
  EXPECT_EQ(ui.message_array_times.size(), 2u);
  ui.TickMessages(0.1f);
  EXPECT_EQ(ui.MessagePanelText, "--Cannot Mow During Winter\n-first\nsecond\n") << "the text is rebuilt, not appended";
}

}  // namespace
}  // namespace game::test
