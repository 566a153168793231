#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace audio_test {

int runSelf(const std::string& gtestFilter, const std::vector<EnvChange>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string key = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& [k, v] : env) changed = changed || k == key;
        if (!changed) vars.push_back(entry);
    }
    for (const auto& [k, v] : env)
        if (v) vars.push_back(k + "=" + *v);

    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + gtestFilter;
    char* argv[] = {self.data(), filter.data(), nullptr};

    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace audio_test
