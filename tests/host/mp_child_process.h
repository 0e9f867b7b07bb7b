#pragma once

// A program run by a test: its output collected, or a conversation with it line by line.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class ChildProcess {
  public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts `argv` with `extraEnvironment` added to ours. Its standard error goes to
    // `errorFile` (or, when empty, joins standard output).
    ChildProcess(const std::vector<std::string>& argv, const Environment& extraEnvironment = {},
                 const std::string& errorFile = "") {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            if (errorFile.empty()) {
                dup2(out[1], STDERR_FILENO);
            } else if (std::FILE* err = std::fopen(errorFile.c_str(), "w")) {
                dup2(fileno(err), STDERR_FILENO);
            }
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            for (const auto& [name, value] : extraEnvironment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    ~ChildProcess() { finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(const std::string& line) {
        if (!toChild_) return;
        std::fputs((line + "\n").c_str(), toChild_);
        std::fflush(toChild_);
    }
    // The next line of its output, without the newline; empty at the end.
    std::string readLine() {
        std::string line;
        if (!fromChild_) return line;
        for (int c; (c = std::fgetc(fromChild_)) != EOF && c != '\n';) line.push_back(char(c));
        return line;
    }
    // Everything it still writes until it ends.
    std::string readAll() {
        std::string text;
        if (!fromChild_) return text;
        for (int c; (c = std::fgetc(fromChild_)) != EOF;) text.push_back(char(c));
        return text;
    }
    // Ends its input, waits for it and returns its exit code (-1 when it did not exit).
    int finish() {
        if (toChild_) std::fclose(toChild_);
        toChild_ = nullptr;
        if (fromChild_) readAll();
        if (fromChild_) std::fclose(fromChild_);
        fromChild_ = nullptr;
        if (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) code_ = WEXITSTATUS(status);
            pid_ = -1;
        }
        return code_;
    }

    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::FILE* toChild_ = nullptr;
    std::FILE* fromChild_ = nullptr;
    int code_ = -1;
};
