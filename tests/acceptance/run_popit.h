#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Runs the game binary headless on a script and gives its exit status (-1 when it did not exit).
// Output goes to <dataDir>/../<script name>.log so a failure can be read.
// A script given by its path: its shots land beside it.
inline int runPopitScript(const std::string& script, const std::string& dataDir, const std::string& extra = "") {
    namespace fs = std::filesystem;
    std::string log = (fs::path(dataDir).parent_path() / (fs::path(script).stem().string() + ".log")).string();
    std::string cmd = std::string("ALSOFT_DRIVERS=null '") + POPIT_BINARY + "' --headless --data-dir '" + dataDir +
                      "' --script '" + script + "' " + extra + " >'" + log + "' 2>&1";
    int rc = std::system(cmd.c_str());
    if (rc != 0) {
        std::string tail = "tail -n 15 '" + log + "'";
        std::fflush(stdout);
        [[maybe_unused]] int ignored = std::system(tail.c_str());
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline int runPopit(const std::string& scriptFile, const std::string& dataDir, const std::string& extra = "") {
    return runPopitScript(std::string(POPIT_TEST_DIR) + "/acceptance/" + scriptFile, dataDir, extra);
}

// A fresh folder under the system's temp folder for one test.
inline std::string freshDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() / ("popit-acceptance-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p / "data");
    return (p / "data").string();
}
