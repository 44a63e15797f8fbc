#include "save/player_files.h"

#include <cmath>

#include "farm/deer_stand.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "save/saved_transform.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

constexpr float kBackupAtLeast = 1;  // a backup of 1 or less is no money to restore

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes the backup preference when it is above 1; true when it did.
bool TakeBackup(LevelController& level) {
  engine::Preferences& prefs = engine::Preferences::Of(level.engine());
  const float backup = prefs.GetFloat(kMoneyBackupKey);
  if (!(backup > kBackupAtLeast) || !std::isfinite(backup)) return false;
  level.PlayerMoney = backup;
  return true;
}

}  // namespace

bool SavePlayerPosition(SaveStepContext& context) {
  engine::SceneObject* player = context.level.Player.get();
  if (!player) return true;  // no player object in this game: nothing to keep
  const engine::Transform& t = player->transform();
  SavedTransform saved{t.local_position(), t.local_rotation(), t.local_scale(), player->tag()};
  // A player up in a hunting stand is stored at its entrance, to come back on the ground; the
  // player itself stays in the stand.
  const DeerStand* stand = context.level.active_deer_stand.get();
  if (stand && stand->in_stand && stand->entrance) {
    const engine::Vector3 entrance = stand->entrance->position();
    saved.local_position = t.parent() ? t.parent()->InverseTransformPoint(entrance) : entrance;
  }
  return TaggedSaveFile::SaveValue(kPlayerPositionFile, saved);
}

bool LoadPlayerPosition(SaveStepContext& context, const engine::Vector3& home) {
  engine::SceneObject* player = context.level.Player.get();
  if (!player) return true;
  engine::Transform& t = player->transform();
  if (!TaggedSaveFile::FileExists(kPlayerPositionFile)) {
    t.SetPosition(home);
    return true;
  }
  SavedTransform saved{t.local_position(), t.local_rotation(), t.local_scale(), player->tag()};
  if (!TaggedSaveFile::LoadValue(kPlayerPositionFile, saved) || !Finite(saved.local_position) ||
      !Finite(saved.local_scale)) {
    t.SetPosition(home);
    return false;
  }
  t.SetLocalPosition(saved.local_position);
  t.SetLocalRotation(saved.local_rotation);
  t.SetLocalScale(saved.local_scale);
  player->SetTag(saved.tag);
  return true;
}

bool SavePlayerMoney(SaveStepContext& context) {
  return TaggedSaveFile::SaveValue(kPlayerMoneyFile, context.level.PlayerMoneyAsSaved());
}

bool LoadPlayerMoney(SaveStepContext& context, float new_game_money) {
  LevelController& level = context.level;
  if (!TaggedSaveFile::FileExists(kPlayerMoneyFile)) {
    if (!engine::Preferences::Of(level.engine()).HasKey(kMoneyBackupKey)) level.AddMoney(new_game_money);
    else TakeBackup(level);
    return true;
  }
  float money = 0;
  if (!TaggedSaveFile::LoadValue(kPlayerMoneyFile, money) || !std::isfinite(money)) {
    TakeBackup(level);
    return false;
  }
  level.PlayerMoney = money;
  return true;
}

}  // namespace game
