// The stand-in link library's kinds of DapiCommunicate. Kind 0 is the one the host console
// uses; the others stand in for the rest of the chat world, so that tests can script players
// and a misbehaving client through the same link.
#pragma once

#include <cstdint>

namespace standin {

inline constexpr std::int32_t kSay = 0;          // the avatar says `second` in public chat
inline constexpr std::int32_t kPlayerSays = 1;   // player `first` says `second` in public chat
inline constexpr std::int32_t kPlayerEsp = 2;    // player `first` sends the avatar ESP `second`
inline constexpr std::int32_t kRefuseLines = 3;  // the next `second` (a number) lines are busy
inline constexpr std::int32_t kHang = 8;         // the call takes `second` milliseconds
inline constexpr std::int32_t kVanish = 9;       // the process ends at once, as in a crash

// The avatar's name in the stand-in's chat.
inline constexpr const char* kAvatar = "Quiz Host";

}  // namespace standin
