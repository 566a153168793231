#pragma once
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace audio_test {

// Runs this test program again with one gtest filter and a changed environment (a value of
// nullopt removes the variable). OpenAL reads its configuration once per process, so a test that
// needs another back end runs its half in a fresh process. Returns the exit status, -1 on failure.
using EnvChange = std::pair<std::string, std::optional<std::string>>;
int runSelf(const std::string& gtestFilter, const std::vector<EnvChange>& env);

// Runs a program with arguments (no shell) in this process's environment; returns its exit status.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<EnvChange>& env = {});

// A fresh folder under the system's temporary one, removed with everything in it at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "popit-audio-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Set in the child so that its half of a test runs (and is skipped in a normal run).
inline constexpr const char* kChildDirVar = "POPIT_AUDIO_CHILD_DIR";

}  // namespace audio_test
