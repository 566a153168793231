#pragma once

// Dialog kinds; the value indexes the controller's template list.
enum class DialogType {
    QuitGame = 0, Pause = 1, Settings = 2, YesNo = 3, Ok = 4, Shop = 5, InviteFriends = 6, PromoteQuit = 7,
    Complete = 8, DailyGift = 9, LevelGift = 10,
};
