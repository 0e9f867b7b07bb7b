/*
 * Runs a program through fork and execvp, either joined to the caller by two pipes or with its
 * streams on /dev/null. In both cases the forked side sets up its standard streams first, then
 * becomeChild applies the error file, environment and size limit before the program replaces it.
 * The parent side talks through toChild_ and fromChild_, and finish() closes both, reaps the
 * process and keeps its exit code. The destructor, stop() and runToEnd all end through finish(),
 * which may be called again without harm.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
// In the forked child, its standard streams in place: the error file, the environment and
// the limit, then the program.
[[noreturn]] void becomeChild(const std::vector<std::string>& argv,
                              const ChildEnvironment& environment, const std::string& errorFile) {
    // Comes after the caller's dup2 calls, so the file replaces the pipe or /dev/null as standard
    // error. If it cannot be opened, that earlier stream stays.
    if (!errorFile.empty()) {
        if (std::FILE* err = std::fopen(errorFile.c_str(), "w")) dup2(fileno(err), STDERR_FILENO);
    }
    for (const auto& [name, value] : environment.set) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : environment.unset) unsetenv(name.c_str());
    if (environment.fileSizeLimit > 0) {
        // An ignored signal stays ignored across execvp, so the new program sees a failed write
        // instead of being killed.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{environment.fileSizeLimit, environment.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Returns only on failure. The PATH it searches is the one left by the environment changes
    // above.
    execvp(args[0], args.data());
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which exit would
    // run and flush a second time.
    _exit(127);
}
}  // namespace

ChildEnvironment headlessEnvironment() {
    return ChildEnvironment({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                            {"DISPLAY", "WAYLAND_DISPLAY"});
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const ChildEnvironment& environment, const std::string& errorFile,
                           ChildStreams streams) {
    if (streams == ChildStreams::Discarded) {
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            // If the parent had a standard stream closed, open may return 0, 1 or 2; closing that
            // would undo the redirection.
            if (null > STDERR_FILENO) close(null);
            becomeChild(argv, environment, errorFile);
        }
        killOnDestroy_ = true;
        return;
    }
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        signal(SIGPIPE, SIG_DFL);  // the test ignores it (below); the child gets the default
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // If the child kept in[1], it would hold its own input open and never see the end of it.
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        becomeChild(argv, environment, errorFile);
    }
    close(in[0]);
    // readAll sees the end of output only once every write end is closed, ours included.
    close(out[1]);
    toChild_ = fdopen(in[1], "w");
    fromChild_ = fdopen(out[0], "r");
}

void ChildProcess::send(const std::string& line) {
    if (!toChild_) return;
    std::fputs((line + "\n").c_str(), toChild_);
    std::fflush(toChild_);
}

void ChildProcess::sendAndClose(const std::string& text) {
    if (!toChild_) return;
    // A child may stop reading and end before it has all of its input (a script it refuses
    // midway): the write then fails instead of killing the test.
    signal(SIGPIPE, SIG_IGN);
    std::fwrite(text.data(), 1, text.size(), toChild_);
    std::fclose(toChild_);
    toChild_ = nullptr;
}

// An empty line and the end of output both give an empty string.
std::string ChildProcess::readLine() {
    std::string line;
    if (!fromChild_) return line;
    for (int c; (c = std::fgetc(fromChild_)) != EOF && c != '\n';) line.push_back(char(c));
    return line;
}

std::string ChildProcess::readAll() {
    std::string text;
    if (!fromChild_) return text;
    for (int c; (c = std::fgetc(fromChild_)) != EOF;) text.push_back(char(c));
    return text;
}

ChildProcess::~ChildProcess() {
    if (killOnDestroy_ && pid_ > 0) kill(pid_, SIGKILL);
    finish();
}

int ChildProcess::stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return finish();
}

double ChildProcess::cpuSeconds() const {
    if (pid_ <= 0) return -1;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which sits in parentheses and may hold spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space, so the first field read is number 3, hence the loop's
    // start.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    // The fields count clock ticks: at 100 a second, 150 user and 50 system ticks give 2.0.
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The order matters: closing the input lets a child that reads to the end stop, and draining the
// output keeps it from blocking on a full pipe while we wait.
int ChildProcess::finish(struct rusage* usage) {
    if (toChild_) std::fclose(toChild_);
    toChild_ = nullptr;
    if (fromChild_) readAll();
    if (fromChild_) std::fclose(fromChild_);
    fromChild_ = nullptr;
    if (pid_ > 0) {
        int status = 0;
        struct rusage ignored;
        if (wait4(pid_, &status, 0, usage ? usage : &ignored) == pid_) {
            if (WIFEXITED(status)) code_ = WEXITSTATUS(status);
            // A child ended by SIGKILL (9) gives 137.
            if (WIFSIGNALED(status)) code_ = 128 + WTERMSIG(status);
        }
        // Once reaped, the number may go to another process, so later calls must not signal or
        // wait for it.
        pid_ = -1;
    }
    return code_;
}

ProcessResult runToEnd(const std::vector<std::string>& argv, const std::string& input,
                       const ChildEnvironment& environment, const std::string& errorFile) {
    ProcessResult result;
    {
        ChildProcess child(argv, environment, errorFile);
        // Scripts are small: the whole input fits the pipe before the child reads any.
        child.sendAndClose(input);
        result.out = child.readAll();
        result.code = child.finish();
    }
    // Read only after finish(), when the child has ended and its errors are all written.
    std::ifstream err(errorFile, std::ios::binary);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}
