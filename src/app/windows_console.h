#pragma once

namespace kq {

// A Windows program with windows has no console of its own: started from a command prompt, it
// writes its help, its import report and its refusals into the prompt's console. Output that
// is redirected to a file or a pipe stays there. Does nothing elsewhere.
void UseParentConsole();

}  // namespace kq
