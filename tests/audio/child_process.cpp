/*
 * Starts a program without a shell and waits for its exit status. The child's environment is this
 * process's own, with changed variables dropped first and then added back if they have a value.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>


extern char** environ;

namespace audio_test {

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<EnvChange>& env) {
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

    // These arrays only point into `vars` and `words`, so both lists must be complete before their
    // addresses are taken.
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runSelf(const std::string& gtestFilter, const std::vector<EnvChange>& env) {
    // The link still names this test program in the new child until it is replaced.
    return runProgram("/proc/self/exe", {"--gtest_filter=" + gtestFilter}, env);
}

}  // namespace audio_test
