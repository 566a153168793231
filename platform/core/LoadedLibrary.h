#pragma once
#include <string>

namespace engine {

// A shared library opened when it is first needed rather than linked, so that a run that never
// needs it never maps it (or the libraries it brings). Its symbols stay out of the global scope the
// other libraries' look-ups walk. Each failure is logged as "<who>: <what>; <consequence>".
class LoadedLibrary {
public:
    LoadedLibrary(const char* soname, const char* who, const char* consequence);
    bool loaded() const { return handle_ != nullptr; }
    // The call of that name into out; false (logged) when the library lacks it.
    template <typename Fn>
    bool find(const char* name, Fn& out) {
        out = reinterpret_cast<Fn>(symbol(name));
        return out != nullptr;
    }
    void close();  // when it cannot serve after all; otherwise it stays loaded for the run

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string soname_, who_, consequence_;
};

}  // namespace engine
