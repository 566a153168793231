/*
 * Runs a python3 web server as a child process and builds the addresses that tests ask it for.
 * start() creates a temporary folder, hands it to the script and reads the port from the child's
 * first line of output. Addresses from file() and url() are complete only after that. stop() ends
 * the child and deletes the folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The services tests' python3 server on 127.0.0.1, serving files of a temporary folder under
// /files/<name>; "/missing" answers 404 with the body "no such board".
class LocalHttpServer {
public:
    bool start() {
        // The process id keeps test programs that run side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("ads-http-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = POPIT_TEST_DIR "/services/http_test_server.py", dir = root_.string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>(dir.c_str()),
                        nullptr};
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must close its copy of the write end. While it is open, fgets below would
        // wait forever for a child that exits without printing.
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            return false;
        }
        FILE* in = fdopen(out[0], "r");
        char line[32] = {};
        const bool ok = fgets(line, sizeof line, in) != nullptr;
        fclose(in);
        base_ = "http://127.0.0.1:" + std::to_string(std::atoi(line));
        return ok;
    }
    void stop() {
        // The guard matters because kill with process id 0 signals the caller's whole process
        // group.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        std::filesystem::remove_all(root_);
    }
    void put(const std::string& name, const std::string& body) const {
        std::ofstream(root_ / name, std::ios::binary) << body;
    }
    std::string file(const std::string& name) const { return base_ + "/files/" + name; }
    std::string url(const std::string& path) const { return base_ + path; }
    const std::filesystem::path& root() const { return root_; }

    // An address on 127.0.0.1 where nothing listens: connections are refused.
    static std::string refusedUrl() {
        // Port 0 makes the system pick a free port. The socket never listens and is closed once
        // the port is read.
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/gone";
    }

private:
    std::filesystem::path root_;
    pid_t pid_ = 0;
    std::string base_;
};
