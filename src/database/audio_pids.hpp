// Which audio PIDs of a service count: the rule the default database and the service record's
// "audio_count" share.
#pragma once

#include <array>
#include <string_view>

namespace kestravin {

inline constexpr std::array<const char*, 3> kAudioPidNames = {"Audio Pid1", "Audio Pid2",
                                                              "Audio Pid3"};

using AudioPresence = std::array<bool, 3>;

// PIDs below 32 carry the transport tables and none exceeds 13 bits: such a value means no
// audio stream.
bool PresentAudioPid(std::string_view text);
bool PresentAudioPid(long long value);

// The valid audio PIDs up to the first absent one: a third PID does not count while the
// second is absent.
int AudioCount(const AudioPresence& present);

}  // namespace kestravin
