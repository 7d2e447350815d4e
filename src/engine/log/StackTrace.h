#pragma once
// Call stacks as text that names functions: one line per frame, "Type.Method" (the demangled name of
// the function that holds the frame's return address, the parameter list and clone marks dropped, the
// last "::" written as "."; a free function has no "."). The executable's own symbol table is read (once,
// on first use) so that functions it does not export are named too; other modules answer from their
// exported symbols. A frame that nothing names is written as the module's file name and ".?". No line
// carries an address, so the same call path gives the same text in every run. Any thread.
#include <string>

namespace engine::StackTrace {

// The calling thread's stack without its innermost skipFrames frames (this function is not counted).
std::string Capture(int skipFrames);
// The lines of frames [first, count) of a captured stack (backtrace).
std::string Lines(void* const* frames, int first, int count);
// The line of one return address.
std::string FrameName(const void* returnAddress);
// "Type.Method" of a mangled or plain symbol name ("" stays "").
std::string FunctionName(const std::string& symbol);

}  // namespace engine::StackTrace
