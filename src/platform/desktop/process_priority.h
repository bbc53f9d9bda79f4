#pragma once

// The program's own scheduling priority: "above normal" is a nice value of -5, "normal" 0.
// Raising it needs a privilege (CAP_SYS_NICE or a nice limit that allows it); without one the
// system refuses and the priority stays as it was.
inline constexpr int kAboveNormalNice = -5;
inline constexpr int kNormalNice = 0;

enum class TPriorityResult { Set, Refused, Failed };

TPriorityResult SetProcessPriorityAboveNormal(bool aboveNormal);
// The current nice value of the process.
int ProcessNiceValue();
